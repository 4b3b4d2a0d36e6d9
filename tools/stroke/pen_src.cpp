// The source dispatcher and the sources that need no capture of the layer.
#include "tools/stroke/pen_src.h"

#include <algorithm>
#include <cstring>

#include "core/dib/dib_rec.h"
#include "core/doc/layer_io.h"
#include "core/vms/vms.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/base/color_models.h"
#include "tools/select/sel_mask.h"
#include "tools/stroke/pen_blend.h"
#include "tools/stroke/paint_rand.h"
#include "tools/stroke/row_scratch.h"
#include "tools/tone/tone.h"

namespace {

PaintState& Paint() { return g_AppState.paint; }

// The pixels of the span x0..x1; none when it is empty.
int Count(int x0, int x1) { return x1 >= x0 ? x1 - x0 + 1 : 0; }

// x modulo m in 0..m-1, also for negative x (a dab over the left edge).
int Wrap(int x, int m) { return ((x % m) + m) % m; }

void SolidColour(uint8_t* colourRow, int n, int b, int g, int r) {
  for (int i = 0; i < n; ++i) {
    colourRow[i * 4] = static_cast<uint8_t>(b);
    colourRow[i * 4 + 1] = static_cast<uint8_t>(g);
    colourRow[i * 4 + 2] = static_cast<uint8_t>(r);
    colourRow[i * 4 + 3] = 0;
  }
}

// Runs of row `row` of an image from column `col`, wrapping to column 0
// after the last, until n entries of `bytes` bytes each are filled. Entries
// the image cannot give keep what they held.
void TiledRuns(c_Vms* image, int row, int col, int n, int bytes, uint8_t* out) {
  const int w = image->width;
  for (int i = 0; i < n;) {
    const int run = std::min(n - i, w - col);
    g_Vms.VmsReadRow(image, row, col, col + run - 1, out + static_cast<size_t>(i) * bytes);
    i += run;
    col = 0;
  }
}

bool CurrentIsColourPlane(const CanvData* canvas) {
  return PlaneIndexValid(canvas->curPlane) && PlaneNumberOf(canvas->curPlane) == kPlaneColor;
}

}  // namespace

int PenSrcColour(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0, int x1,
                 int boxLeft, int boxTop, int boxRight, int boxBottom, int* kind) {
  if (Paint().patternImage)
    return PenSrcPattern(canvas, colourRow, alphaRow, maskRow, y, x0, x1, boxLeft, boxTop, boxRight, boxBottom, kind);
  const CurColorRec& c = Paint().CurColor;
  const int n = Count(x0, x1);
  SolidColour(colourRow, n, color_detail::Clamp255(c.b), color_detail::Clamp255(c.g), color_detail::Clamp255(c.r));
  std::memset(maskRow, 0, static_cast<size_t>(n));
  *kind = kSrcPaint;
  return 1;
}

int PenSrcPattern(CanvData*, uint8_t* colourRow, uint8_t*, uint8_t* maskRow, int y, int x0, int x1, int,
                  int boxTop, int, int, int* kind) {
  const PaintState& p = Paint();
  c_Vms* pattern = p.patternImage;
  if (!pattern || pattern->bits != 32) return 0;
  const int n = Count(x0, x1);
  const bool stamp = p.patternMode == 1;
  // Stamped, the pattern's top-left sits on the dab's; else it tiles the
  // canvas from the origin.
  const int row = Wrap(stamp ? y - boxTop : y, pattern->height);
  const int col = stamp ? 0 : Wrap(x0, pattern->width);
  SolidColour(colourRow, n, 255, 255, 255);
  TiledRuns(pattern, row, col, n, 4, colourRow);
  std::memset(maskRow, 255, static_cast<size_t>(n));
  c_Vms* alpha = p.patternAlpha;
  if (alpha && alpha->bits == 8 && row < alpha->height) TiledRuns(alpha, row, col % alpha->width, n, 1, maskRow);
  // An opaque pattern pixel paints fully, a transparent one not at all.
  for (int i = 0; i < n; ++i) maskRow[i] = static_cast<uint8_t>(255 - maskRow[i]);
  *kind = kSrcPaint;
  return 1;
}

int PenSrcTexture(CanvData*, uint8_t* colourRow, uint8_t*, uint8_t* maskRow, int y, int x0, int x1, int, int, int,
                  int, int* kind) {
  const DibRec* tex = g_PenWork.texture;
  if (!tex || (tex->bitsPerPixel != 8 && tex->bitsPerPixel != 32)) return 0;
  const int n = Count(x0, x1);
  const uint8_t* row = DibRecRow(tex, Wrap(y, tex->height));
  for (int i = 0, col = Wrap(x0, tex->width); i < n; ++i, col = (col + 1) % tex->width) {
    uint8_t* out = colourRow + static_cast<size_t>(i) * 4;
    if (tex->bitsPerPixel == 8) {
      // An 8-bit texture is grey through its palette.
      const uint8_t* entry = tex->block + 40 + row[col] * 4;
      out[0] = entry[0];
      out[1] = entry[1];
      out[2] = entry[2];
    } else {
      std::memcpy(out, row + col * 4, 3);
    }
    out[3] = 0;
  }
  std::memset(maskRow, 0, static_cast<size_t>(n));
  *kind = kSrcPaint;
  return 1;
}

int PenSrcEraser(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0, int x1,
                 int, int, int, int, int* kind) {
  const int n = Count(x0, x1);
  SolidColour(colourRow, n, 255, 255, 255);
  g_LayerIo.PlaneReadRow(canvas, y, x0, x1, colourRow);
  std::memset(alphaRow, 0, static_cast<size_t>(n));
  std::memset(maskRow, 0, static_cast<size_t>(n));
  *kind = kSrcAlphaMove;
  return 1;
}

int PenSrcNoise(CanvData* canvas, uint8_t* colourRow, uint8_t*, uint8_t* maskRow, int y, int x0, int x1, int, int,
                int, int, int* kind) {
  const int n = Count(x0, x1);
  SolidColour(colourRow, n, 255, 255, 255);
  g_LayerIo.PlaneReadRow(canvas, y, x0, x1, colourRow);
  for (int i = 0; i < n; ++i) {
    uint8_t* px = colourRow + static_cast<size_t>(i) * 4;
    for (int c = 2; c >= 0; --c) px[c] = static_cast<uint8_t>(color_detail::Clamp255(px[c] + PaintRand() % 33 - 16));  // red first
  }
  std::memset(maskRow, 0, static_cast<size_t>(n));
  *kind = kSrcPaint;
  return 1;
}

int PenSrcClone(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0, int x1,
                int, int, int, int, int* kind) {
  const int n = Count(x0, x1);
  const int ox = PenCloneSrcX, oy = PenCloneSrcY;
  const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
  const int left = plane->x, top = plane->y, right = left + plane->width - 1, bottom = top + plane->height - 1;
  // The copied row, its columns clamped into the plane.
  const int sy = std::clamp(y + oy, top, bottom);
  const int sx0 = std::clamp(x0 + ox, left, right), sx1 = std::clamp(x1 + ox, left, right);
  RowScratch<4096> source(static_cast<size_t>(sx1 - sx0 + 1) * 4);
  g_LayerIo.PlaneReadRow(canvas, sy, sx0, sx1, source.data());
  for (int i = 0; i < n; ++i) {
    const int sx = std::clamp(x0 + i + ox, left, right);
    std::memcpy(colourRow + static_cast<size_t>(i) * 4, &source[static_cast<size_t>(sx - sx0) * 4], 4);
  }
  // The layer alpha at the unclamped point lets the copy through: nothing
  // is copied from outside the layer, nor onto planes other than the colour.
  std::memset(maskRow, 255, static_cast<size_t>(n));
  if (CurrentIsColourPlane(canvas) && y + oy >= top && y + oy <= bottom) {
    RowScratch<1024> alpha(static_cast<size_t>(n));
    std::memset(alpha.data(), 0, static_cast<size_t>(n));
    g_LayerIo.LayerReadPlaneRow(canvas, y + oy, x0 + ox, x1 + ox, alpha.data(), kPlaneAlpha);
    for (int i = 0; i < n; ++i) {
      const int x = x0 + i + ox;
      if (x >= left && x <= right) maskRow[i] = static_cast<uint8_t>(255 - alpha[i]);
    }
  }
  std::memset(alphaRow, 255, static_cast<size_t>(n));
  *kind = kSrcKeepAlpha;
  return 1;
}

int PenSrcRainbow(CanvData*, uint8_t* colourRow, uint8_t*, uint8_t* maskRow, int y, int x0, int x1, int boxLeft,
                  int boxTop, int boxRight, int boxBottom, int* kind) {
  const int n = Count(x0, x1);
  int r, g, b;
  HsvToRgb(((Paint().dabCounter % 256) + 256) % 256, 255, 255, &r, &g, &b, 1);
  SolidColour(colourRow, n, b, g, r);
  // The gradation shapes shape each dab; with none on it paints fully.
  ToneMaskRow(y, x0, x1, boxLeft, boxTop, boxRight, boxBottom, maskRow, 1);
  for (int i = 0; i < n; ++i) maskRow[i] = static_cast<uint8_t>(255 - maskRow[i]);
  *kind = kSrcPaint;
  return 1;
}

PenSrcFn PenSrcOf(int penKind) {
  switch (penKind) {
    case kPenColour: return PenSrcColour;
    case kPenBlur: return PenSrcBlur;
    case kPenSmudge: return PenSrcSmudge;
    case kPenStir: return PenSrcStir;
    case kPenAverage: return PenSrcAverage;
    case kPenTexture:
    case kPenLayer:
    case kPenClipboard: return PenSrcTexture;
    case kPenEraser: return PenSrcEraser;
    case kPenNoise: return PenSrcNoise;
    case kPenRotR: return PenSrcRotR;
    case kPenRotL: return PenSrcRotL;
    case kPenClone: return PenSrcClone;
    case kPenRainbow: return PenSrcRainbow;
    default: return nullptr;
  }
}

int PenSrcRow(CanvData* canvas, uint8_t* colourRow, uint8_t* alphaRow, uint8_t* maskRow, int y, int x0, int x1,
              int boxLeft, int boxTop, int boxRight, int boxBottom, int* kind) {
  if (!canvas || x1 < x0 || !PlaneIndexValid(canvas->curPlane) || !CanvPlane(canvas, canvas->curPlane)->image)
    return 0;
  if (x0 > canvas->width - 1 || y > canvas->height - 1 || y < 0 || x1 < 0) return 0;
  PenSrcFn source = PenSrcOf(Paint().PenKind);
  if (!source || !source(canvas, colourRow, alphaRow, maskRow, y, x0, x1, boxLeft, boxTop, boxRight, boxBottom, kind))
    return 0;
  PenAddProtect(canvas, y, x0, x1, maskRow);
  // Only a fill keeps to the selection; a freehand stroke crosses it.
  if (g_AppState.fillMode) {
    const size_t n = static_cast<size_t>(Count(x0, x1));
    RowScratch<1024> extra(n);
    SelMaskReadRow(canvas, y, x0, x1, extra.data());
    for (size_t i = 0; i < n; ++i) maskRow[i] |= extra[i];
  }
  return 1;
}
