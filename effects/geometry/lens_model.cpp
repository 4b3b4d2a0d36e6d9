// The lens correction's model, its correction of the plane, its preview and
// its grid.
#include "effects/geometry/lens_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dib/dib.h"
#include "core/doc/mul_table.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"

// Warps a picture radially about its centre: each output pixel is traced back to a source position
// and interpolated from the four pixels around it. LensSetParams must turn the settings into the
// model's constants before anything is mapped, and the plane, the preview and the grid then share
// LensMapPoint, so they agree. LensApply renders the whole plane into work images and copies them
// back only when they are complete. For the dialog, LensBuildPreview makes a reduced, uncorrected
// source once per view size, and LensPreviewRender makes a new corrected image from it for each
// change of settings.
void LensInit(c_Lens* model) { *model = c_Lens{}; }

void LensSetParams(c_Lens* model, int amount, int curve, int balance) {
  amount = std::clamp(amount, 0, kLensParamMax);
  curve = std::clamp(curve, 0, kLensParamMax);
  balance = std::clamp(balance, 0, kLensParamMax);
  model->k = amount * 0.001;
  model->s = curve * 0.2;
  model->m = balance * 0.01;
  // A of 0 tells LensWeight to use the plain radius. It stays 0 when curve is 0, and H1 is then
  // never read.
  model->A = 0;
  if (model->s > 0.001) {
    // 1 / h and 1 / d are the S-curve's values at radius 0 and radius 1. Subtracting the first and
    // scaling by A stretches the curve so that the weight is exactly 0 at the centre and 1 at
    // radius 1.
    const double h = std::exp(model->s * model->m) + 1;
    const double d = std::exp(model->s * (model->m - 1)) + 1;
    if (h != 0 && d != 0 && h != d) {
      model->A = 1 / (1 / d - 1 / h);
      model->H1 = 1 / h;
    }
  }
  // N has to be 1 while the point (1, 0) is mapped, or the factor of earlier settings would enter
  // the new one. The inverse of the result then pins radius 1 in place: amount 50 gives k 0.05,
  // the point lands at 0.95 and N becomes about 1.053.
  model->N = 1;
  double x = 1, y = 0;
  LensMapPoint(model, &x, &y);
  if (x > 0) model->N = 1 / x;
}

void LensSetParams(c_Lens* model, const LensParams& p) { LensSetParams(model, p.amount, p.curve, p.balance); }

// With s 10 and m 0.5, radius 0.25 weighs about 0.07 and radius 0.5 weighs 0.5, so the effect
// gathers around m instead of growing evenly. Radii above 1, found towards the corners, are valid
// input.
double LensWeight(const c_Lens* model, double r) {
  if (model->A == 0) return r;
  return model->A * (1 / (std::exp(model->s * (model->m - r)) + 1) - model->H1);
}

void LensMapPoint(const c_Lens* model, double* x, double* y) {
  const double r = std::sqrt(*x * *x + *y * *y);
  // One factor scales both coordinates, so a point only moves along its ray from the centre.
  const double f = (1 - LensWeight(model, r) * model->k) * model->N;
  *x *= f;
  *y *= f;
}

void LensSourcePos(const c_Lens* model, int x, int y, int width, int height, double* sx, double* sy) {
  const double cx = width * 0.5, cy = height * 0.5;
  // Both axes are divided by half the longer side, which keeps the correction circular in pixels.
  // In a 200 by 100 picture with amount 50 and curve 0, pixel (150, 50) has radius 0.5, is scaled
  // by 0.975 / 0.95 and reads from x of about 151.3.
  const double radius = std::max(cx, cy);
  double px = (x - cx) / radius, py = (y - cy) / radius;
  LensMapPoint(model, &px, &py);
  *sx = px * radius + cx;
  *sy = py * radius + cy;
}

namespace {

// The integer corner of one axis and its fraction. A position outside the
// picture takes the edge pixel itself: before the first pixel the fraction
// is dropped, past the last both corners are the last pixel.
void Axis(double v, int size, int* i0, int* i1, int* f) {
  *f = 0;
  *i0 = 0;
  // Position 3.25 in a row of 10 gives corners 3 and 4 and fraction 64. NaN and infinities keep
  // corner 0 and fraction 0. A huge finite position is compared with the size as a double, so it
  // is never converted to an int it would not fit.
  if (std::isfinite(v) && v >= 0) {
    const double fl = std::floor(v);
    *f = std::min(255, static_cast<int>((v - fl) * 256));
    *i0 = fl >= size - 1 ? size - 1 : static_cast<int>(fl);
  }
  *i0 = std::max(0, *i0);
  *i1 = std::min(*i0 + 1, std::max(0, size - 1));
}

// Reads one channel set of a tap from a window of rows held in memory.
struct Window {
  const uint8_t* pixels;
  // left and top are the picture position of the first stored pixel. At does not check bounds: x
  // and y must lie inside the rows that were loaded.
  int left, top, width, bpp;
  const uint8_t* At(int x, int y) const {
    return pixels + (static_cast<size_t>(y - top) * width + (x - left)) * bpp;
  }
};

// The first digit of a corner steps along x and the second along y, so p10 is the right neighbour
// and p01 the one below. Bytes of out past channels are not touched.
void Interpolate(const uint8_t* p00, const uint8_t* p10, const uint8_t* p01, const uint8_t* p11, int fx, int fy,
                 int channels, uint8_t* out) {
  for (int c = 0; c < channels; ++c)
    out[c] = static_cast<uint8_t>(LensLerp(p00[c], p10[c], p01[c], p11[c], fx, fy));
}

// The rows an interpolation reads, in memory, as long as the window of a
// chunk stays this small; a larger one (a steep curve over a tall picture)
// reads each tap's pixels on its own.
constexpr int64_t kWindowPixelsMax = 1 << 20;
constexpr int kBandRows = 16;
// Small chunks keep the source area that their taps span small, so it usually fits the window
// limit.
constexpr int kChunkColumns = 128;

// One plane (and its alpha) being corrected into work images.
struct ApplyPass {
  c_Vms* image;
  c_Vms* alpha;
  int bpp;
  int width, height;
  // Filled once per chunk by Run and used for both the image and the alpha, which keeps the two
  // aligned.
  std::vector<LensTap> taps;
  std::vector<uint8_t> window, windowAlpha, row;

  // The chunk's pixels (bpp bytes each) of source at the taps into out,
  // rows band rows of n columns, outStride bytes from row to row. The
  // colour channels are interpolated; the fourth byte is left as it is.
  void Fill(c_Vms* source, int bpp, int n, int rows, std::vector<uint8_t>& win, uint8_t* out, size_t outStride) {
    // The parameter bpp hides the member of that name: the alpha pass hands in 1 even when the
    // image has 4.
    const int channels = bpp == 4 ? 3 : 1;
    int minX = width, maxX = 0, minY = height, maxY = 0;
    for (const LensTap& t : taps) {
      minX = std::min(minX, t.x0);
      maxX = std::max(maxX, t.x1);
      minY = std::min(minY, t.y0);
      maxY = std::max(maxY, t.y1);
    }
    const int ww = maxX - minX + 1, wh = maxY - minY + 1;
    // The product is taken in 64 bits because the spanned area of a large picture can exceed an
    // int.
    const bool inMemory = static_cast<int64_t>(ww) * wh <= kWindowPixelsMax;
    if (inMemory) {
      win.resize(static_cast<size_t>(ww) * wh * bpp);
      for (int y = minY; y <= maxY; ++y)
        g_Vms.VmsReadRow(source, y, minX, maxX, &win[static_cast<size_t>(y - minY) * ww * bpp]);
    }
    const Window w = {win.data(), minX, minY, ww, bpp};
    uint8_t quad[2][2][4] = {};
    for (int r = 0; r < rows; ++r)
      for (int j = 0; j < n; ++j) {
        const LensTap& t = taps[static_cast<size_t>(r) * n + j];
        uint8_t* dst = out + r * outStride + static_cast<size_t>(j) * bpp;
        if (inMemory) {
          Interpolate(w.At(t.x0, t.y0), w.At(t.x1, t.y0), w.At(t.x0, t.y1), w.At(t.x1, t.y1), t.fx, t.fy, channels,
                      dst);
          continue;
        }
        // At the right edge x1 equals x0, so the read delivers a single pixel and it serves as
        // both corners.
        for (int q = 0; q < 2; ++q) {
          uint8_t pair[8] = {};
          g_Vms.VmsReadRow(source, q ? t.y1 : t.y0, t.x0, t.x1, pair);
          std::copy_n(pair, bpp, quad[q][0]);
          std::copy_n(t.x1 > t.x0 ? pair + bpp : pair, bpp, quad[q][1]);
        }
        Interpolate(quad[0][0], quad[0][1], quad[1][0], quad[1][1], t.fx, t.fy, channels, dst);
      }
  }

  int Run(const c_Lens* model, c_Vms* work, c_Vms* workAlpha) {
    const size_t stride = static_cast<size_t>(width) * bpp;
    std::vector<uint8_t> band(stride * kBandRows, 0), bandAlpha(alpha ? static_cast<size_t>(width) * kBandRows : 0);
    for (int y0 = 0; y0 < height; y0 += kBandRows) {
      const int rows = std::min(kBandRows, height - y0);
      for (int x0 = 0; x0 < width; x0 += kChunkColumns) {
        const int n = std::min(kChunkColumns, width - x0);
        taps.resize(static_cast<size_t>(rows) * n);
        for (int r = 0; r < rows; ++r)
          for (int j = 0; j < n; ++j) {
            double sx, sy;
            LensSourcePos(model, x0 + j, y0 + r, width, height, &sx, &sy);
            taps[static_cast<size_t>(r) * n + j] = LensTapOf(sx, sy, width, height);
          }
        // The fourth byte stays 0, as in a new work image.
        Fill(image, bpp, n, rows, window, &band[static_cast<size_t>(x0) * bpp], stride);
        if (alpha) Fill(alpha, 1, n, rows, windowAlpha, &bandAlpha[static_cast<size_t>(x0)], width);
      }
      for (int r = 0; r < rows; ++r) {
        // Rows go to the work image, never to the source, because later bands may still have to
        // read source rows in this range.
        g_Vms.VmsWriteRow(work, y0 + r, 0, width - 1, &band[r * stride]);
        if (alpha) g_Vms.VmsWriteRow(workAlpha, y0 + r, 0, width - 1, &bandAlpha[static_cast<size_t>(r) * width]);
      }
      StatusMsg(kStatusToFrame, kStatusWorking, static_cast<intptr_t>(int64_t(y0) * 100 / height));
    }
    StatusMsg(kStatusToFrame, kStatusDone, 0);
    return 1;
  }
};

// The interior of a work image back into its plane.
void CopyInterior(c_Vms* work, c_Vms* plane) {
  const int w = plane->width, h = plane->height;
  // The outermost pixel on each side keeps its old value, so a picture of at most 2 pixels either
  // way has nothing to copy.
  if (w <= 2 || h <= 2) return;
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int y = 1; y <= h - 2; ++y) {
    g_Vms.VmsReadRow(work, y, 1, w - 2, row.data());
    g_Vms.VmsWriteRow(plane, y, 1, w - 2, row.data());
  }
}

// The layer alpha that an Apply corrects with the plane: only beside a
// colour plane, and only of the same size.
c_Vms* AlphaOf(CanvData* canvas, int planeIndex) {
  if (PlaneNumberOf(planeIndex) != kPlaneColor) return nullptr;
  const PlaneData* plane = CanvPlane(canvas, planeIndex);
  c_Vms* alpha = CanvPlane(canvas, planeIndex + 1)->image;
  // Callers must have checked the plane with PlaneImage first, since its image is read here
  // without a test. The size has to match because the alpha is sampled with the image's taps.
  if (!alpha || alpha->bits != 8 || alpha->width != plane->image->width || alpha->height != plane->image->height)
    return nullptr;
  return alpha;
}

c_Vms* PlaneImage(CanvData* canvas, int planeIndex) {
  if (!canvas || !PlaneIndexValid(planeIndex)) return nullptr;
  c_Vms* image = CanvPlane(canvas, planeIndex)->image;
  if (!image || (image->bits != 8 && image->bits != 32)) return nullptr;
  return image;
}

}  // namespace

LensTap LensTapOf(double sx, double sy, int width, int height) {
  LensTap t;
  Axis(sx, width, &t.x0, &t.x1, &t.fx);
  Axis(sy, height, &t.y0, &t.y1, &t.fy);
  return t;
}

int LensApply(c_Lens* model, CanvData* canvas, const LensParams* params) {
  c_Vms* image = canvas ? PlaneImage(canvas, canvas->curPlane) : nullptr;
  if (!model || !image) return 0;
  LensSetParams(model, params ? *params : kLensDefaults);
  ApplyPass pass;
  pass.image = image;
  pass.alpha = AlphaOf(canvas, canvas->curPlane);
  pass.bpp = image->bits / 8;
  pass.width = image->width;
  pass.height = image->height;
  // Both work images are made before any pixel changes, so a failed allocation leaves the plane as
  // it was. Undo is the caller's task: LensApplyCommand saves it before calling.
  c_Vms* work = g_Vms.VmsCreate(pass.width, pass.height, image->bits == 8 ? 8 : 24, 0, 1);
  if (!work) return 0;
  c_Vms* workAlpha = nullptr;
  if (pass.alpha) {
    workAlpha = g_Vms.VmsCreate(pass.width, pass.height, 8, 0, 1);
    if (!workAlpha) {
      g_Vms.VmsFree(&work);
      return 0;
    }
  }
  pass.Run(model, work, workAlpha);
  CopyInterior(work, image);
  if (workAlpha) CopyInterior(workAlpha, pass.alpha);
  g_Vms.VmsFree(&work);
  g_Vms.VmsFree(&workAlpha);
  return 1;
}

namespace {

// Nearest sampling of n points over 0..size - 1: i * (size - 1) / (n - 1).
std::vector<int> NearestColumns(int size, int n) {
  // First and last pixel are both hit: 100 pixels sampled at 34 points give 0, 3, 6 and so on up
  // to 99. A single point takes pixel 0.
  std::vector<int> out(static_cast<size_t>(n), 0);
  if (n > 1)
    for (int i = 0; i < n; ++i)
      out[static_cast<size_t>(i)] =
          static_cast<int>(std::min<int64_t>(int64_t(i) * (size - 1) / (n - 1), size - 1));
  return out;
}

// The pixels of row y at the columns, bpp bytes each.
void ReadSampled(c_Vms* image, int y, const std::vector<int>& columns, std::vector<uint8_t>& full, uint8_t* out) {
  const int n = static_cast<int>(columns.size());
  // If the direct column read reports failure, the whole row is read into full and the columns are
  // picked from it.
  if (g_Vms.VmsReadColumns(image, y, columns.data(), n, out)) return;
  const int bpp = image->bits / 8;
  full.resize(static_cast<size_t>(image->width) * bpp);
  g_Vms.VmsReadRow(image, y, 0, image->width - 1, full.data());
  for (int i = 0; i < n; ++i)
    std::copy_n(&full[static_cast<size_t>(columns[static_cast<size_t>(i)]) * bpp], bpp, out + static_cast<size_t>(i) * bpp);
}

}  // namespace

void LensBuildPreview(CanvData* canvas, int planeIndex, int boxWidth, int boxHeight, c_Vms** preview,
                      c_Vms** source) {
  g_Vms.VmsFree(preview);
  g_Vms.VmsFree(source);
  c_Vms* image = PlaneImage(canvas, planeIndex);
  if (!image) return;
  const int W = image->width, H = image->height;
  int w = 1, h = 1;
  g_Dib.FitSize(W, H, std::max(1, boxWidth), std::max(1, boxHeight), &w, &h, 0);
  // The preview is never larger than the plane, so small pictures are not enlarged.
  w = std::clamp(w, 1, W);
  h = std::clamp(h, 1, H);
  *preview = g_Vms.VmsCreate(w, h, 24, 255, 1);
  *source = g_Vms.VmsCreate(w, h, 24, 255, 1);
  if (!*preview || !*source) {
    g_Vms.VmsFree(preview);
    g_Vms.VmsFree(source);
    return;
  }
  c_Vms* alpha = AlphaOf(canvas, planeIndex);
  const std::vector<int> columns = NearestColumns(W, w), rows = NearestColumns(H, h);
  const int bpp = image->bits / 8;
  std::vector<uint8_t> sampled(static_cast<size_t>(w) * bpp), a(static_cast<size_t>(w)), full, out(static_cast<size_t>(w) * 4);
  for (int i = 0; i < h; ++i) {
    const int y = rows[static_cast<size_t>(i)];
    ReadSampled(image, y, columns, full, sampled.data());
    if (alpha) ReadSampled(alpha, y, columns, full, a.data());
    for (int j = 0; j < w; ++j) {
      uint8_t* px = &out[static_cast<size_t>(j) * 4];
      // An 8-bit plane repeats its one byte in all three channels and shows as grey.
      for (int c = 0; c < 3; ++c) px[c] = sampled[static_cast<size_t>(j) * bpp + (bpp == 4 ? c : 0)];
      px[3] = 0;
      if (alpha) {
        const int av = a[static_cast<size_t>(j)];
        // Laid over white: colour 100 at alpha 128 becomes about 50 + 127 = 177. The alpha is
        // thereby baked into the preview source, and the render needs no alpha of its own.
        for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(std::min(255, MulTable[px[c]][av] + (255 - av)));
      }
    }
    // Both start out equal, but only preview is replaced later; source stays uncorrected so that
    // successive renders do not add up.
    g_Vms.VmsWriteRow(*preview, i, 0, w - 1, out.data());
    g_Vms.VmsWriteRow(*source, i, 0, w - 1, out.data());
  }
}

c_Vms* LensPreviewRender(const LensParams& params, c_Vms* source) {
  if (!source || source->bits != 32) return nullptr;
  // The model is local, so the worker thread shares no lens state with the dialog. Radii are
  // relative to the picture's size, so the reduced image bends just as the full plane does. The
  // caller owns the returned image.
  c_Lens model;
  LensInit(&model);
  LensSetParams(&model, params);
  const int w = source->width, h = source->height;
  c_Vms* target = g_Vms.VmsCreate(w, h, 24, 255, 1);
  if (!target) return nullptr;
  const size_t stride = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> pixels(stride * h), row(stride, 0);
  for (int y = 0; y < h; ++y) g_Vms.VmsReadRow(source, y, 0, w - 1, &pixels[y * stride]);
  const Window win = {pixels.data(), 0, 0, w, 4};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double sx, sy;
      LensSourcePos(&model, x, y, w, h, &sx, &sy);
      const LensTap t = LensTapOf(sx, sy, w, h);
      Interpolate(win.At(t.x0, t.y0), win.At(t.x1, t.y0), win.At(t.x0, t.y1), win.At(t.x1, t.y1), t.fx, t.fy, 3,
                  &row[static_cast<size_t>(x) * 4]);
    }
    g_Vms.VmsWriteRow(target, y, 0, w - 1, row.data());
  }
  return target;
}

void LensGridPoints(const c_Lens* model, int width, int height, LensGrid* grid) {
  // The grid is a square of 150 pixels centred in the box. Its half side of 75 is radius 1, so the
  // middles of its sides stay put.
  const int ox = (width - 150) / 2, oy = (height - 150) / 2;
  for (int v = 0; v < kLensGridPoints; ++v)
    for (int u = 0; u < kLensGridPoints; ++u) {
      double x = (u * 10 - 75) / 75.0, y = (v * 10 - 75) / 75.0;
      LensMapPoint(model, &x, &y);
      // Settings are clamped, so the points stay near the square.
      grid->x[v][u] = ox + static_cast<int>(std::clamp(75 * (x + 1), -1e6, 1e6));
      grid->y[v][u] = oy + static_cast<int>(std::clamp(75 * (y + 1), -1e6, 1e6));
    }
}

// Inverse of LensKnobX apart from integer truncation: on a track 209 wide, x 104 gives 10000 / 200
// = 50, and value 50 puts the knob back at 104. Positions beyond either end are clamped, and a
// track of 9 pixels or less gives 0 instead of dividing by zero.
int LensSliderValue(int x, int trackWidth) {
  if (trackWidth - 9 <= 0) return 0;
  return std::clamp((x * 100 - 400) / (trackWidth - 9), 0, kLensParamMax);
}

int LensKnobX(int value, int trackWidth) { return (trackWidth - 9) * value / 100 + 4; }
