// Rotation of bitmap records by whole degrees, clockwise for positive angles:
// the bilinear rotation of 8-bit records (pen tips) and the nearest-sampling
// rotations of 8-, 24- and 32-bit records.
#include <cmath>
#include <cstring>

#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/dib/dib_sample.h"
#include "core/port/status_msg.h"

namespace {
// Both rotations size a target with RotatedBounds, then ForEachRotated walks the target rather
// than the source and works out which source position each target pixel came from, so rounding
// leaves no holes. The visitors skip positions that round outside the source and fill the rest,
// blended by SampleBilinear8 or copied from the nearest pixel.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// Rows lie bottom-up in the block: with height 10, row 0 is stored row 9. Nothing is range-checked
// here, so callers must pass x and y inside the record.
const uint8_t* PixelOf(const DibRec* rec, int x, int y, int pixelBytes) {
  return rec->block + rec->bitsOffset + static_cast<uint64_t>(rec->height - 1 - y) * static_cast<uint32_t>(rec->stride) +
         static_cast<size_t>(x) * pixelBytes;
}

// Walks every target pixel of a rotation of the record: visit(tx, ty, sx, sy)
// gets the source position of target pixel (tx, ty).
template <typename Visit>
void ForEachRotated(const DibRec* rec, const RotatedBox& box, int degrees, StatusTarget progress, Visit visit) {
  // Box coordinates count from this centre pixel. At 90 degrees the inverse turn gives sx = cx + y
  // and sy = cy - x, so the target's right side takes the source's upper rows.
  const int cx = rec->width / 2, cy = rec->height / 2;
  const double r = degrees * kRadiansPerDegree, c = std::cos(r), s = std::sin(r);
  const int th = box.Height();
  for (int y = box.minY; y <= box.maxY; ++y) {
    if (y % 5 == 0) StatusMsg(progress, kStatusWorking, static_cast<intptr_t>(static_cast<int64_t>(y - box.minY) * 100 / th));
    const double ysin = y * s, ycos = y * c;
    for (int x = box.minX; x <= box.maxX; ++x) visit(x - box.minX, y - box.minY, x * c + ysin + cx, cy - x * s + ycos);
  }
  StatusMsg(progress, kStatusDone, 0);
}
}  // namespace

int c_DibRec::SampleBilinear8(const DibRec* rec, double x, double y, int* value) {
  // The negated test also refuses NaN, which fails every comparison.
  if (!rec || !rec->block || rec->bitsPerPixel != 8 || !(x > -1.0 && y > -1.0 && x < rec->width && y < rec->height))
    return 0;
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  // On the last column or row the neighbour is the edge pixel itself, which avoids reading past
  // the record.
  const int ix1 = ix + 1 < rec->width ? ix + 1 : ix, iy1 = iy + 1 < rec->height ? iy + 1 : iy;
  const double fx = SampleFraction(x, ix), fy = SampleFraction(y, iy);
  const int tl = *PixelOf(rec, ix, iy, 1), tr = *PixelOf(rec, ix1, iy, 1);
  const int bl = *PixelOf(rec, ix, iy1, 1), br = *PixelOf(rec, ix1, iy1, 1);
  // Each row blend is truncated before the vertical blend: 10 and 11 over 11 and 12 with both
  // fractions 0.5 give 10 and 11, then 10, not 11.
  const int top = static_cast<int>(tl * (1 - fx) + tr * fx);
  const int bottom = static_cast<int>(bl * (1 - fx) + br * fx);
  *value = static_cast<int>(bottom * fy + (1 - fy) * top);
  return 1;
}

DibRec* c_DibRec::RotateFree8(const DibRec* rec, int degrees) {
  if (!rec || !rec->block || rec->bitsPerPixel != 8) return nullptr;
  const RotatedBox box = RotatedBounds(rec->width, rec->height, degrees);
  DibRec* target = Create(box.Width(), box.Height(), 8);
  if (!target) return nullptr;
  std::memcpy(target->block + 40, rec->block + 40, 1024);
  const int W = rec->width, H = rec->height;
  ForEachRotated(rec, box, degrees, kStatusToBar, [&](int tx, int ty, double sx, double sy) {
    const int rx = RoundHalfAway(sx), ry = RoundHalfAway(sy);
    int value;
    // The rounding test is tighter than the sampler's own: sx = -0.4 rounds to 0 and is drawn,
    // -0.5 rounds to -1 and is skipped.
    if (rx >= 0 && rx <= W - 1 && ry >= 0 && ry <= H - 1 && SampleBilinear8(rec, sx, sy, &value)) PutPixel8(target, tx, ty, value);
  });
  return target;
}

DibRec* DibRecRotateNearest(const DibRec* rec, int degrees, int bits) {
  if (!rec || !rec->block || rec->bitsPerPixel != bits) return nullptr;
  const RotatedBox box = RotatedBounds(rec->width, rec->height, degrees);
  DibRec* target = DibRecMake(box.Width(), box.Height(), bits);
  if (!target) return nullptr;
  const int pixelBytes = bits / 8;
  if (bits == 8) std::memcpy(target->block + 40, rec->block + 40, 1024);
  const int W = rec->width, H = rec->height;
  ForEachRotated(rec, box, degrees, kStatusToFrame, [&](int tx, int ty, double sx, double sy) {
    const int rx = RoundHalfAway(sx), ry = RoundHalfAway(sy);
    if (rx < 0 || rx > W - 1 || ry < 0 || ry > H - 1) return;
    // One copy serves all depths because only the byte count differs.
    std::memcpy(const_cast<uint8_t*>(PixelOf(target, tx, ty, pixelBytes)), PixelOf(rec, rx, ry, pixelBytes),
                static_cast<size_t>(pixelBytes));
  });
  return target;
}

DibRec* c_DibRec::RotateNearest8(const DibRec* rec, int degrees) { return DibRecRotateNearest(rec, degrees, 8); }

DibRec* c_DibRec::RotateNearest32(const DibRec* rec, int degrees) { return DibRecRotateNearest(rec, degrees, 32); }
