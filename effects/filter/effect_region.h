// The region of the effect dialogs: the part of the plane that the panel's
// preview control shows at 1:1, read from the plane itself (these dialogs
// keep no copy), and what a preview does to the plug-in's bitmap of it.
// Region images are 24-bit bitmap records, region alphas 8-bit ones.
#pragma once

#include <cstdint>

struct CanvData;
struct DibRec;

// The plane point that the overview offset (rx, ry) stands for:
// (pw x rx / ow, ph x ry / oh), in 64 bits; (0, 0) for an empty overview.
void EffectRegionOrigin(int rx, int ry, int ow, int oh, int pw, int ph, int* ox, int* oy);

// The region of the layer alpha of a colour plane: gw by gh, 255 where the
// alpha plane has no pixel. Null for a plane that is not a colour plane, a
// layer without alpha, or when it cannot be made.
DibRec* EffectRegionAlpha(CanvData* canvas, int planeIndex, int ox, int oy, int gw, int gh);
// The region of the plane in its current state, white where the plane has
// no pixel, composited over white through the alpha (when there is one). An
// 8-bit plane shows as grey. Null when it cannot be made.
DibRec* EffectRegionImage(CanvData* canvas, int planeIndex, int ox, int oy, int gw, int gh, const DibRec* alpha);

// Each channel of a 24-bit record over white through an 8-bit record of its
// size: T[v][a] + T[255][255 - a], capped at 255.
void EffectCompositeOverWhite(DibRec* image, const DibRec* alpha);
// Mixes a plug-in's result with the bitmap it was given (a byte copy of the
// same size) by the opacity, row bytes and padding alike.
void EffectBlendDib(DibRec* result, const DibRec* before, int opacity);
