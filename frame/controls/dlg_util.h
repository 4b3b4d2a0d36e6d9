// Small window and dialog helpers without state of their own: repainting,
// numbers as window texts, placement on the screen, scroll bars, the
// program's dialog frame, the program folder and short waits.
#pragma once

#include <windows.h>

// Invalidates the whole client area without erasing and paints at once.
void RefreshWindow(HWND window);
// Invalidates the window and every window inside it, backgrounds erased,
// and paints them at once: a bar whose buttons' looks depend on the state.
void RefreshWindowAndChildren(HWND window);
// The window and every window inside it, borders included, to be erased and
// painted anew when the thread gets to it: after a layout that moved the
// children without repainting them.
void RepaintAfterLayout(HWND window);

// Window text "%d" of value / "%5.2f" of value / "%+d" of value.
void SetWindowInt(HWND window, int value);
void SetWindowFloat(HWND window, float value);
void SetWindowDouble(HWND window, double value);
void SetWindowSigned(HWND window, int value);

// Paints the program's 1-pixel frame over the client area through a device
// context of its own: an outline in RGB (102, 102, 102) with a highlight in
// RGB (250, 255, 255) along the top and left.
void DrawDialogFrame(HWND window);
// A dialog's WM_PAINT: validates the window, then paints the frame above.
void PaintDialog(HWND dialog);
// The start of a WM_PAINT that then draws through device contexts of its
// own, over its children too: the window's own update region is erased and
// taken (ValidateRect would also take its children's when the window lacks
// WS_CLIPCHILDREN, and they would stay blank until touched), then every
// child paints what it is due, so that what the window draws afterwards
// stays on top.
void PaintOverChildren(HWND window);

// Moves the window (keeping its size) to the centre of the primary screen.
void CenterWindow(HWND window);
// Mode 0 centres; mode 1 puts the window at two thirds of the free space;
// mode 2 centres it on the cursor, kept on the screen.
void PlaceWindow(HWND window, int mode);
// The position PlaceWindow gives a window of that size (pure arithmetic).
POINT PlaceWindowPos(int mode, int width, int height, int screenWidth, int screenHeight, POINT cursor);

// Range min..count - 1 (at least 0), page and position in one call; a bar
// that cannot scroll is shown disabled rather than hidden.
void SetScrollBar(HWND window, int bar, int min, int count, int page, int position);

// The module's folder with its trailing backslash (at most 260 bytes);
// 0, or -1 when it cannot be found.
int GetProgramFolder(HMODULE module, char* folder);

// Holds the thread for the given milliseconds on the tick counter; stops
// early when the counter wraps around. Messages are not served meanwhile.
void WaitMs(DWORD time);

// Steps the position of a scroll-bar control by its scroll code: line and
// page up -1 down to min, line and page down +1 up to max, the thumb position
// (and the thumb track when track is set) from the signed high word of code,
// clamped. Other codes change nothing. Returns the new value.
int ScrollBarStep(HWND control, unsigned code, int value, int max, int min, int track);
// The same with page steps of 5.
int ScrollBarStepPage5(HWND control, unsigned code, int value, int max, int min, int track);

// Range min..max and position (clamped into it) of a scroll bar, without a
// page size.
void SetScrollBarRange(HWND window, int bar, int min, int max, int position);
