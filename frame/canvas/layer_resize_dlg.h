// The layer-resize dialog (IDD_LAYER_RESIZE) and its rectangle-handle editor:
// a modeless dialog that grows or shrinks one layer on each of its sides
// while the new bounds are shown on the canvas as an inverted rectangle with
// eight handles, which can also be dragged. Nothing in the program opens it
// yet; the display window calls the hooks below.
#pragma once

struct CanvData;

// Opens the dialog for the layer of the plane index, owned by the main
// frame: 0 when it is already open, else 1.
int ShowLayResizeDlg(CanvData* canvas, int planeIndex);

// Display-window hooks; each does nothing unless the dialog is open on this
// canvas. LayResizeOpenOn tells whether it is.
bool LayResizeOpenOn(const CanvData* canvas);
// Draws the rectangle as it stands (inverted, so a second call removes it);
// the display window's paint calls it before and after rendering.
void LayResizeXorDraw(CanvData* canvas);
// Shows the "posmove" cursor over a handle, the previous one elsewhere.
void LayResizeMouseMove(CanvData* canvas, int viewX, int viewY);
// A left press at the view point: a press on a handle drags it until the
// button is released; elsewhere nothing happens. The tool does not run.
void LayResizeLeftDown(CanvData* canvas, int viewX, int viewY);
// The canvas is going away: the dialog closes.
void LayResizeCanvasGone(CanvData* canvas);
