// The sources that read the layer around the painted pixels: blur, stir,
// average, and the captures of smudge and rotate.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/doc/layer_io.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "tools/stroke/pen_blend.h"
#include "tools/stroke/pen_src.h"
#include "tools/stroke/paint_rand.h"

PenWork g_PenWork = {{}, {}, {}, nullptr, 0, 0, -1};
int32_t PenCloneSrcX = -2000, PenCloneSrcY = -64;

namespace {

constexpr double kTurnDegrees = 20.0;
constexpr int kMeanSums = 5 * 255 + 1;  // the sums of up to five values
constexpr double kPi = 3.14159265358979323846;

int Count(int x0, int x1) { return x1 - x0 + 1; }

bool ColourPlane(const CanvData* canvas) { return PlaneNumberOf(canvas->curPlane) == kPlaneColor; }

struct SourcePixel {
  bool usable;
  uint8_t b, g, r, a;
};

// A pixel of the layer as the sampling sources see it: unusable where the
// layer's protect masks keep it (colour plane), else the current plane's
// colour at the point clamped into the plane, with the layer alpha there
// (0 on the other planes).
SourcePixel ReadSource(CanvData* canvas, int x, int y) {
  SourcePixel p{false, 0, 0, 0, 0};
  const int layerPlane = PlaneIndexOf(PlaneLayerOf(canvas->curPlane), 0);
  const bool colour = ColourPlane(canvas);
  if (colour) {
    int protect = 0;
    g_LayerIo.LayerGetProtectPixel(canvas, x, y, layerPlane, &protect);
    if (protect > 0) return p;
  }
  int r = 0, g = 0, b = 0;
  g_LayerIo.PlaneGetPixel(canvas, x, y, &r, &g, &b);
  int a = 0;
  if (colour) g_LayerIo.LayerGetPlanePixelClamped(canvas, x, y, kPlaneAlpha, &a);
  p.usable = true;
  p.b = static_cast<uint8_t>(b);
  p.g = static_cast<uint8_t>(g);
  p.r = static_cast<uint8_t>(r);
  p.a = static_cast<uint8_t>(a);
  return p;
}

// Whether a row of the layer can be read at once with what ReadSource gives
// at each of its points: the current plane, the layer alpha and the
// protecting masks are paged images of the depths the row reads expect.
bool RowsReadable(CanvData* canvas) {
  const c_Vms* image = CanvPlane(canvas, canvas->curPlane)->image;
  if (!image || image->kind != kVmsTiled || (image->bits != 8 && image->bits != 32)) return false;
  if (!ColourPlane(canvas)) return true;
  const PlaneData* planes = canvas->planes[PlaneLayerOf(canvas->curPlane)];
  const c_Vms* alpha = planes[kPlaneAlpha].image;
  if (alpha && (alpha->kind != kVmsTiled || alpha->bits != 8)) return false;
  for (int p = kPlaneFirstMask; p < kPlanesPerLayer && planes[p].image; ++p) {
    const PlaneData& mask = planes[p];
    if (mask.maskDisabled || (!mask.protectSet && !mask.protectClear)) continue;
    if (mask.image->kind != kVmsTiled || mask.image->bits != 8) return false;
  }
  return true;
}

// The row of the plane nearest to canvas row y and its columns nearest to
// x0..x1: the span that the clamped points of x0..x1 on row y read.
struct ClampedSpan {
  int y, x0, x1;
};
ClampedSpan ClampInto(const PlaneData& rec, int y, int x0, int x1) {
  const int64_t left = rec.x, right = static_cast<int64_t>(rec.x) + rec.image->width - 1;
  const int64_t top = rec.y, bottom = static_cast<int64_t>(rec.y) + rec.image->height - 1;
  return {static_cast<int>(std::clamp<int64_t>(y, top, bottom)), static_cast<int>(std::clamp<int64_t>(x0, left, right)),
          static_cast<int>(std::clamp<int64_t>(x1, left, right))};
}

// The pixels of canvas row y at columns x0..x1 as ReadSource gives them, from
// one read of the plane's row, of the alpha row and of the protect row.
void ReadSourceRow(CanvData* canvas, int y, int x0, int x1, SourcePixel* out) {
  const int n = Count(x0, x1);
  if (!RowsReadable(canvas)) {
    for (int i = 0; i < n; ++i) out[i] = ReadSource(canvas, x0 + i, y);
    return;
  }
  thread_local std::vector<uint8_t> colourRow, alphaRow, protectRow;
  std::vector<uint8_t>& colour = colourRow;
  std::vector<uint8_t>& alpha = alphaRow;
  std::vector<uint8_t>& protect = protectRow;
  const PlaneData& rec = *CanvPlane(canvas, canvas->curPlane);
  const ClampedSpan c = ClampInto(rec, y, x0, x1);
  colour.assign(static_cast<size_t>(Count(c.x0, c.x1)) * 4, 0);
  g_LayerIo.PlaneReadRow(canvas, c.y, c.x0, c.x1, colour.data());
  const bool colourPlane = ColourPlane(canvas);
  protect.assign(static_cast<size_t>(n), 0);
  ClampedSpan a{0, 0, -1};
  if (colourPlane) {
    const int layer = PlaneLayerOf(canvas->curPlane);
    g_LayerIo.LayerGetProtectRow(canvas, y, x0, x1, protect.data(), PlaneIndexOf(layer, 0));
    const PlaneData& alphaRec = canvas->planes[layer][kPlaneAlpha];
    if (alphaRec.image) {
      a = ClampInto(alphaRec, y, x0, x1);
      alpha.assign(static_cast<size_t>(Count(a.x0, a.x1)), 0);
      g_LayerIo.LayerReadPlaneRow(canvas, a.y, a.x0, a.x1, alpha.data(), kPlaneAlpha);
    }
  }
  const uint8_t* colours = colour.data();
  const uint8_t* alphas = a.x0 <= a.x1 ? alpha.data() : nullptr;
  const uint8_t* protects = protect.data();
  for (int i = 0; i < n; ++i) {
    const int x = x0 + i;
    SourcePixel& p = out[i];
    p = SourcePixel{false, 0, 0, 0, 0};
    if (protects[i] > 0) continue;
    const uint8_t* px = colours + static_cast<size_t>(std::clamp(x, c.x0, c.x1) - c.x0) * 4;
    p.usable = true;
    p.b = px[0];
    p.g = px[1];
    p.r = px[2];
    if (alphas) p.a = alphas[std::clamp(x, a.x0, a.x1) - a.x0];
  }
}

void PutSource(const SourcePixel& p, uint8_t* colour, uint8_t* alpha, uint8_t* mask) {
  colour[0] = p.b;
  colour[1] = p.g;
  colour[2] = p.r;
  colour[3] = 0;
  *alpha = p.a;
  *mask = p.usable ? 0 : 255;
}

int BoxWidth(int l, int r) { return r - l + 1; }

bool FitsCapture(int l, int t, int r, int b) {
  const int w = BoxWidth(l, r), h = BoxWidth(t, b);
  return w >= 1 && h >= 1 && w <= kCaptureSide && h <= kCaptureSide;
}

// Capture step: the row's pixels go into the workspace at their place in
// the footprint and nothing is painted. A new dab starts from an empty
// capture, so rows the dab never reaches are not taken from an older one.
int Capture(CanvData* canvas, uint8_t* maskRow, int y, int x0, int x1, int l, int t, int r, int b, int* kind) {
  PenWork& work = g_PenWork;
  const int w = BoxWidth(l, r), h = BoxWidth(t, b);
  const int counter = g_AppState.paint.dabCounter;
  if (work.captureCounter != counter || work.captureWidth != w || work.captureHeight != h) {
    std::memset(work.captureMask, 255, static_cast<size_t>(w) * h);
    work.captureCounter = counter;
    work.captureWidth = w;
    work.captureHeight = h;
  }
  const int row = y - t, first = std::max(x0, l), last = std::min(x1, r);
  if (first <= last) {
    thread_local std::vector<SourcePixel> pixels;
    pixels.resize(static_cast<size_t>(Count(first, last)));
    ReadSourceRow(canvas, y, first, last, pixels.data());
    for (int x = first; x <= last; ++x) {
      const size_t at = static_cast<size_t>(row) * w + (x - l);
      PutSource(pixels[static_cast<size_t>(x - first)], work.captureColour + at * 4, work.captureAlpha + at,
                work.captureMask + at);
    }
  }
  std::memset(maskRow, 255, static_cast<size_t>(Count(x0, x1)));
  *kind = kSrcPaint;
  return 1;
}

// The captured pixel at footprint column c, row rr; false outside it.
bool Captured(int c, int rr, uint8_t* colour, uint8_t* alpha, uint8_t* mask) {
  const PenWork& work = g_PenWork;
  if (c < 0 || rr < 0 || c >= work.captureWidth || rr >= work.captureHeight) return false;
  const size_t at = static_cast<size_t>(rr) * work.captureWidth + c;
  std::memcpy(colour, work.captureColour + at * 4, 4);
  *alpha = work.captureAlpha[at];
  *mask = work.captureMask[at];
  return true;
}

int NearestHalfAway(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }

int Rotate(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0, int x1, int l,
           int t, int r, int b, int* kind, double degrees) {
  const int n = Count(x0, x1);
  if (!FitsCapture(l, t, r, b)) return 0;
  if (g_AppState.paint.dabCounter % 2 == 0) return Capture(canvas, maskRow, y, x0, x1, l, t, r, b, kind);
  const double angle = degrees * kPi / 180.0, cs = std::cos(angle), sn = std::sin(angle);
  const int cx = BoxWidth(l, r) / 2, cy = BoxWidth(t, b) / 2;
  const int rr = y - t;
  for (int i = 0; i < n; ++i) {
    const int a = x0 + i - l - cx, bb = rr - cy;
    const int sx = cx + NearestHalfAway(a * cs + bb * sn), sy = cy + NearestHalfAway(bb * cs - a * sn);
    if (!Captured(sx, sy, colourRow + static_cast<size_t>(i) * 4, alphaRow + i, maskRow + i)) maskRow[i] = 255;
  }
  *kind = kSrcAlphaMove;
  return 1;
}

}  // namespace

int PenSrcBlur(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0, int x1, int,
               int, int, int, int* kind) {
  // Each pixel is the mean of its usable neighbours left, right, itself,
  // above and below: the row itself with a pixel more on either side, and
  // the rows above and below.
  const int n = Count(x0, x1);
  thread_local std::vector<SourcePixel> rows;
  std::vector<SourcePixel>& all = rows;
  all.resize(3 * static_cast<size_t>(n) + 2);
  SourcePixel* here = all.data();
  SourcePixel* above = here + n + 2;
  SourcePixel* below = above + n;
  ReadSourceRow(canvas, y, x0 - 1, x1 + 1, here);
  ReadSourceRow(canvas, y - 1, x0, x1, above);
  ReadSourceRow(canvas, y + 1, x0, x1, below);
  // The rounded means of up to five values of up to 255, by table.
  static const std::vector<uint8_t> kMeans = [] {
    std::vector<uint8_t> t(6 * kMeanSums);
    for (int used = 1; used <= 5; ++used)
      for (int sum = 0; sum < kMeanSums; ++sum) t[used * kMeanSums + sum] = static_cast<uint8_t>((sum + used / 2) / used);
    return t;
  }();
  for (int i = 0; i < n; ++i) {
    const SourcePixel* points[5] = {&here[i], &here[i + 2], &here[i + 1], &above[i], &below[i]};
    int sum[4] = {0, 0, 0, 0}, used = 0;
    for (const SourcePixel* p : points) {
      if (!p->usable) continue;
      sum[0] += p->b;
      sum[1] += p->g;
      sum[2] += p->r;
      sum[3] += p->a;
      ++used;
    }
    uint8_t* out = colourRow + static_cast<size_t>(i) * 4;
    maskRow[i] = used ? 0 : 255;
    if (!used) continue;
    const uint8_t* mean = &kMeans[static_cast<size_t>(used) * kMeanSums];
    for (int c = 0; c < 3; ++c) out[c] = mean[sum[c]];
    out[3] = 0;
    alphaRow[i] = mean[sum[3]];
  }
  *kind = kSrcAlphaMove;
  return 1;
}

int PenSrcSmudge(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0, int x1,
                 int l, int t, int r, int b, int* kind) {
  if (!FitsCapture(l, t, r, b)) return 0;
  if (g_AppState.paint.dabCounter % 2 == 0) return Capture(canvas, maskRow, y, x0, x1, l, t, r, b, kind);
  // Paint step: the captured row at the same place in the footprint.
  const int n = Count(x0, x1);
  for (int i = 0; i < n; ++i)
    if (!Captured(x0 + i - l, y - t, colourRow + static_cast<size_t>(i) * 4, alphaRow + i, maskRow + i))
      maskRow[i] = 255;
  *kind = kSrcAlphaMove;
  return 1;
}

int PenSrcStir(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0, int x1, int,
               int, int, int, int* kind) {
  const int n = Count(x0, x1);
  for (int i = 0; i < n; ++i) {
    const int r1 = PaintRand() % 64;
    const int r2 = PaintRand() % 64;
    const SourcePixel p = ReadSource(canvas, x0 + i + r1 - 32, y + r2 - 32);
    PutSource(p, colourRow + static_cast<size_t>(i) * 4, alphaRow + i, maskRow + i);
  }
  *kind = kSrcAlphaMove;
  return 1;
}

int PenSrcAverage(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int, int x0, int x1,
                  int l, int t, int r, int b, int* kind) {
  const int n = Count(x0, x1);
  const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
  // The footprint's part on the plane and the canvas.
  const int fx0 = std::max({l, plane->x, 0}), fx1 = std::min({r, plane->x + plane->width - 1, canvas->width - 1});
  const int fy0 = std::max({t, plane->y, 0}), fy1 = std::min({b, plane->y + plane->height - 1, canvas->height - 1});
  int64_t sum[4] = {0, 0, 0, 0}, used = 0;
  if (fx0 <= fx1) {
    const int w = fx1 - fx0 + 1;
    std::vector<uint8_t> colour(static_cast<size_t>(w) * 4), protect(static_cast<size_t>(w)), alpha(static_cast<size_t>(w));
    const int layerPlane = PlaneIndexOf(PlaneLayerOf(canvas->curPlane), 0);
    for (int yy = fy0; yy <= fy1; ++yy) {
      g_LayerIo.PlaneReadRow(canvas, yy, fx0, fx1, colour.data());
      std::fill(protect.begin(), protect.end(), 0);
      std::fill(alpha.begin(), alpha.end(), 0);
      if (ColourPlane(canvas)) {
        g_LayerIo.LayerGetProtectRow(canvas, yy, fx0, fx1, protect.data(), layerPlane);
        g_LayerIo.LayerReadPlaneRow(canvas, yy, fx0, fx1, alpha.data(), kPlaneAlpha);
      }
      for (int i = 0; i < w; ++i) {
        if (protect[i]) continue;
        for (int c = 0; c < 3; ++c) sum[c] += colour[static_cast<size_t>(i) * 4 + c];
        sum[3] += alpha[i];
        ++used;
      }
    }
  }
  if (!used) {
    std::memset(colourRow, 255, static_cast<size_t>(n) * 4);
    std::memset(maskRow, 255, static_cast<size_t>(n));
    *kind = kSrcAlphaMove;
    return 1;
  }
  uint8_t mean[4];
  for (int c = 0; c < 3; ++c) mean[c] = static_cast<uint8_t>((sum[c] + used / 2) / used);
  mean[3] = 0;
  for (int i = 0; i < n; ++i) {
    std::memcpy(colourRow + static_cast<size_t>(i) * 4, mean, 4);
    alphaRow[i] = static_cast<uint8_t>(sum[3] / used);
  }
  // The painted row's own protect row is ORed in afterwards.
  std::memset(maskRow, 0, static_cast<size_t>(n));
  *kind = kSrcAlphaMove;
  return 1;
}

int PenSrcRotR(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0, int x1, int l,
               int t, int r, int b, int* kind) {
  return Rotate(canvas, colourRow, alphaRow, maskRow, y, x0, x1, l, t, r, b, kind, kTurnDegrees);
}

int PenSrcRotL(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0, int x1, int l,
               int t, int r, int b, int* kind) {
  return Rotate(canvas, colourRow, alphaRow, maskRow, y, x0, x1, l, t, r, b, kind, -kTurnDegrees);
}
