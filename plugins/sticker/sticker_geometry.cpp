/*
 * Works out where the paper, the frame and the lines lie, and cuts the shapes into horizontal
 * spans. StickerFrameOf turns the job into a StickerFrame, from which the slot and span functions
 * take their shapes, and StickerCountSpan turns a span into sub-sample counts for each pixel.
 * Spans are half-open, so two that merely touch share no sub-sample.
 */
#include "plugins/sticker/sticker_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// A rectangle whose half sides are this share of an ellipse's radii has its corners on the
// ellipse, as 0.5 + 0.5 = 1.
constexpr double kHalfRoot2 = 0.70710678118654752;

// The half width of the ellipse (centre cx, cy, radii rx, ry) at height y;
// negative above and below it.
double EllipseHalf(double cy, double rx, double ry, double y) {
  // A ring as thick as the picture's half side leaves no inner ellipse; -1 then makes it solid.
  if (rx <= 0 || ry <= 0) return -1;
  // With radii 50 and 20, a row 12 from the centre has d = 0.6 and a half width of 50 * 0.8 = 40.
  const double d = (y - cy) / ry;
  return d <= -1 || d >= 1 ? -1 : rx * std::sqrt(1 - d * d);
}

// May turn the box inside out when by is large; HasBox tells.
StickerBox Inset(const StickerBox& b, double by) { return {b.x0 + by, b.y0 + by, b.x1 - by, b.y1 - by}; }

int OneSpan(double a, double b, double spans[2][2]) {
  if (b <= a) return 0;
  spans[0][0] = a;
  spans[0][1] = b;
  return 1;
}

// The second span takes the first place when the first is empty, so the result has no gap.
int TwoSpans(double a0, double b0, double a1, double b1, double spans[2][2]) {
  int n = OneSpan(a0, b0, spans);
  if (b1 > a1) {
    spans[n][0] = a1;
    spans[n][1] = b1;
    ++n;
  }
  return n;
}

}  // namespace

StickerFrame StickerFrameOf(const StickerJob& job) {
  StickerFrame f;
  // The clip's right and bottom are inclusive pixels, while the box ends after them, hence the +
  // 1.
  f.picture = {static_cast<double>(job.clipLeft), static_cast<double>(job.clipTop),
               static_cast<double>(job.clipRight + 1), static_cast<double>(job.clipBottom + 1)};
  // A clip of 180 by 90 has side 90 and pad 5; a border is then 3 wide and the box lies 8 inside
  // the picture.
  const double side = std::min(f.picture.Width(), f.picture.Height());
  const double pad = std::max(1.0, side / 18);
  f.corner = 0;
  // A frame flag with thickness 0 falls through to the border.
  if (job.frameFlag && job.thickness > 0) {
    // The letters keep to the rectangle inscribed in the ring's inside.
    f.kind = kStickerRing;
    f.width = job.thickness;
    const double cx = (f.picture.x0 + f.picture.x1) / 2, cy = (f.picture.y0 + f.picture.y1) / 2;
    const double rx = (f.picture.Width() / 2 - f.width - pad) * kHalfRoot2;
    const double ry = (f.picture.Height() / 2 - f.width - pad) * kHalfRoot2;
    f.box = {cx - rx, cy - ry, cx + rx, cy + ry};
  } else if (job.frameFlag) {
    f.kind = kStickerBorder;
    f.width = std::max(2.0, std::floor(side / 24));
    f.box = Inset(f.picture, f.width + pad);
  } else {
    f.kind = kStickerRim;
    f.width = job.thickness;
    f.corner = side / 5;
    f.box = Inset(f.picture, f.width + pad);
  }
  return f;
}

StickerBox StickerLineSlot(const StickerFrame& frame, int line, int count) {
  const double share = frame.box.Height() / std::max(1, count);
  return {frame.box.x0, frame.box.y0 + share * line, frame.box.x1, frame.box.y0 + share * (line + 1)};
}

int StickerPaperSpans(const StickerFrame& f, double y, double spans[2][2]) {
  const StickerBox& p = f.picture;
  if (y < p.y0 || y >= p.y1) return 0;
  if (f.kind == kStickerRing) {
    const double half = EllipseHalf((p.y0 + p.y1) / 2, p.Width() / 2, p.Height() / 2, y);
    const double cx = (p.x0 + p.x1) / 2;
    return half < 0 ? 0 : OneSpan(cx - half, cx + half, spans);
  }
  double in = 0;  // how far a rounded corner takes the row in
  const double r = f.corner;
  if (r > 0) {
    // Distance of the row from the corner's centre height, 0 between the corners. For radius 10
    // and a row 2 below the top it is 8, and the row starts 10 - 6 = 4 further in.
    const double d = y < p.y0 + r ? p.y0 + r - y : y > p.y1 - r ? y - (p.y1 - r) : 0;
    in = r - std::sqrt(std::max(0.0, r * r - d * d));
  }
  return OneSpan(p.x0 + in, p.x1 - in, spans);
}

int StickerFrameSpans(const StickerFrame& f, double y, double spans[2][2]) {
  const StickerBox& p = f.picture;
  if (y < p.y0 || y >= p.y1 || f.width <= 0) return 0;
  if (f.kind == kStickerRing) {
    const double cx = (p.x0 + p.x1) / 2, cy = (p.y0 + p.y1) / 2;
    const double rx = p.Width() / 2, ry = p.Height() / 2;
    const double outer = EllipseHalf(cy, rx, ry, y);
    if (outer < 0) return 0;
    const double inner = EllipseHalf(cy, rx - f.width, ry - f.width, y);
    // The row passes above or below the hole, or there is none, so the ring is one solid span.
    if (inner < 0) return OneSpan(cx - outer, cx + outer, spans);
    return TwoSpans(cx - outer, cx - inner, cx + inner, cx + outer, spans);
  }
  if (f.kind == kStickerBorder) {
    if (y < p.y0 + f.width || y >= p.y1 - f.width) return OneSpan(p.x0, p.x1, spans);
    return TwoSpans(p.x0, std::min(p.x1, p.x0 + f.width), std::max(p.x0, p.x1 - f.width), p.x1, spans);
  }
  return 0;  // the rim follows the letters
}

void StickerCountSpan(double a, double b, int x0, int x1, int s, uint16_t* counts) {
  // Written this way round, the test also turns away NaN.
  if (!(b > a)) return;
  // Sub-sample column k has its centre at (k + 0.5) / s.
  const double lo = std::ceil(a * s - 0.5), hi = std::ceil(b * s - 0.5);
  // For s = 4 the span 1.3 to 2.6 gives columns 5 up to but not including 10: three in pixel 1 and
  // two in pixel 2. The 1e15 limits keep the conversion to integers defined.
  const int64_t k0 = std::max(static_cast<int64_t>(x0) * s, static_cast<int64_t>(std::max(lo, -1e15)));
  const int64_t k1 = std::min((static_cast<int64_t>(x1) + 1) * s, static_cast<int64_t>(std::min(hi, 1e15)));
  if (k0 >= k1) return;
  // Division truncates towards zero, so this finds the right pixel only while x0 is not negative,
  // as the job's clip ensures.
  const int64_t p0 = k0 / s, p1 = (k1 - 1) / s;
  if (p0 == p1) {
    counts[p0 - x0] = static_cast<uint16_t>(counts[p0 - x0] + (k1 - k0));
    return;
  }
  counts[p0 - x0] = static_cast<uint16_t>(counts[p0 - x0] + ((p0 + 1) * s - k0));
  for (int64_t p = p0 + 1; p < p1; ++p) counts[p - x0] = static_cast<uint16_t>(counts[p - x0] + s);
  counts[p1 - x0] = static_cast<uint16_t>(counts[p1 - x0] + (k1 - p1 * s));
}
