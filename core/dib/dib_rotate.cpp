// Rotation of paged images by any angle, clockwise on screen for positive
// degrees: whole quarter turns are exact, every other angle samples the
// source bilinearly about its centre.
#include <cmath>
#include <cstring>

#include "core/dib/dib.h"
#include "core/dib/dib_block_cache.h"
#include "core/dib/dib_sample.h"
#include "core/port/status_msg.h"

namespace {
// Rotate sorts an angle into whole quarter turns, which go to a copy or RotateQuarter, and free
// angles, which go through RotatedBounds for the target size and RotateRows for the pixels. Both
// free paths and the nearest-sampling ones map target pixels back to source positions and read the
// source through a block cache, writing finished rows to the target. Box coordinates are relative
// to the source's centre pixel throughout, so the bounds and the row loops must use the same
// centre. A failure frees the target and gives null.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The quarter turn an angle is, when it is a whole number of them: 0, 1, 2
// or 3 quarter turns clockwise; -1 otherwise.
int QuarterTurns(double degrees) {
  // fmod is exact, so only true multiples of 90 pass; 90.001 counts as a free angle.
  if (std::fmod(degrees, 90.0) != 0.0) return -1;
  const double turns = std::fmod(degrees / 90.0, 4.0);
  // fmod keeps the sign, so 4 is added before the last remainder: -90 gives -1, then 3, and 450
  // gives 5, then 1.
  return (static_cast<int>(turns) + 4) % 4;
}

// Fills every target row of a free rotation: target pixel (x - minX,
// y - minY) takes the sample at sx = x cos r + y sin r + cx,
// sy = cy - x sin r + y cos r when that position rounds into the source.
// Rows are gathered in a buffer that starts as the background and written
// whole; samples come from a block cache of the source.
template <typename Pixel, typename Sample>
int RotateRows(c_Vms* source, c_Vms* target, const RotatedBox& box, double degrees, Pixel background,
               StatusTarget progress, Sample sample) {
  const int W = source->width, H = source->height, cx = W / 2, cy = H / 2;
  const int tw = box.Width(), th = box.Height();
  const double r = degrees * kRadiansPerDegree, c = std::cos(r), s = std::sin(r);
  DibBuffer rowBuffer(static_cast<uint64_t>(tw) * sizeof(Pixel));
  DibBlockCache<Pixel> cache(source);
  if (!rowBuffer || !cache.Ok()) return 0;
  Pixel* row = rowBuffer.as<Pixel>();
  Pixel quad[4];
  for (int y = box.minY; y <= box.maxY; ++y) {
    if (y % 5 == 0) StatusMsg(progress, kStatusWorking, static_cast<intptr_t>(static_cast<int64_t>(y - box.minY) * 100 / th));
    const double ysin = y * s, ycos = y * c;
    // The one buffer serves all rows, so it is refilled each time; otherwise skipped pixels would
    // show the row before.
    for (int k = 0; k < tw; ++k) row[k] = background;
    for (int x = box.minX; x <= box.maxX; ++x) {
      const double sx = x * c + ysin + cx;
      const double sy = cy - x * s + ycos;
      const int rx = RoundHalfAway(sx), ry = RoundHalfAway(sy);
      // Positions up to half a pixel outside still count: sx = -0.4 rounds to 0 and is sampled,
      // while -0.5 rounds to -1 and keeps the background.
      if (rx < 0 || rx > W - 1 || ry < 0 || ry > H - 1) continue;
      // The cast truncates toward zero, so an accepted sx of -0.4 also gives column 0 and the quad
      // never starts at a negative index.
      const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
      cache.Quad(ix, iy, quad);
      row[x - box.minX] = sample(quad, SampleFraction(sx, ix), SampleFraction(sy, iy), row[x - box.minX]);
    }
    if (!g_Vms.VmsWriteRow(target, y - box.minY, 0, tw - 1, row)) return 0;
  }
  StatusMsg(progress, kStatusDone, 0);
  // A cache that is not Ok by the end makes the whole rotation fail, even though all rows were
  // written; the callers then free the target.
  return cache.Ok();
}
}  // namespace

// The cast drops the fraction, so half is added away from zero first: 2.5 gives 3 and -2.5 gives
// -3. The value must fit an int.
int RoundHalfAway(double value) { return value > 0 ? static_cast<int>(value + 0.5) : static_cast<int>(value - 0.5); }

// With y pointing down, positive degrees turn clockwise: (10, 0) by 90 becomes (0, 10). This is
// the forward turn; the row loops use its inverse.
void RotatePointDeg(double x, double y, int* outX, int* outY, double degrees) {
  const double r = degrees * kRadiansPerDegree, c = std::cos(r), s = std::sin(r);
  *outX = RoundHalfAway(x * c - y * s);
  *outY = RoundHalfAway(x * s + y * c);
}

// Turns the four corner pixels about the centre pixel and keeps their extremes, which are
// inclusive. A 4 by 2 image has corners from (-2, -1) to (1, 0); at 90 degrees x runs 0 to 1 and y
// runs -2 to 1.
RotatedBox RotatedBounds(int width, int height, double degrees) {
  const int cx = width / 2, cy = height / 2;
  const int corners[4][2] = {{-cx, -cy}, {-cx, height - 1 - cy}, {width - 1 - cx, height - 1 - cy}, {width - 1 - cx, -cy}};
  RotatedBox box = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    int x, y;
    RotatePointDeg(corners[k][0], corners[k][1], &x, &y, degrees);
    if (k == 0 || x < box.minX) box.minX = x;
    if (k == 0 || x > box.maxX) box.maxX = x;
    if (k == 0 || y < box.minY) box.minY = y;
    if (k == 0 || y > box.maxY) box.maxY = y;
  }
  return box;
}

int SampleBilinearRgb(c_Vms* image, double x, double y, int* red, int* green, int* blue) {
  // NaN fails the negated test as well. The outputs are left untouched whenever 0 is returned.
  if (!image || image->bits != 32 || !(x > -1.0 && y > -1.0 && x < image->width && y < image->height)) return 0;
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  if (ix < 0 || iy < 0 || ix > image->width - 1 || iy > image->height - 1) return 0;
  int r[4], g[4], b[4];
  if (!g_Vms.VmsGetQuadRGB(image, ix, iy, r, g, b)) return 0;
  const double fx = SampleFraction(x, ix), fy = SampleFraction(y, iy);
  *red = BilinearRgbChannel(r[0], r[1], r[2], r[3], fx, fy);
  *green = BilinearRgbChannel(g[0], g[1], g[2], g[3], fx, fy);
  *blue = BilinearRgbChannel(b[0], b[1], b[2], b[3], fx, fy);
  return 1;
}

c_Vms* c_Dib::Rotate(c_Vms* image, double degrees, int) {
  // An infinite or NaN angle has to stop here, since its sine and cosine would yield positions
  // that cannot be cast to int.
  if (!image || !std::isfinite(degrees) || (image->bits != 8 && image->bits != 32)) return nullptr;
  switch (QuarterTurns(degrees)) {
    case 0: {
      // A whole turn is a copy.
      c_Vms* copy = NewImage(image->width, image->height, image->bits, 0);
      // The test on the next line relies on VmsFree clearing the pointer after a failed copy.
      if (copy && !m_vms.VmsCopy(copy, image)) m_vms.VmsFree(&copy);
      if (copy) std::memcpy(copy->palette, image->palette, sizeof(copy->palette));
      return copy;
    }
    // RotateQuarter's second argument is the number of clockwise quarter turns less one.
    case 1: return RotateQuarter(image, 0);
    case 2: return RotateQuarter(image, 1);
    case 3: return RotateQuarter(image, 2);
    default: return image->bits == 8 ? RotateFree8(image, degrees) : RotateFree32(image, degrees);
  }
}

c_Vms* c_Dib::RotateFree8(c_Vms* image, double degrees) {
  if (!image || image->bits != 8 || !std::isfinite(degrees)) return nullptr;
  const RotatedBox box = RotatedBounds(image->width, image->height, degrees);
  c_Vms* target = NewImage(box.Width(), box.Height(), 8, 0);
  if (!target) return nullptr;
  std::memcpy(target->palette, image->palette, sizeof(target->palette));
  // Pixels outside the source become 0, and the sampler ignores the old value that RotateRows
  // passes as its last argument.
  const bool ok = RotateRows<uint8_t>(image, target, box, degrees, 0, kStatusToBar,
                                      [](const uint8_t* q, double fx, double fy, uint8_t) {
                                        return static_cast<uint8_t>(BilinearMaskValue(q[0], q[1], q[2], q[3], fx, fy));
                                      });
  if (!ok) m_vms.VmsFree(&target);
  return target;
}

c_Vms* c_Dib::RotateFree32(c_Vms* image, double degrees) {
  if (!image || image->bits != 32 || !std::isfinite(degrees)) return nullptr;
  const RotatedBox box = RotatedBounds(image->width, image->height, degrees);
  c_Vms* target = NewImage(box.Width(), box.Height(), 32, 255);
  if (!target) return nullptr;
  // Each pixel is visited once after the background fill, so old is still white here and the
  // fourth byte comes out as 255, whatever the source holds.
  const bool ok = RotateRows<uint32_t>(image, target, box, degrees, 0xFFFFFFFFu, kStatusToFrame,
                                       [](const uint32_t* q, double fx, double fy, uint32_t old) {
                                         uint32_t out = old & 0xFF000000u;  // the fourth byte stays
                                         // Shifts 0, 8 and 16 blend the three colour bytes
                                         // separately, so no channel carries into the next.
                                         for (int shift = 0; shift < 24; shift += 8) {
                                           const int v = BilinearRgbChannel((q[0] >> shift) & 255, (q[1] >> shift) & 255,
                                                                            (q[2] >> shift) & 255, (q[3] >> shift) & 255, fx, fy);
                                           out |= static_cast<uint32_t>(v & 255) << shift;
                                         }
                                         return out;
                                       });
  if (!ok) m_vms.VmsFree(&target);
  return target;
}

int c_Dib::GetRotatedSize(c_Vms* image, int degrees, int* width, int* height) {
  if (!image) return 0;
  // The same tests as in Rotate, so a free angle reports the size its target will have. For odd
  // quarter turns the sides swap: 640 by 480 at 270 degrees is 480 by 640.
  const int turns = QuarterTurns(degrees);
  if (turns >= 0) {
    *width = turns % 2 ? image->height : image->width;
    *height = turns % 2 ? image->width : image->height;
    return 1;
  }
  const RotatedBox box = RotatedBounds(image->width, image->height, degrees);
  *width = box.Width();
  *height = box.Height();
  return 1;
}

namespace {
// Nearest-sampling rotation of a 32-bit image in single precision on white:
// target pixel (tx, ty) stands for the point (tx + left, ty + top) relative
// to the centre and takes the source pixel at the rounded source position.
c_Vms* RotateNearest(c_VmsMgr& vms, c_Vms* image, double degrees, int width, int height, int left, int top) {
  c_Vms* target = vms.VmsCreate(width, height, 32, 255, 1);
  DibBuffer rowBuffer(static_cast<uint64_t>(width) * 4);
  if (!target || !rowBuffer) {
    vms.VmsFree(&target);
    return nullptr;
  }
  const int W = image->width, H = image->height;
  const float cx = static_cast<float>(W / 2), cy = static_cast<float>(H / 2);
  // From here the positions are floats, so a pixel near a rounding border may differ from what the
  // double-precision rotations choose.
  const float r = static_cast<float>(degrees * kRadiansPerDegree), c = std::cos(r), s = std::sin(r);
  DibBlockCache<uint32_t> cache(image);
  uint32_t* row = rowBuffer.as<uint32_t>();
  uint32_t quad[4];
  // A failed cache ends the loop early, and the unfinished target is freed below.
  for (int ty = 0; ty < height && cache.Ok(); ++ty) {
    const float y = static_cast<float>(ty + top);
    for (int tx = 0; tx < width; ++tx) {
      const float x = static_cast<float>(tx + left);
      const int sx = RoundHalfAway(x * c + y * s + cx), sy = RoundHalfAway(cy - x * s + y * c);
      // Set before the range test, so skipped pixels are white with a fourth byte of 0; sampled
      // ones take the source's whole 32-bit value.
      row[tx] = 0x00FFFFFFu;
      if (sx < 0 || sy < 0 || sx > W - 1 || sy > H - 1) continue;
      cache.Quad(sx, sy, quad);
      // The first of the four is the pixel at (sx, sy) itself; its neighbours are not needed.
      row[tx] = quad[0];
    }
    vms.VmsWriteRow(target, ty, 0, width - 1, row);
  }
  if (!cache.Ok()) vms.VmsFree(&target);
  return target;
}
}  // namespace

c_Vms* c_Dib::RotateNearest32(c_Vms* image, double degrees) {
  if (!image || image->bits != 32 || !std::isfinite(degrees)) return nullptr;
  const RotatedBox box = RotatedBounds(image->width, image->height, degrees);
  // Passing the box's minimum as left and top makes target pixel (0, 0) the box's upper left
  // corner, so the whole turned image fits.
  return RotateNearest(m_vms, image, degrees, box.Width(), box.Height(), box.minX, box.minY);
}

c_Vms* c_Dib::RotateNearestCrop32(c_Vms* image, double degrees) {
  if (!image || image->bits != 32 || !std::isfinite(degrees)) return nullptr;
  // The target keeps the source's size, and corners turned beyond it are cut off. With width 4,
  // left is -2, so column 2 stays the centre.
  return RotateNearest(m_vms, image, degrees, image->width, image->height, -(image->width / 2), -(image->height / 2));
}
