// The focus dialog's arithmetic: a focus F of -20..+20 mixes the 3 by 3 mean
// (F < 0) or the 3 by 3 sharpening (F >= 0) into the picture by
// k = |F| * 255 / 20, and a grain G of -20..+20 reduces noise (G < 0) or adds
// it (G > 0) at the strength 4 |G|, unmixed. The preview steps work on a
// region image, the apply steps on the canvas's current plane through its
// masks (see work_mix.h).
#pragma once

#include "core/dib/dib.h"

struct CanvData;
struct c_Vms;

// k of the focus mix: 0, 12, 25, ..., 255.
int SharpMixWeight(int focus);
// The grain's strength 4 |G|.
inline int SharpGrainAmount(int grain) { return 4 * (grain < 0 ? -grain : grain); }

// The focus on image (a copy of source, both 32-bit of one size), mixed
// with source by k, then composited over white through alpha when there is
// one. 0 when the images do not fit.
int SharpPreviewFocus(c_Vms* image, c_Vms* source, c_Vms* alpha, int focus);
// The grain on image, then composited over white through alpha when there
// is one; nothing at all when grain is 0. Noise reduction reports its
// progress through progress.
int SharpPreviewGrain(c_Vms* image, c_Vms* alpha, int grain, DibProgressFn progress);
// The whole region preview: a new image holding a copy of source after both
// steps; null when it cannot be made.
c_Vms* SharpPreview(c_Vms* source, c_Vms* alpha, int focus, int grain, DibProgressFn progress);

// The two steps on the current plane: a work copy, the effect, the mix into
// the plane through the masks with progress to the main frame. The grain
// step does nothing at 0 and works on the plane as the focus step left it.
// 0 when the work copy cannot be made (the plane is left as it was).
int SharpApplyFocus(CanvData* canvas, int focus);
int SharpApplyGrain(CanvData* canvas, int grain);
