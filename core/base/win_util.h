// Small Windows routines: the message pump, the last error shown, a window
// centred on the screen.
#pragma once

#include <windows.h>

// Removes and dispatches every message waiting for this thread; 0.
int PumpMessages();
// Shows the system's text for the last error code in a message box without
// owner, with the caption and the information icon; returns the code.
DWORD ShowLastError(const char* caption);
// Moves the window, keeping its size, to the middle of the primary screen.
void ScreenCenterWindow(HWND window, BOOL repaint);
