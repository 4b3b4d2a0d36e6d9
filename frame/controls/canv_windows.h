// The canvas windows: the children of the MDI client that have no owner,
// each holding its document record in its window data.
#pragma once

#include <windows.h>

struct CanvData;

// The document record of a canvas window (its window data); null while the
// window has none.
inline CanvData* CanvasOf(HWND window) { return reinterpret_cast<CanvData*>(GetWindowLongPtrA(window, 0)); }

// The record of the active canvas window; null when there is none or it is
// being closed.
CanvData* CanvGetActive();
// The document record of a canvas window of this program's open canvases
// (a CanvClass child of the MDI client, in this process); null for any other
// window, so that a window named in a message is never read as a canvas
// unless it is one.
CanvData* CanvOfOpenWindow(HWND window);
// Repaints every canvas window at once.
void CanvRedrawAll();
// 1 when a canvas window is minimised.
int CanvAnyIconic();
int CanvCount();
// 1 when an open canvas has the path (ignoring case; never for the
// untitled name).
int CanvIsPathOpen(const char* path);
// Marks the selection mask of every canvas for a rebuild.
void CanvMarkSelDirtyAll();
// Gives the keyboard focus to the active canvas window.
void CanvFocusActive();
// Posts WM_SIZE twice: at twice the client size, then at the real size.
void CanvForceRelayout(HWND window);
