// Small operations on canvases that the frame, the canvas window and the
// tools share: marking a canvas modified, clearing and inverting planes and
// matching a canvas's path (the frame's helpers that walk the canvas windows
// are frame/controls/canv_windows.h). The canvas is always the first
// argument; nothing here keeps state of its own.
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
