// The frame's owned windows (the floating panels, the Exif and trimming
// panels) kept above the frame. Windows keeps an owned window above its
// owner, but Wine 8 lays the frame over its shown panels a moment after a
// modal dialog that the frame owns has been destroyed, once its loop and
// the command that ran it have ended, and tells no window of it (no
// WM_WINDOWPOSCHANGED reaches the frame or a panel). On a display without a
// window manager the program's windows are unmanaged, so the X stacking
// follows: the panels stay hidden behind a maximised frame, and clicks on
// their place reach the frame, until they are closed and opened again. The
// check runs when the frame is activated or moved in the order of the
// windows, and on each tick of the frame's timer, which finds Wine's silent
// change.
#pragma once

#include <windows.h>

// Asks for the check once the frame's current message is done: the frame
// posts kFrameOwnedAboveMsg to itself, at most one at a time.
void FrameOwnedAboveSoon(HWND frame);
// kFrameOwnedAboveMsg: every shown window that the frame owns and that lies
// below the frame is put back above it, without activating it, in the order
// they had among themselves (logged as "owned windows raised <n>"). Inside
// a loop or a running command it waits until both have ended and returns
// 0. Returns how many were moved.
int FrameOwnedAbove(HWND frame);
