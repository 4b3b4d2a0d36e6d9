/*
 * Bends a flat line of letters into a shape by working backwards: a picture point is turned into
 * the place in the flat letters that it shows. StickerWarpInit must come first, as it sets the
 * geometry and the wave's range, then StickerWarpFit, which needs both to find the letters' width
 * or share of the ring; after that StickerWarpMap only reads the struct. Rings are solved by angle
 * and radius, while the other styles share StickerWarpEnvelope, which Fit samples across the line
 * and Map evaluates at one u.
 */
#include "plugins/sticker/sticker_warp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kEnvelopeSamples = 64;
// Letters on a slope or a ring are smaller than straight ones.
constexpr double kSlopeShare = 0.6;
constexpr double kRingShare = 0.6;

// Half-open, so exactly 1 is outside; a NaN fails the comparisons and is outside too.
bool Inside01(double t) { return t >= 0 && t < 1; }

// Ramanujan's length of the ellipse.
double EllipseLength(double a, double b) { return kPi * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b))); }

}  // namespace

bool StickerWarpIsRing(int style) {
  return style == STICKER_WARP_RING || style == STICKER_WARP_RING_UP || style == STICKER_WARP_RING_DOWN;
}

void StickerWarpInit(StickerWarp* w, int style, double p, double q, const StickerBox& slot, int sizePercent) {
  *w = StickerWarp();
  w->style = style;
  w->p = p;
  w->q = q;
  w->slot = slot;
  const double share = sizePercent / 100.0;
  if (StickerWarpIsRing(style)) {
    w->cx = (slot.x0 + slot.x1) / 2;
    w->cy = (slot.y0 + slot.y1) / 2;
    w->rx = slot.Width() / 2;
    w->ry = slot.Height() / 2;
    w->band = kRingShare * share;
    w->letterHeight = w->band * std::min(w->rx, w->ry);
  } else {
    w->letterHeight = slot.Height() * share;
  }
  // The wave's lowest value and range over the letters.
  double low = 1e9, high = -1e9;
  for (int i = 0; i <= 256; ++i) {
    const double f = std::sin(kPi * q * i / 256.0);
    low = std::min(low, f);
    high = std::max(high, f);
  }
  w->waveLow = low;
  // A flat wave, such as q = 0, gets range 0, which the envelope takes as the middle position
  // instead of dividing by it.
  w->waveRange = high - low > 1e-9 ? high - low : 0;
}

void StickerWarpEnvelope(const StickerWarp& w, double u, double* top, double* height) {
  const double slotHeight = w.slot.Height();
  const double c = slotHeight > 0 ? std::min(1.0, w.letterHeight / slotHeight) : 0;
  double h = c;
  double t = -1;  // centred unless the style says otherwise
  switch (w.style) {
    case STICKER_WARP_BULGE: h = c * (0.5 + 0.5 * std::sin(kPi * u)); break;
    case STICKER_WARP_PINCH: h = c * (1 - 0.5 * std::sin(kPi * u)); break;
    case STICKER_WARP_GROW_RIGHT: h = c * (0.5 + 0.5 * u); break;
    case STICKER_WARP_GROW_LEFT: h = c * (1 - 0.5 * u); break;
    case STICKER_WARP_ARC_UP:
    case STICKER_WARP_ARC_DOWN: {
      // 1 / p caps the letters' height, and what is left of the line, 1 - h, is the wave's travel.
      // With q = 1 the wave peaks at u = 0.5, where g = 1 and arc up puts the top at 0.
      h = std::min(c, 1 / w.p);
      const double g = w.waveRange > 0 ? (std::sin(kPi * w.q * u) - w.waveLow) / w.waveRange : 0.5;
      t = (1 - h) * (w.style == STICKER_WARP_ARC_UP ? 1 - g : g);
      break;
    }
    case STICKER_WARP_RISE:
    case STICKER_WARP_FALL:
      h = c * kSlopeShare;
      t = (1 - h) * (w.style == STICKER_WARP_RISE ? 1 - u : u);
      break;
    default: break;
  }
  *height = h;
  *top = t >= 0 ? t : (1 - h) / 2;
}

void StickerWarpFit(StickerWarp* w, double naturalWidth) {
  naturalWidth = std::max(0.0, naturalWidth);
  if (StickerWarpIsRing(w->style)) {
    const double keep = 1 - w->band / 2;  // the length along the middle of the band
    // With band 0.6 and both radii 100 the middle lies at 70 and the length is about 440, so
    // letters 110 wide get a span of 0.25.
    double length = EllipseLength(w->rx * keep, w->ry * keep);
    if (w->style != STICKER_WARP_RING) length /= 2;
    w->span = length > 0 ? std::min(1.0, naturalWidth / length) : 0;
    return;
  }
  // The natural width belongs to the letters' full height; where the
  // envelope never reaches it they are narrower in proportion.
  double tallest = 0, top, height;
  for (int i = 0; i <= kEnvelopeSamples; ++i) {
    StickerWarpEnvelope(*w, static_cast<double>(i) / kEnvelopeSamples, &top, &height);
    tallest = std::max(tallest, height);
  }
  const double c = w->slot.Height() > 0 ? std::min(1.0, w->letterHeight / w->slot.Height()) : 0;
  // On a slope tallest is 0.6 of c, so a natural width of 200 becomes 120 before the slot limits
  // it.
  const double scale = c > 0 ? tallest / c : 0;
  w->width = std::min(naturalWidth * scale, w->slot.Width());
  w->start = w->slot.x0 + (w->slot.Width() - w->width) / 2;
}

bool StickerWarpMap(const StickerWarp& w, double x, double y, double* u, double* v) {
  if (StickerWarpIsRing(w.style)) {
    if (w.rx <= 0 || w.ry <= 0 || w.band <= 0 || w.span <= 0) return false;
    // Dividing by the radii makes the ellipse a unit circle: r = 1 is the outer edge, 1 - band the
    // inner.
    const double nx = (x - w.cx) / w.rx, ny = (y - w.cy) / w.ry;
    const double r = std::sqrt(nx * nx + ny * ny), angle = std::atan2(ny, nx);
    double along, across;
    if (w.style == STICKER_WARP_RING_UP) {
      if (ny > 0) return false;
      along = (angle + kPi) / kPi;  // left to right over the top
      across = (1 - r) / w.band;
    } else if (w.style == STICKER_WARP_RING_DOWN) {
      if (ny < 0) return false;
      along = (kPi - angle) / kPi;  // left to right under the bottom
      // Counted from the inner edge outwards, so the letters' tops point to the centre and they
      // read upright.
      across = (r - (1 - w.band)) / w.band;
    } else {
      // y grows downwards, so the top is angle -pi/2 and gives 0.5, the right gives 0.75 and the
      // left 1.25, wrapped to 0.25.
      along = (angle + kPi / 2) / (2 * kPi) + 0.5;  // clockwise, centred at the top
      if (along >= 1) along -= 1;
      across = (1 - r) / w.band;
    }
    *u = (along - (1 - w.span) / 2) / w.span;
    *v = across;
    return Inside01(*u) && Inside01(*v);
  }
  if (w.width <= 0 || w.slot.Height() <= 0) return false;
  *u = (x - w.start) / w.width;
  if (!Inside01(*u)) return false;
  double top, height;
  StickerWarpEnvelope(w, *u, &top, &height);
  if (height <= 0) return false;
  *v = ((y - w.slot.y0) / w.slot.Height() - top) / height;
  return Inside01(*v);
}
