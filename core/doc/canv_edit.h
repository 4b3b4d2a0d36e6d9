// Small operations on canvases that the frame, the canvas window and the
// tools share: finding and walking the canvas windows, showing the cursor
// position, marking a canvas modified, rebuilding the selection mask before
// a command, and clearing and inverting planes. The canvas is always the
// first argument; nothing here keeps state of its own.
#pragma once

struct CanvData;

// Sets the canvas's modified flag.
void CanvSetModified(CanvData* canvas);

// Plane edits of the current layer. Each repaints the canvas and marks it
// modified; none records an undo level (the caller does when it wants one).
//
// Every value of plane p becomes 0, when the plane has an image.
void CanvClearPlane(CanvData* canvas, int plane);
// Makes the current layer blank: type 0 white, 1 black, 2 the pattern image
// of the paint settings repeated from the layer's top-left corner (white
// while there is none), with an opaque alpha; type 3 keeps the colours and
// makes the layer fully transparent.
void ClearImage(CanvData* canvas, int type);
// Every value of the alpha plane becomes 0 (fully transparent).
void CanvClearAlpha(CanvData* canvas);
// A mask plane (plane number 1, 2 or 3) of the current plane is inverted;
// for any other plane the layer's colours become 255 - value, the fourth
// byte kept.
void CanvInvertPlane(CanvData* canvas);
// Every value v of plane p becomes 255 - v, when the plane has an image.
void CanvInvertMaskPlane(CanvData* canvas, int plane);

// The canvas whose path equals path ignoring case, an untitled canvas never
// matching; the rule behind CanvIsPathOpen.
bool CanvHasPath(const CanvData* canvas, const char* path);

#ifdef _WIN32
#include <windows.h>

// The canvas windows are the children of the MDI client that have no owner.
//
// The record of the active canvas window; null when there is none or it is
// being closed.
CanvData* CanvGetActive();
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

// Shows the image point, clamped into the canvas, in the status bar, and
// tells the rulers while they are shown.
void CanvShowCursorPos(CanvData* canvas, int x, int y);
// Rebuilds a selection mask marked stale: commits the working shape, then
// softens the mask by the feather amount of the tool-options bar.
void CanvUpdateSelMask(CanvData* canvas);
#endif
