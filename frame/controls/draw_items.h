// Painters of owner-drawn items and resource bitmaps, and small window
// helpers.
#pragma once

#include <windows.h>

// Loads the bitmap resource, copies it (the given size, or its own size) to
// (x, y) with the raster operation and frees it. 1, or 0 when the resource
// cannot be loaded (nothing is drawn then).
int DrawResBitmap(const char* name, HDC dc, int x, int y, int width, int height, DWORD operation);
int DrawResBitmapFull(const char* name, HDC dc, int x, int y, DWORD operation);

// An owner-drawn check item: the item filled with RGB (185, 208, 222), a
// sunken white 16 by 16 box (with an X when checked) or the bitmaps "check" /
// "check_", the label fitted beside it, and an inverted outline while the
// item is selected.
void DrawCheckItem(const DRAWITEMSTRUCT* item, const char* label, int checked);
void DrawCheckItemBmp(const DRAWITEMSTRUCT* item, const char* label, int checked);
// The same with the bitmap "tbb3" tiled every 8 pixels as the background.
void DrawCheckItemTiled(const DRAWITEMSTRUCT* item, const char* label, int checked);

// The face of an owner-drawn push button: a raised box (sunken and lighter
// when down) in the dialog face colour with the label fitted and centred; a
// pressed button with a press offset shows its label 2 pixels lower and to
// the right.
void DrawButtonFace(const DRAWITEMSTRUCT* item, const char* label, int down, int pressOffset);

// The pressed look of a control: an inverted outline around the window's
// client area, held until the mouse buttons are released.
void DrawPressedFrame(HWND window);

// Sends the window a size message with its current client size (flagged
// maximized or restored); repaints it at once when asked.
void ResendSize(HWND window, int repaint);
// Gives the control a new size at its place.
void SetDlgItemSize(HWND dialog, int id, int width, int height);
// The control's rectangle in the dialog's client coordinates.
void GetDlgItemRect(HWND dialog, int id, RECT* rect);
