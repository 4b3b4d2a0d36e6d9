// The new-canvas builders of the frame commands: each finds its source (the
// active canvas, a file, the clipboard, the scanner), runs its dialog and
// fills the new-canvas request; CanvCreateWindow then makes the canvas
// window, whose creation builds the planes with CanvBuildLayers.
#pragma once

#include <windows.h>

#include <cstdint>

struct CanvData;

// Each returns 1 when the request is ready, 0 when it declines (no active
// canvas, a dialog cancelled, nothing to read); no window is then made.
//
// Declines silently for a path that is already open; shows "ファイルを開け
// ません。" for a file that no reader takes or whose reported layout cannot
// be a picture. The path joins the recent files.
int NewCanvFromFile(HWND owner, const char* path);
int NewCanvFromMerge(HWND owner);
int NewCanvFromCrop(HWND owner);
int NewCanvFromClipboard(HWND owner);
// Takes over the packed bitmap of the scanner and frees it on every path
// (its picture travels on in the file twain.tmp of the work folder).
int NewCanvFromScanner(HWND owner, HGLOBAL packedBitmap);
int NewCanvFromResize(HWND owner);
int NewCanvFromDuplicate();
int NewCanvFromResizedDup(HWND owner);
int NewCanvFromRotation(HWND owner);

// Creates the canvas window of the prepared request at the cascade
// position; the window, or 0 when its creation was refused. Afterwards the
// request's path is the untitled name again.
HWND CanvCreateWindow();

// The window's creation: makes and fills every plane of the canvas from the
// request. 1, or 0 when a plane cannot be made.
int CanvBuildLayers(CanvData* canvas);

// Where the next canvas window goes (MDI-client coordinates, 12 pixels
// further for each window, never reset), and the margin that keeps a fitted
// window clear of the floating panels.
extern int32_t g_CanvCascadeX, g_CanvCascadeY;
extern int32_t g_CanvPlaceMarginX, g_CanvPlaceMarginY;
