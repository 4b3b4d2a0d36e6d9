/*
 * Renders single canvas rows into bitmap records kept between calls, one for colour and one for
 * alpha, and turns pixels blended over white back into their own colour.
 */
#include "io/plugin/plug_row_render.h"

#include <algorithm>

#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/doc/view_render.h"

namespace {
// A one-row record of the width and depth, kept while it fits.
bool Fit(DibRec** rec, int width, int bits) {
  // Only the width is compared, so a record must be asked for with the same depth each time.
  if (*rec && (*rec)->width == width) return true;
  DibRecRelease(rec);
  *rec = DibRecMake(width, 1, bits);
  return *rec != nullptr;
}
}  // namespace

void PlugTakeOutWhite(uint8_t* pixels, int pixelBytes, const uint8_t* alpha, int count) {
  for (int i = 0; i < count; ++i, pixels += pixelBytes) {
    const int a = alpha[i];
    // Zero must not reach the division below.
    if (a == 0 || a == 255) continue;
    for (int c = 0; c < 3; ++c) {
      // With a = 128, a shown 177 gives v = 50, and (50 * 255 + 64) / 128 restores 100; a / 2
      // rounds to nearest.
      const int v = pixels[c] - (255 - a);
      pixels[c] = static_cast<uint8_t>(v <= 0 ? 0 : std::min(255, (v * 255 + a / 2) / a));
    }
  }
}

PlugRowRender::~PlugRowRender() {
  DibRecRelease(&m_rec);
  DibRecRelease(&m_alphaRec);
}

const uint8_t* PlugRowRender::Row(CanvData* canvas, int y, int x0, int x1) {
  const int width = x1 - x0 + 1;
  if (width < 1 || !Fit(&m_rec, width, 32)) return nullptr;
  if (!CanvRenderInto(canvas, x0, y, m_rec, 0, 0)) return nullptr;
  return DibRecRow(m_rec, 0);
}

const uint8_t* PlugRowRender::AlphaRow(CanvData* canvas, int y, int x0, int x1) {
  const int width = x1 - x0 + 1;
  if (width < 1 || !Fit(&m_alphaRec, width, 8)) return nullptr;
  if (!CanvCompositeAlphaInto(canvas, x0, y, m_alphaRec)) return nullptr;
  return DibRecRow(m_alphaRec, 0);
}
