// What the overview dialogs compute without windows: the overview (the whole
// plane fitted into the window over white), the region rectangle the user
// drags over it, and the region that the panel shows at 1:1 and that the
// preview corrects.
#pragma once

#include "effects/crct/preview_model.h"

struct CanvData;
struct c_Vms;

// The plane fitted into maxWidth by maxHeight by nearest pixel (a plane that
// fits keeps its size), 32-bit, composited over white through the layer's
// alpha when the plane is a colour plane whose layer has one. Null when it
// cannot be made.
c_Vms* PreviewOverviewBuild(CanvData* canvas, int planeIndex, int maxWidth, int maxHeight);

// The region rectangle in overview pixels: the region of gw by gh plane
// pixels on an overview of ow by oh for a plane of pw by ph.
struct RegionFrame {
  int width, height;
};
RegionFrame PreviewRegionFrame(int gw, int gh, int ow, int oh, int pw, int ph);
// Keeps a rectangle of the frame's size at offset (x, y) inside the
// overview: x at most ow - width - 1, y at most oh - height - 1, then both at
// least 0.
void PreviewRegionClamp(int* x, int* y, const RegionFrame& frame, int ow, int oh);

// The region: min(boxWidth, plane width) by min(boxHeight, plane height)
// pixels of the source copy from the plane point that the overview offset
// (rx, ry) stands for (rx * pw / ow, ry * ph / oh). Pixels outside the copy are
// white (alpha 255). images->preview is the region composited over white
// through the region alpha, images->source a copy of it, images->alpha the
// region of the layer's alpha (colour planes whose layer has one only).
// The images are replaced; what cannot be made stays null.
void PreviewRegionBuild(CanvData* canvas, int planeIndex, c_Vms* sourceCopy, int rx, int ry, int ow, int oh,
                        int boxWidth, int boxHeight, PreviewImages* images);
