// The full-size side of focus, grain, dodge and burn: a work copy of the
// current plane that a pixel effect changes, mixed back into the plane
// through the selection, the layer's protect masks, the gradation mask and
// the paint opacity.
#pragma once

struct CanvData;
struct c_Vms;

// A 32-bit copy of the canvas's current plane (an 8-bit plane as grey
// pixels); null when there is no plane image or the copy cannot be made.
c_Vms* WorkCopyOfPlane(CanvData* canvas);

// For every row of the current plane: the work pixels first mixed with the
// plane's by k (T[P][255 - k] + T[W][k], so 255 takes the work alone), then
// blended into the plane by the weight of the masks (T[W][w] + T[D][255 - w])
// and written back; an 8-bit plane receives the largest colour. Progress to
// the main frame every 20 rows, the done message at the end. 0 when the work
// image does not have the plane's size.
int WorkMixIntoPlane(CanvData* canvas, c_Vms* work, int k);
