// The canvas window (class CanvClass): one MDI child per open picture, owner
// of its document record (window long 0), of the scroll container with the
// display window and of the two rulers. It builds the planes from the
// new-canvas request when it is created, swaps the frame's menus when it is
// activated, asks to save a modified picture before it closes and frees
// every image of the picture when it is destroyed.
#pragma once

#include <windows.h>

struct CanvData;

LRESULT CALLBACK CanvClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window's life. CanvOnCreate: 1, or 0 to refuse the creation.
int CanvOnCreate(HWND window);
void CanvOnActivate(HWND window, HWND deactivated, HWND activated);
// 1 when the window may close, 0 to keep it.
int CanvOnClose(HWND window);
// 1 when saved (or nothing to save), 0 when not saved; saveAs 1 always asks
// for the name.
int CanvSave(HWND window, int saveAs);
void CanvOnDestroy(HWND window);
void CanvOnSize(HWND window, int type, int width, int height);
void CanvOnPaint(HWND window);

// The canvas window whose picture has the path (ignoring case; never an
// untitled one), or null.
HWND CanvFindPath(const char* path);

// Presses the tool palette's button of the tool (the tool's command runs).
void CanvPressPaletteButton(int tool);
