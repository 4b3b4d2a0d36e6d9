/*
 * Draws a rectangle of the canvas into 32-bit pixels, in the view that the current plane's
 * dispKind selects. Composite views go to the compositor; the others end in
 * RenderCurrentLayerInto, which fills the background, then combines the current layer's colour,
 * alpha and plane values row by row. CanvRenderInto writes to a record the caller supplies, while
 * CanvRender and the functions below it return a new one. Weighting goes through MulTable, which
 * must be filled beforehand. Rectangles include both end coordinates.
 */
#include "core/doc/view_render.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/doc/layer_io.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"

namespace {

// How the pixels of the current layer become the view.
enum class Look { Layer, Red, Tint, Grey };

// The current layer's plane values for the plane views; the tint and grey
// views show plane 2 inverted. Only the 8-bit planes have values.
void ReadValues(CanvData* canvas, int y, int a, int b, int plane, bool invertFirstMask, uint8_t* values) {
  // Both ends count, so the caller's buffer must hold b - a + 1 bytes.
  const size_t count = static_cast<size_t>(b - a + 1);
  // A plane without 8-bit values reads as 0, which gives black in the grey view and leaves the
  // colours unchanged in the tint view.
  if (plane < kPlaneAlpha || plane >= kPlanesPerLayer) {
    std::memset(values, 0, count);
    return;
  }
  g_LayerIo.LayerReadPlaneRow(canvas, y, a, b, values, plane);
  // A stored 0 becomes 255. The tint view then weights by 255 - 255 = 0, so the colour goes black
  // where this mask is 0, whereas in other planes it goes black where the value is 255.
  if (invertFirstMask && plane == kPlaneFirstMask)
    for (size_t k = 0; k < count; ++k) values[k] = static_cast<uint8_t>(255 - values[k]);
}

// The current layer over a background of `ground` (all four bytes), row by
// row; only the layer's rows get the overlays.
// Into an existing 32-bit record whose top-left pixel is (x0, y0).
void RenderCurrentLayerInto(CanvData* canvas, int x0, int y0, DibRec* out, Look look, int ground, int plane,
                            int overlays) {
  // The far edges are computed in 64 bits and capped, since x0 plus the width may pass the int
  // range.
  const int x1 = static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(x0) + out->width - 1));
  const int y1 = static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(y0) + out->height - 1));
  const size_t rowBytes = 4 * static_cast<size_t>(out->width);
  // The background is laid down before the early returns, so an invalid current plane or a layer
  // without a colour image still yields a defined picture. It also sets the fourth byte, which the
  // pixel loop below never writes.
  for (int r = 0; r < out->height; ++r) std::memset(DibRecRow(out, r), ground, rowBytes);
  if (!PlaneIndexValid(canvas->curPlane)) return;
  const int layer = PlaneLayerOf(canvas->curPlane);
  const PlaneData& colour = canvas->planes[layer][kPlaneColor];
  if (!colour.image) return;

  const LayerBox box = CanvLayerBox(canvas, layer);
  // The layer's box is cut to the record. Without common rows top exceeds bottom and the loop does
  // not run; without common columns a exceeds b and the buffers stay empty.
  const int top = static_cast<int>(std::max<int64_t>(y0, box.y));
  const int bottom = static_cast<int>(std::min<int64_t>(y1, static_cast<int64_t>(box.y) + box.height - 1));
  const int a = static_cast<int>(std::max<int64_t>(x0, box.x));
  const int b = static_cast<int>(std::min<int64_t>(x1, box.Right()));
  const bool withOverlays = overlays && CanvHasOverlays(canvas);
  const int count = b - a + 1;
  std::vector<uint8_t> layerRow(a <= b ? 4 * static_cast<size_t>(count) : 0);
  std::vector<uint8_t> alphaRow(a <= b ? count : 0);
  std::vector<uint8_t> values(look != Look::Layer && a <= b ? count : 0);
  // The product is symmetric, so the ground's row can be indexed by the weight 255 - alpha.
  const uint8_t* groundRow = MulTable[ground];

  for (int y = top; y <= bottom; ++y) {
    uint8_t* row = DibRecRow(out, y - y0);
    if (a <= b) {
      uint8_t* p = row + 4 * static_cast<size_t>(a - x0);
      g_Vms.VmsReadRow(colour.image, y - box.y, a - box.x, b - box.x, layerRow.data());
      // The buffer is reused between rows; clearing it makes any entry the next call leaves
      // unwritten count as transparent instead of keeping the previous row's alpha.
      std::memset(alphaRow.data(), 0, alphaRow.size());
      g_LayerIo.LayerGetAlphaRow(canvas, y, a, b, alphaRow.data(), PlaneIndexOf(layer, kPlaneColor));
      if (look != Look::Layer) ReadValues(canvas, y, a, b, plane, look != Look::Red, values.data());
      const uint8_t* l = layerRow.data();
      for (int k = 0; k < count; ++k, p += 4, l += 4) {
        // Row of products with this pixel's alpha, so keep[v] is v weighted by it.
        const uint8_t* keep = MulTable[alphaRow[k]];
        switch (look) {
          case Look::Layer:
            // With ground 255, alpha 128 and a channel of 100, keep gives 50 and the ground 127,
            // together 177.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(keep[l[c]] + groundRow[255 - alphaRow[k]]);
            break;
          case Look::Red:
            p[0] = keep[l[0]];
            p[1] = keep[l[1]];
            // The plane value replaces red outright, without alpha weighting, so it shows even
            // where the layer is transparent.
            p[2] = values[k];
            break;
          case Look::Tint: {
            // The higher the value, the darker the pixel: a value of 64 gives weight 191, which
            // turns an alpha-weighted channel of 200 into 150.
            const uint8_t* tint = MulTable[255 - values[k]];
            for (int c = 0; c < 3; ++c) p[c] = tint[keep[l[c]]];
            break;
          }
          case Look::Grey:
            // Neither colour nor alpha enters here; the value alone is the pixel.
            p[0] = p[1] = p[2] = values[k];
            break;
        }
      }
    }
    // Outside the a <= b block because overlays span the record's full width, also on rows where
    // the layer has no columns in view. It follows the pixel loop, which would otherwise paint
    // over them.
    if (withOverlays) CanvOverlayRow(canvas, y, x0, x1, row);
  }
}

DibRec* RenderCurrentLayer(CanvData* canvas, int x0, int y0, int x1, int y1, Look look, int ground, int plane,
                           int overlays) {
  DibRec* out = DibRecForRect(x0, y0, x1, y1, 32);
  // When no record could be made, null goes back to the caller and nothing is drawn.
  if (out) RenderCurrentLayerInto(canvas, x0, y0, out, look, ground, plane, overlays);
  return out;
}

}  // namespace

int CanvRenderInto(CanvData* canvas, int x0, int y0, DibRec* out, int overlays, int rawBase) {
  // RenderCurrentLayerInto writes four bytes per pixel without checking the record, so the depth
  // and block are tested here. A refusal returns 0 and leaves the record untouched.
  if (!out || !out->block || out->bitsPerPixel != 32 || !PlaneIndexValid(canvas->curPlane)) return 0;
  const int plane = PlaneNumberOf(canvas->curPlane);
  switch (CanvPlane(canvas, canvas->curPlane)->dispKind) {
    case kDispComposite:
    case kDispComposite2:
      return CanvCompositeInto(canvas, x0, y0, out, rawBase, overlays);
    case kDispLayer:
      // The plain layer lies on white, 255, and the plane views on black, 0. These grounds must
      // match those CanvRender uses, or the two entry points would show different pictures. The
      // plane number 0 is a filler, as this look reads no plane values.
      RenderCurrentLayerInto(canvas, x0, y0, out, Look::Layer, 255, 0, overlays);
      return 1;
    case kDispPlaneRed:
      RenderCurrentLayerInto(canvas, x0, y0, out, Look::Red, 0, plane, overlays);
      return 1;
    case kDispPlaneTint:
      RenderCurrentLayerInto(canvas, x0, y0, out, Look::Tint, 0, plane, overlays);
      return 1;
    case kDispPlaneGrey:
      RenderCurrentLayerInto(canvas, x0, y0, out, Look::Grey, 0, plane, overlays);
      return 1;
    default:
      return 0;
  }
}

DibRec* CanvRender(CanvData* canvas, int x0, int y0, int x1, int y1, int overlays, int rawBase) {
  // Must precede the CanvPlane lookup, which uses the same index.
  if (!PlaneIndexValid(canvas->curPlane)) return nullptr;
  const int plane = PlaneNumberOf(canvas->curPlane);
  switch (CanvPlane(canvas, canvas->curPlane)->dispKind) {
    case kDispComposite:
    case kDispComposite2:
      return CanvComposite(canvas, x0, y0, x1, y1, rawBase, overlays);
    case kDispLayer:
      return CanvRenderLayer(canvas, x0, y0, x1, y1, overlays, 255);
    case kDispPlaneRed:
      return CanvRenderPlaneRed(canvas, x0, y0, x1, y1, plane, overlays);
    case kDispPlaneTint:
      return CanvRenderPlaneTint(canvas, x0, y0, x1, y1, plane, overlays);
    case kDispPlaneGrey:
      return CanvRenderPlaneGrey(canvas, x0, y0, x1, y1, plane, overlays);
    // A display kind without a case gives no record, the counterpart of the 0 that CanvRenderInto
    // returns.
    default:
      return nullptr;
  }
}

DibRec* CanvRenderLayer(CanvData* canvas, int x0, int y0, int x1, int y1, int overlays, int grey) {
  // The grey becomes a row index into MulTable, so it is held to 0..255: -5 becomes 0 and 300
  // becomes 255.
  return RenderCurrentLayer(canvas, x0, y0, x1, y1, Look::Layer, std::min(255, std::max(0, grey)), 0, overlays);
}

DibRec* CanvRenderPlaneRed(CanvData* canvas, int x0, int y0, int x1, int y1, int plane, int overlays) {
  // The plane is the caller's choice and may differ from the current one, but the layer is still
  // the one holding the current plane.
  return RenderCurrentLayer(canvas, x0, y0, x1, y1, Look::Red, 0, plane, overlays);
}

DibRec* CanvRenderPlaneTint(CanvData* canvas, int x0, int y0, int x1, int y1, int plane, int overlays) {
  return RenderCurrentLayer(canvas, x0, y0, x1, y1, Look::Tint, 0, plane, overlays);
}

DibRec* CanvRenderPlaneGrey(CanvData* canvas, int x0, int y0, int x1, int y1, int plane, int overlays) {
  return RenderCurrentLayer(canvas, x0, y0, x1, y1, Look::Grey, 0, plane, overlays);
}
