// Finished images added to a canvas as new layers: pictures of the
// corrections, the text, the clipboard and picture files.
#pragma once

struct CanvData;
struct c_Vms;

// A new layer of the colour image's size at (x, y), or at the image point
// shown at the top-left of the visible view when x < 0, into which the
// images are painted: its colour plane's index, or 0 when no layer could be
// added. With an alpha and a mask the alpha image itself is first weighed
// by the mask, T[a][255 - m]. The images stay the caller's.
int LayerInsertVms(CanvData* canvas, c_Vms* colour, c_Vms* alpha, c_Vms* mask, int x, int y);
// The same, the images first fitted to the canvas size when fit is set
// (working copies freed after); the new layer records 30 undo levels.
int LayerInsertVmsFit(CanvData* canvas, c_Vms* colour, c_Vms* alpha, int x, int y, int fit);
// The images painted into a new layer of the colour image's size whose
// corner is exactly (x, y), negative values included; the new layer records
// 30 undo levels. With recordUndo the empty layer is recorded as one undo
// level (the canvas marked modified) before it is painted, so that Undo
// takes the picture away again. Its colour plane's index, or 0 when no
// layer could be added. The images stay the caller's.
int LayerInsertVmsAt(CanvData* canvas, c_Vms* colour, c_Vms* alpha, int x, int y, int recordUndo = 0);
// Text pasted as a layer: a layer at the view's top-left corner as large as
// the image with room for the drop shadow, the image painted into it with
// its mask and the shadow of the text settings. 1, or 0 when no layer could
// be added.
int LayerInsertVmsOffset(CanvData* canvas, c_Vms* colour, c_Vms* mask, int shadowX, int shadowY);
// The clipboard's picture with its alpha and selection area as a new layer
// at the view's corner.
int LayerPasteClip(CanvData* canvas);
// A picture file as a new layer: mode 0 asks for the file, mode 2 takes the
// path; fitted to the canvas when fit is set.
int LayerInsertFile(CanvData* canvas, int mode, const char* path, int x, int y, int fit);
