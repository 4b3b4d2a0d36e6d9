// The warps of a line: where a point of the picture falls in the line's flat
// letters, set out at their natural width and the letters' height.
//
// The letters of the straight and enveloped warps take their natural width,
// squeezed to the line's width when they are wider, centred in the line; an
// envelope gives them a top and a height at every place u (0..1) across
// them. The rings set them along the ellipse inscribed in the line: their
// height is the ring's band, their width a part of its length.
#pragma once

#include "plugins/sticker/sticker_geometry.h"

struct StickerWarp {
  int style;
  double p, q;
  StickerBox slot;
  double letterHeight;  // the letters' largest height in picture pixels
  // Set by StickerWarpFit.
  double start, width;  // the letters' left edge and width (envelopes)
  double span;          // the part of the ring's length they take (rings)
  double waveLow, waveRange;
  double cx, cy, rx, ry, band;  // the ring's ellipse and its band (a share of the radii)
};

bool StickerWarpIsRing(int style);
void StickerWarpInit(StickerWarp* w, int style, double p, double q, const StickerBox& slot, int sizePercent);
// The letters are naturalWidth picture pixels wide at letterHeight.
void StickerWarpFit(StickerWarp* w, double naturalWidth);
// The place (u, v), each in 0..1, of the picture point in the flat letters
// (u across, v down); false when the point lies outside them.
bool StickerWarpMap(const StickerWarp& w, double x, double y, double* u, double* v);
// The envelope at u: the letters' top and height as parts of the line's
// height.
void StickerWarpEnvelope(const StickerWarp& w, double u, double* top, double* height);
