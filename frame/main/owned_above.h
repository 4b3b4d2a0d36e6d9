// The frame's owned windows (the floating panels, the Exif and trimming
// panels) kept above the frame. Windows keeps an owned window above its
// owner, but on a display without a window manager, where the program's
// windows are unmanaged and Wine 8 stacks their X windows itself, the frame
// comes above its shown panels a moment after a modal dialog that it owns
// has been destroyed: the X server exposes the frame where the panels lie,
// and Wine then lays the frame over them in its own order of the windows
// as well, once the dialog's loop and the command that ran it have ended
// and without a message to any window (no WM_WINDOWPOSCHANGED). The panels
// stay hidden behind a maximised frame until they are closed and opened
// again. The check runs when the frame is activated or moved in the order
// of the windows, and on each tick of the frame's timer, which finds Wine's
// silent change.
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
