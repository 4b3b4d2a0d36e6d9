/*
 * Converts canvas rows, points and column lists into coordinates of one plane's paged image and
 * leaves the pixel transfer to g_Vms. A plane is picked first, from the canvas's current plane or
 * a given plane index, and its position is then subtracted by ClipSpan or PointInside, which
 * reject what misses the image, or by ClampPoint, which moves the point to the nearest edge.
 * Protect and alpha results then combine the layer's enabled masks. Scattered columns take two
 * steps in fixed order: a plan, then rows read through it. The dab blocks are the object's only
 * state, and no row or pixel call uses them.
 */
#include "core/doc/layer_io.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"

// A global object, so its constructor calls PlatGlobalAlloc during program start-up.
c_LayerIo g_LayerIo;

namespace {

// Scratch rows live on the caller's stack and move long spans in pieces.
constexpr int kChunk = 4096;

// A canvas span clipped to a plane's image: layer row ly, layer columns
// lx0..lx1, and the buffer entry of column lx0.
struct Span {
  int ly, lx0, lx1;
  // Counted in pixels from the caller's x0, so users must scale it by the bytes per pixel of their
  // buffer.
  size_t entry;
};

// Fills s only when it returns true. For a plane at x = 10 that is 100 wide, the span 0..49 gives
// lx0 = 0, lx1 = 39 and entry = 10: the first ten buffer entries belong to no layer pixel and are
// skipped.
bool ClipSpan(const PlaneData* rec, const c_Vms* image, int y, int x0, int x1, Span* s) {
  if (!image || x1 < x0) return false;
  // The differences and the right edge are formed in 64 bits, since a far-off layer position could
  // overflow int before the range test rejects it.
  const int64_t ly = static_cast<int64_t>(y) - rec->y;
  if (ly < 0 || ly >= image->height) return false;
  const int64_t a = std::max<int64_t>(x0, rec->x);
  const int64_t b = std::min<int64_t>(x1, static_cast<int64_t>(rec->x) + image->width - 1);
  if (a > b) return false;
  s->ly = static_cast<int>(ly);
  s->lx0 = static_cast<int>(a - rec->x);
  s->lx1 = static_cast<int>(b - rec->x);
  s->entry = static_cast<size_t>(a - x0);
  return true;
}

// Calls f(first layer column, last layer column, buffer entry) for pieces of
// at most kChunk pixels.
template <typename F>
void ForChunks(const Span& s, F f) {
  // Both ends are inclusive, hence the - 1 below: columns 0..9999 go out as 0..4095, 4096..8191
  // and 8192..9999, with entry advancing by the same amounts. A callback can therefore hold a
  // piece in an array of kChunk bytes.
  for (int a = s.lx0; a <= s.lx1; a += kChunk) {
    const int b = std::min(s.lx1, a + kChunk - 1);
    f(a, b, s.entry + static_cast<size_t>(a - s.lx0));
  }
}

// Clamps a canvas point into the image placed at the record's position and
// gives it in image coordinates.
void ClampPoint(const PlaneData* rec, const c_Vms* image, int x, int y, int* ix, int* iy) {
  *ix = static_cast<int>(std::min<int64_t>(std::max<int64_t>(static_cast<int64_t>(x) - rec->x, 0), image->width - 1));
  *iy = static_cast<int>(std::min<int64_t>(std::max<int64_t>(static_cast<int64_t>(y) - rec->y, 0), image->height - 1));
}

// Sets ix and iy only on success, so callers must test the result before using them.
bool PointInside(const PlaneData* rec, const c_Vms* image, int x, int y, int* ix, int* iy) {
  const int64_t dx = static_cast<int64_t>(x) - rec->x, dy = static_cast<int64_t>(y) - rec->y;
  if (dx < 0 || dy < 0 || dx >= image->width || dy >= image->height) return false;
  *ix = static_cast<int>(dx);
  *iy = static_cast<int>(dy);
  return true;
}

// Null when the canvas has no valid current plane; a record that is returned may still have no
// image.
PlaneData* CurrentPlane(CanvData* canvas) {
  return PlaneIndexValid(canvas->curPlane) ? CanvPlane(canvas, canvas->curPlane) : nullptr;
}

// Here plane counts within the layer, from 0 to kPlanesPerLayer - 1, and is not a canvas-wide
// index like curPlane.
PlaneData* CurrentLayerPlane(CanvData* canvas, int plane) {
  if (!PlaneIndexValid(canvas->curPlane) || plane < 0 || plane >= kPlanesPerLayer) return nullptr;
  return &canvas->planes[PlaneLayerOf(canvas->curPlane)][plane];
}

// The index of any plane of the layer will do, since only its layer number is used. The result
// points to the first of that layer's kPlanesPerLayer records.
PlaneData* LayerPlanes(CanvData* canvas, int planeIndex) {
  return PlaneIndexValid(planeIndex) ? canvas->planes[PlaneLayerOf(planeIndex)] : nullptr;
}

// Reads a row of 4-byte pixels from a 32-bit image, or from an 8-bit image
// with each value copied into all four bytes.
int ReadPixels(const PlaneData* rec, c_Vms* image, int y, int x0, int x1, void* buffer) {
  Span s;
  if (!ClipSpan(rec, image, y, x0, x1, &s)) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  if (image->bits == 32) return g_Vms.VmsReadRow(image, s.ly, s.lx0, s.lx1, out + 4 * s.entry);
  if (image->bits != 8) return 0;
  // Stays 1 only while every piece succeeds; later pieces are still read after one has failed.
  int result = 1;
  ForChunks(s, [&](int a, int b, size_t entry) {
    uint8_t values[kChunk];
    result &= g_Vms.VmsReadRow(image, s.ly, a, b, values);
    uint8_t* o = out + 4 * entry;
    for (int k = 0; k <= b - a; ++k, o += 4) o[0] = o[1] = o[2] = o[3] = values[k];
  });
  return result;
}

int WritePixels(const PlaneData* rec, c_Vms* image, int y, int x0, int x1, const void* buffer) {
  Span s;
  if (!ClipSpan(rec, image, y, x0, x1, &s)) return 0;
  const uint8_t* in = static_cast<const uint8_t*>(buffer);
  if (image->bits == 32) return g_Vms.VmsWriteRow(image, s.ly, s.lx0, s.lx1, in + 4 * s.entry);
  if (image->bits != 8) return 0;
  int result = 1;
  ForChunks(s, [&](int a, int b, size_t entry) {
    uint8_t values[kChunk];
    const uint8_t* p = in + 4 * entry;
    // The fourth byte is ignored. A pixel (10, 200, 30, 255) is stored as 200, and a grey value
    // that was read as four equal bytes is written back unchanged.
    for (int k = 0; k <= b - a; ++k, p += 4) values[k] = std::max(p[0], std::max(p[1], p[2]));
    result &= g_Vms.VmsWriteRow(image, s.ly, a, b, values);
  });
  return result;
}

// The raw row of a plane: bytes as the image holds them.
int MoveRaw(const PlaneData* rec, int y, int x0, int x1, uint8_t* buffer, bool write) {
  Span s;
  if (!ClipSpan(rec, rec->image, y, x0, x1, &s)) return 0;
  // The bytes are not converted, so the caller's buffer must use the image's own pixel size: entry
  // 10 is byte 10 for an 8-bit plane and byte 40 for a 4-byte one.
  uint8_t* at = buffer + s.entry * static_cast<size_t>(rec->image->bytesPerPixel);
  return write ? g_Vms.VmsWriteRow(rec->image, s.ly, s.lx0, s.lx1, at)
               : g_Vms.VmsReadRow(rec->image, s.ly, s.lx0, s.lx1, at);
}

// Calls f(mask record) for every enabled mask plane of the layer.
template <typename F>
void ForEachMask(PlaneData* planes, F f) {
  // The first mask slot without an image ends the walk, so masks must fill the slots without gaps.
  // A disabled mask is passed over but does not end it.
  for (int p = kPlaneFirstMask; p < kPlanesPerLayer && planes[p].image; ++p)
    if (!planes[p].maskDisabled) f(&planes[p]);
}

// Calls f(values, count, buffer entry) for the mask's values along the span.
template <typename F>
int ForMaskValues(const PlaneData* mask, int y, int x0, int x1, F f) {
  Span s;
  if (!ClipSpan(mask, mask->image, y, x0, x1, &s) || mask->image->bits != 8) return 0;
  ForChunks(s, [&](int a, int b, size_t entry) {
    uint8_t values[kChunk];
    g_Vms.VmsReadRow(mask->image, s.ly, a, b, values);
    f(values, b - a + 1, entry);
  });
  return 1;
}

// Plans the reads of an 8-bit plane at the canvas columns that fall inside
// its image; a plane of another depth, or columns it refuses, is not read.
void PlanPlaneColumns(const PlaneData* rec, const int* columns, int count, PlaneColumns* plan) {
  // The record is set again only after the plan succeeds, so every early return leaves a plan that
  // ReadPlaneColumns treats as not readable.
  plan->rec = nullptr;
  plan->first = plan->count = 0;
  plan->plan.Clear();
  c_Vms* image = rec->image;
  if (!image || image->bits != 8 || count < 1) return;
  const int64_t left = rec->x, right = static_cast<int64_t>(rec->x) + image->width - 1;
  // Repeated columns stay together because the search takes the first entry at or right of the
  // left edge and ends at the first one beyond the right edge. With a plane covering columns
  // 10..14, the list 8, 10, 10, 14, 15 gives first = 1, end = 4 and count = 3. An unsorted list
  // would break both searches.
  const int first = static_cast<int>(std::lower_bound(columns, columns + count, left,
                                                      [](int c, int64_t v) { return c < v; }) - columns);
  const int end = static_cast<int>(std::upper_bound(columns, columns + count, right,
                                                    [](int64_t v, int c) { return v < c; }) - columns);
  if (!g_Vms.VmsPlanColumns(image, columns + first, std::max(0, end - first), left, &plan->plan)) return;
  plan->rec = rec;
  plan->first = first;
  plan->count = end - first;
}

// The planned plane's values on canvas row y into values[0..count - 1],
// canvas row nextY fetched ahead; 0, and the values 0, when the row lies
// outside the plane or the read fails.
int ReadPlaneColumns(const PlaneColumns& plan, int y, int nextY, uint8_t* values) {
  // This return and the one for a row outside the image leave values untouched.
  // LayerGetAlphaColumns relies on having cleared its output beforehand, and ignores a mask's
  // values when it gets 0.
  if (!plan.rec) return 0;
  const c_Vms* image = plan.rec->image;
  // The row offset is taken from the record on every read, whereas the horizontal position was
  // fixed when the plan was made; moving the layer sideways therefore calls for a new plan.
  const int64_t ly = static_cast<int64_t>(y) - plan.rec->y;
  if (ly < 0 || ly >= image->height) return 0;
  // A row inside the plane with no listed column inside it still counts as success.
  if (plan.count == 0) return 1;
  const int64_t nextLy = static_cast<int64_t>(nextY) - plan.rec->y;
  // nextY is tested before its layer row because -1 means none: for a plane at y = -5 it would
  // otherwise become layer row 4 and look valid.
  const int ahead = nextY >= 0 && nextLy >= 0 && nextLy < image->height ? static_cast<int>(nextLy) : -1;
  if (g_Vms.VmsReadColumns(plan.rec->image, static_cast<int>(ly), plan.plan, values, ahead)) return 1;
  // For the alpha plane values is the caller's own output, so whatever a failed read left there is
  // cleared.
  std::memset(values, 0, static_cast<size_t>(plan.count));
  return 0;
}

// Multiplies the alpha values by every enabled mask that multiplies them
// (twice with both flags); values(mask, multiply) hands the mask's values
// to multiply(values, count, first entry).
template <typename Values>
void MultiplyByMasks(PlaneData* planes, uint8_t* out, Values values) {
  ForEachMask(planes, [&](const PlaneData* mask) {
    // A mask that only protects has neither flag, gives 0 and leaves the alpha alone.
    const int times = (mask->mulAlpha ? 1 : 0) + (mask->mulAlpha2 ? 1 : 0);
    if (times == 0) return;
    values(mask, [&](const uint8_t* v, int n, size_t entry) {
      uint8_t* o = out + entry;
      for (int k = 0; k < n; ++k) {
        const uint8_t* row = MulTable[v[k]];
        o[k] = row[o[k]];
        // The second lookup starts from the result of the first, so the mask's weight is applied
        // twice over, not doubled.
        if (times == 2) o[k] = row[o[k]];
      }
    });
  });
}

}  // namespace

c_LayerIo::c_LayerIo() {
  for (int k = 0; k < 2; ++k) {
    m_dabWork[k] = static_cast<uint8_t*>(PlatGlobalAlloc(kDabWorkBytes));
    m_dabRow[k] = static_cast<uint8_t*>(PlatGlobalAlloc(kDabRowBytes));
  }
}

c_LayerIo::~c_LayerIo() {
  for (int k = 0; k < 2; ++k) {
    PlatGlobalFreePtr(&m_dabWork[k]);
    PlatGlobalFreePtr(&m_dabRow[k]);
  }
}

int c_LayerIo::PlaneReadRow(CanvData* canvas, int y, int x0, int x1, void* buffer) {
  PlaneData* rec = CurrentPlane(canvas);
  // A missing image needs no test here because ClipSpan refuses it.
  return rec ? ReadPixels(rec, rec->image, y, x0, x1, buffer) : 0;
}

int c_LayerIo::PlaneWriteRow(CanvData* canvas, int y, int x0, int x1, const void* buffer) {
  PlaneData* rec = CurrentPlane(canvas);
  return rec ? WritePixels(rec, rec->image, y, x0, x1, buffer) : 0;
}

int c_LayerIo::PlaneReadRowDbl(CanvData* canvas, int y, int x0, int x1, void* buffer) {
  PlaneData* rec = CurrentPlane(canvas);
  // The high-precision image shares the record's position and goes through the same depth handling
  // as the ordinary one.
  return rec ? ReadPixels(rec, rec->imageDbl, y, x0, x1, buffer) : 0;
}

int c_LayerIo::PlaneWriteRowDbl(CanvData* canvas, int y, int x0, int x1, const void* buffer) {
  PlaneData* rec = CurrentPlane(canvas);
  return rec ? WritePixels(rec, rec->imageDbl, y, x0, x1, buffer) : 0;
}

int c_LayerIo::PlaneGetPixel(CanvData* canvas, int x, int y, int* red, int* green, int* blue) {
  PlaneData* rec = CurrentPlane(canvas);
  // Unlike the row calls, this one must test the image itself, since ClampPoint reads its size
  // straight away.
  if (!rec || !rec->image) return 0;
  int ix, iy;
  ClampPoint(rec, rec->image, x, y, &ix, &iy);
  if (rec->image->bits == 32) return g_Vms.VmsGetPixelRGB(rec->image, ix, iy, red, green, blue);
  if (rec->image->bits != 8) return 0;
  // Starts at 0 so that the three outputs are defined even if the read fails.
  int value = 0;
  const int result = g_Vms.VmsGetPixel(rec->image, ix, iy, &value);
  *red = *green = *blue = value;
  return result;
}

int c_LayerIo::PlaneSetPixel(CanvData* canvas, int x, int y, int red, int green, int blue) {
  PlaneData* rec = CurrentPlane(canvas);
  if (!rec || !rec->image) return 0;
  int ix, iy;
  // A point outside the layer is not dropped: it changes the nearest edge pixel. For a layer
  // covering columns 10..109, x = 500 writes layer column 99.
  ClampPoint(rec, rec->image, x, y, &ix, &iy);
  if (rec->image->bits == 32) return g_Vms.VmsSetPixelRGB(rec->image, ix, iy, red, green, blue);
  if (rec->image->bits != 8) return 0;
  return g_Vms.VmsSetPixel(rec->image, ix, iy, std::max(red, std::max(green, blue)));
}

int c_LayerIo::LayerReadPlaneRow(CanvData* canvas, int y, int x0, int x1, void* buffer, int plane) {
  PlaneData* rec = CurrentLayerPlane(canvas, plane);
  if (!rec || !rec->image) {
    // Clears one byte a pixel, and only when the plane is missing. If the plane exists but the
    // span misses it, MoveRaw gives 0 and the buffer keeps its old contents.
    if (x1 >= x0) std::memset(buffer, 0, static_cast<size_t>(static_cast<int64_t>(x1) - x0 + 1));
    return 0;
  }
  return MoveRaw(rec, y, x0, x1, static_cast<uint8_t*>(buffer), false);
}

int c_LayerIo::LayerWritePlaneRow(CanvData* canvas, int y, int x0, int x1, const void* buffer, int plane) {
  PlaneData* rec = CurrentLayerPlane(canvas, plane);
  if (!rec || !rec->image) return 0;
  // The cast only lets MoveRaw serve both directions; with write set, the buffer is just the
  // source handed to VmsWriteRow.
  return MoveRaw(rec, y, x0, x1, static_cast<uint8_t*>(const_cast<void*>(buffer)), true);
}

int c_LayerIo::LayerGetPlanePixel(CanvData* canvas, int x, int y, int plane, int* value) {
  PlaneData* rec = CurrentLayerPlane(canvas, plane);
  int ix, iy;
  // PointInside comes last because it needs the image, and a point outside leaves *value as it
  // was.
  if (!rec || !rec->image || !PointInside(rec, rec->image, x, y, &ix, &iy)) return 0;
  return g_Vms.VmsGetPixel(rec->image, ix, iy, value);
}

int c_LayerIo::LayerGetPlanePixelClamped(CanvData* canvas, int x, int y, int plane, int* value) {
  PlaneData* rec = CurrentLayerPlane(canvas, plane);
  if (!rec || !rec->image) return 0;
  int ix, iy;
  ClampPoint(rec, rec->image, x, y, &ix, &iy);
  return g_Vms.VmsGetPixel(rec->image, ix, iy, value);
}

int c_LayerIo::LayerSetPlanePixel(CanvData* canvas, int x, int y, int plane, int value) {
  PlaneData* rec = CurrentLayerPlane(canvas, plane);
  if (!rec || !rec->image) return 0;
  int ix, iy;
  ClampPoint(rec, rec->image, x, y, &ix, &iy);
  // The value goes to the image as given, without the reduction to a maximum that PlaneSetPixel
  // makes for 8-bit planes.
  return g_Vms.VmsSetPixel(rec->image, ix, iy, value);
}

int c_LayerIo::LayerGetProtectRow(CanvData* canvas, int y, int x0, int x1, void* buffer, int planeIndex) {
  if (x1 < x0) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  // Cleared before the layer is looked up, so an invalid planeIndex also yields an all-zero row,
  // along with the result 0. Pixels that no protecting mask covers keep this 0.
  std::memset(out, 0, static_cast<size_t>(static_cast<int64_t>(x1) - x0 + 1));
  PlaneData* planes = LayerPlanes(canvas, planeIndex);
  if (!planes) return 0;
  ForEachMask(planes, [&](const PlaneData* mask) {
    if (!mask->protectSet && !mask->protectClear) return;
    // ORing makes the order of the masks irrelevant and never lifts protection another mask has
    // set. A value of 200 adds 200 where set protects and 55 where clear protects; with both flags
    // the two are bitwise complements, so the pixel becomes 255 whatever the mask holds.
    ForMaskValues(mask, y, x0, x1, [&](const uint8_t* v, int n, size_t entry) {
      uint8_t* o = out + entry;
      if (mask->protectSet)
        for (int k = 0; k < n; ++k) o[k] |= v[k];
      if (mask->protectClear)
        for (int k = 0; k < n; ++k) o[k] |= static_cast<uint8_t>(255 - v[k]);
    });
  });
  return 1;
}

int c_LayerIo::LayerGetProtectPixel(CanvData* canvas, int x, int y, int planeIndex, int* value) {
  *value = 0;
  PlaneData* planes = LayerPlanes(canvas, planeIndex);
  if (!planes) return 0;
  ForEachMask(planes, [&](const PlaneData* mask) {
    int ix, iy, v = 0;
    // A mask that does not cover the point, or cannot be read there, adds no protection.
    if (!PointInside(mask, mask->image, x, y, &ix, &iy) || !g_Vms.VmsGetPixel(mask->image, ix, iy, &v)) return;
    if (mask->protectSet) *value |= v;
    if (mask->protectClear) *value |= 255 - v;
  });
  return 1;
}

int c_LayerIo::LayerGetAlphaRow(CanvData* canvas, int y, int x0, int x1, void* buffer, int planeIndex) {
  PlaneData* planes = LayerPlanes(canvas, planeIndex);
  if (!planes || !planes[kPlaneAlpha].image) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  // When no part of the span lies in the layer, or the read fails, the masks are not applied.
  if (!MoveRaw(&planes[kPlaneAlpha], y, x0, x1, out, false)) return 0;
  MultiplyByMasks(planes, out, [&](const PlaneData* mask, const auto& multiply) {
    // Only entries the mask covers are multiplied; alpha beyond a mask's image stays as read.
    ForMaskValues(mask, y, x0, x1, multiply);
  });
  return 1;
}

int c_LayerIo::LayerGetAlphaColumns(CanvData* canvas, int y, const int* columns, int count, void* buffer,
                                     int planeIndex, int nextY) {
  if (!columns || count < 1 || !buffer) return 0;
  // This plan lives for one row only, so callers reading many rows at the same columns save work
  // by keeping a plan of their own.
  LayerAlphaColumns plan;
  LayerPlanAlphaColumns(canvas, columns, count, planeIndex, &plan);
  return LayerGetAlphaColumns(&plan, y, buffer, nextY);
}

void c_LayerIo::LayerPlanAlphaColumns(CanvData* canvas, const int* columns, int count, int planeIndex,
                                      LayerAlphaColumns* plan) {
  // Planned again, the plan keeps its memory.
  plan->count = std::max(0, count);
  // Without a layer or an alpha plane this stays null, and reading through the plan then gives
  // zeros and the result 0.
  plan->alpha.rec = nullptr;
  size_t masks = 0;
  PlaneData* planes = LayerPlanes(canvas, planeIndex);
  if (columns && count >= 1 && planes && planes[kPlaneAlpha].image) {
    PlanPlaneColumns(&planes[kPlaneAlpha], columns, count, &plan->alpha);
    ForEachMask(planes, [&](const PlaneData* mask) {
      const int times = (mask->mulAlpha ? 1 : 0) + (mask->mulAlpha2 ? 1 : 0);
      if (times == 0) return;
      // Entries of an earlier plan are reused, and a new one is added only when this layer has
      // more multiplying masks.
      if (plan->masks.size() <= masks) plan->masks.emplace_back();
      PlanPlaneColumns(mask, columns, count, &plan->masks[masks].columns);
      plan->masks[masks++].times = times;
    });
    // Sized for the whole list, because a mask may cover every listed column.
    plan->values.resize(static_cast<size_t>(count));
  }
  // Drops entries left from an earlier plan with more masks; otherwise they would still be
  // multiplied in.
  plan->masks.resize(masks);
}

// Reading writes to plan->values, so one plan must not serve two threads at once.
int c_LayerIo::LayerGetAlphaColumns(LayerAlphaColumns* plan, int y, void* buffer, int nextY) {
  if (!plan || plan->count < 1 || !buffer) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  std::memset(out, 0, static_cast<size_t>(plan->count));
  if (!ReadPlaneColumns(plan->alpha, y, nextY, out + plan->alpha.first)) return 0;
  for (const LayerAlphaColumns::Mask& mask : plan->masks) {
    const PlaneColumns& m = mask.columns;
    // A mask that cannot be read on this row leaves the alpha unmultiplied rather than clearing
    // it.
    if (!ReadPlaneColumns(m, y, nextY, plan->values.data())) continue;
    // The mask's values start at its own first entry: if it covers entries 2..4 of the list,
    // values[0] weighs output entry 2.
    uint8_t* o = out + m.first;
    for (int k = 0; k < m.count; ++k) {
      const uint8_t* row = MulTable[plan->values[k]];
      o[k] = row[o[k]];
      if (mask.times == 2) o[k] = row[o[k]];
    }
  }
  return 1;
}
