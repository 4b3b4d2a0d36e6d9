#include "core/doc/composite.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/base/work_pool.h"
#include "core/dib/dib_rec.h"
#include "core/doc/blend.h"
#include "core/doc/layer_io.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "core/vms/vms_tile.h"

namespace {

// weightOf[a] = MulTable[a][255 - t], t clamped to 0..255.
const uint8_t* WeightRow(int transparency) {
  return MulTable[255 - std::min(255, std::max(0, transparency))];
}

// Layers are read one tile column at a time: 250 pixels, a colour tile's
// width and a quarter of an 8-bit tile's, counted from the layer's left edge.
constexpr int kBlock = c_VmsTile::kCells;

// The part of a layer inside the rectangle x0..x1, y0..y1: canvas columns
// a..b and rows top..bottom.
struct Overlap {
  int a, b, top, bottom;
};

bool LayerOverlap(const LayerBox& box, int x0, int y0, int x1, int y1, Overlap* o, bool needColumns) {
  const int64_t top = std::max<int64_t>(y0, box.y);
  const int64_t bottom = std::min<int64_t>(y1, static_cast<int64_t>(box.y) + box.height - 1);
  if (top > bottom) return false;
  o->top = static_cast<int>(top);
  o->bottom = static_cast<int>(bottom);
  const int64_t a = std::max<int64_t>(x0, box.x);
  const int64_t b = std::min<int64_t>(x1, box.Right());
  o->a = static_cast<int>(a);
  o->b = static_cast<int>(b);
  return !needColumns || a <= b;
}

// Calls f(first, last) for the layer's tile columns within a..b (canvas
// columns), left to right.
template <typename F>
void ForBlocks(const LayerBox& box, int a, int b, F f) {
  for (int64_t first = a; first <= b;) {
    const int64_t inLayer = first - box.x;
    const int64_t last = std::min<int64_t>(b, first + (kBlock - inLayer % kBlock) - 1);
    f(static_cast<int>(first), static_cast<int>(last));
    first = last + 1;
  }
}

bool Usable(const DibRec* out, int bits) {
  return out && out->block && out->bitsPerPixel == bits && out->width >= 1 && out->height >= 1;
}

}  // namespace

namespace {

// Rows first..last of the record: every layer over white, then the
// overlays. Works on its own rows only, with work rows of its own.
void CompositeRows(CanvData* canvas, int x0, int y0, DibRec* out, int first, int last, int rawBase,
                   int overlays) {
  const int x1 = static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(x0) + out->width - 1));
  const int y1 = static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(y0) + last));
  const int yFirst = static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(y0) + first));
  for (int r = first; r <= last; ++r) std::memset(DibRecRow(out, r), 255, 4 * static_cast<size_t>(out->width));
  // Per row: has a layer been drawn on it yet (the first one is the raw one).
  std::vector<uint8_t> drawn(rawBase ? static_cast<size_t>(last - first + 1) : 0, 0);
  uint8_t layerRow[4 * kBlock];
  uint8_t alphaRow[kBlock];

  for (int l = 0; l < kLayerMax && canvas->planes[l][kPlaneColor].image; ++l) {
    const PlaneData& colour = canvas->planes[l][kPlaneColor];
    if (colour.blendMode == BlendHidden) continue;
    const LayerBox box = CanvLayerBox(canvas, l);
    Overlap o;
    if (!LayerOverlap(box, x0, yFirst, x1, y1, &o, false)) continue;
    const uint8_t* weightOf = WeightRow(colour.transparency);
    if (o.a <= o.b)
      ForBlocks(box, o.a, o.b, [&](int a, int b) {
        const int count = b - a + 1;
        for (int y = o.top; y <= o.bottom; ++y) {
          uint8_t* at = DibRecRow(out, y - y0) + 4 * static_cast<size_t>(a - x0);
          if (rawBase && !drawn[y - yFirst]) {
            // The first layer of the row as it is: its pixels replace white.
            g_Vms.VmsReadRow(colour.image, y - box.y, a - box.x, b - box.x, at);
            continue;
          }
          g_Vms.VmsReadRow(colour.image, y - box.y, a - box.x, b - box.x, layerRow);
          std::memset(alphaRow, 0, static_cast<size_t>(count));
          g_LayerIo.LayerGetAlphaRow(canvas, y, a, b, alphaRow, PlaneIndexOf(l, kPlaneColor));
          BlendByMode(colour.blendMode, at, layerRow, alphaRow, count, weightOf);
        }
      });
    if (rawBase) std::fill(drawn.begin() + (o.top - yFirst), drawn.begin() + (o.bottom - yFirst) + 1, 1);
  }

  if (overlays && CanvHasOverlays(canvas))
    for (int y = yFirst; y <= y1; ++y) CanvOverlayRow(canvas, y, x0, x1, DibRecRow(out, y - y0));
}

// Pictures below this many pixels are composited on the calling thread:
// handing them out would cost more than it gains.
constexpr int64_t kBandedPixels = 65536;

// The part of one plane's image that a composite reads, in image pixels.
struct PlaneLoad {
  c_Vms* image;
  int x0, y0, x1, y1;
};

// Adds the part of the plane's image under canvas columns a..b, rows
// top..bottom, and returns the tiles it covers (0 when it covers none).
int64_t AddPlaneLoad(const PlaneData& plane, int a, int b, int top, int bottom, std::vector<PlaneLoad>* loads) {
  c_Vms* image = plane.image;
  if (!image || image->kind != kVmsTiled || image->bytesPerPixel < 1) return 0;
  const int64_t lx0 = std::max<int64_t>(0, static_cast<int64_t>(a) - plane.x);
  const int64_t lx1 = std::min<int64_t>(image->width - 1, static_cast<int64_t>(b) - plane.x);
  const int64_t ly0 = std::max<int64_t>(0, static_cast<int64_t>(top) - plane.y);
  const int64_t ly1 = std::min<int64_t>(image->height - 1, static_cast<int64_t>(bottom) - plane.y);
  if (lx0 > lx1 || ly0 > ly1) return 0;
  loads->push_back(PlaneLoad{image, static_cast<int>(lx0), static_cast<int>(ly0), static_cast<int>(lx1),
                             static_cast<int>(ly1)});
  const int64_t tileUnits = c_VmsTile::kRowBytes / image->bytesPerPixel;
  return (lx1 / tileUnits - lx0 / tileUnits + 1) * (ly1 / kBlock - ly0 / kBlock + 1);
}

// What the rows x0..x1, y0..y1 of a composite read: the colour, alpha and
// multiplying mask planes of every shown layer over them, layer by layer.
// Empty when their tiles would fill more than half the page cache: loaded
// ahead, they would push each other out before they are read.
std::vector<PlaneLoad> CompositeLoads(CanvData* canvas, int x0, int y0, int x1, int y1) {
  std::vector<PlaneLoad> loads;
  int64_t tiles = 0;
  for (int l = 0; l < kLayerMax && canvas->planes[l][kPlaneColor].image; ++l) {
    const PlaneData* planes = canvas->planes[l];
    if (planes[kPlaneColor].blendMode == BlendHidden) continue;
    Overlap o;
    if (!LayerOverlap(CanvLayerBox(canvas, l), x0, y0, x1, y1, &o, true)) continue;
    tiles += AddPlaneLoad(planes[kPlaneColor], o.a, o.b, o.top, o.bottom, &loads);
    if (!planes[kPlaneAlpha].image) continue;
    tiles += AddPlaneLoad(planes[kPlaneAlpha], o.a, o.b, o.top, o.bottom, &loads);
    for (int p = kPlaneFirstMask; p < kPlanesPerLayer && planes[p].image; ++p)
      if (!planes[p].maskDisabled && (planes[p].mulAlpha || planes[p].mulAlpha2))
        tiles += AddPlaneLoad(planes[p], o.a, o.b, o.top, o.bottom, &loads);
  }
  if (tiles > static_cast<int64_t>(g_Vms.Cache().SlotCount() / 2)) loads.clear();
  return loads;
}

}  // namespace

int CanvCompositeInto(CanvData* canvas, int x0, int y0, DibRec* out, int rawBase, int overlays) {
  if (!Usable(out, 32)) return 0;
  const int64_t pixels = static_cast<int64_t>(out->width) * out->height;
  const int threads = WorkPoolThreads();
  // Bands of whole rows, two a thread so that an uneven band does not hold
  // the others up.
  const int bands = pixels < kBandedPixels ? 1 : std::min(out->height, 2 * threads);
  // The tiles of a large composite are loaded first, one image a part, so
  // that loads of different images overlap each other instead of waiting
  // in the bands for one image's lock; the bands follow once every load has
  // been taken, and meet a tile still on its way only at its image's lock.
  const std::vector<PlaneLoad> loads =
      bands > 1 ? CompositeLoads(canvas, x0, y0,
                                 static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(x0) + out->width - 1)),
                                 static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(y0) + out->height - 1)))
                : std::vector<PlaneLoad>();
  const int ahead = static_cast<int>(loads.size());
  WorkPoolRun(ahead + bands, [&](int part) {
    if (part < ahead) {
      const PlaneLoad& load = loads[static_cast<size_t>(part)];
      g_Vms.VmsLoadRect(load.image, load.x0, load.y0, load.x1, load.y1);
      return;
    }
    const int k = part - ahead;
    const int first = static_cast<int>(static_cast<int64_t>(out->height) * k / bands);
    const int last = static_cast<int>(static_cast<int64_t>(out->height) * (k + 1) / bands) - 1;
    if (first <= last) CompositeRows(canvas, x0, y0, out, first, last, rawBase, overlays);
  });
  return 1;
}

int CanvCompositeAlphaInto(CanvData* canvas, int x0, int y0, DibRec* out) {
  if (!Usable(out, 8)) return 0;
  const int x1 = static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(x0) + out->width - 1));
  const int y1 = static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(y0) + out->height - 1));
  for (int r = 0; r < out->height; ++r) std::memset(DibRecRow(out, r), 0, static_cast<size_t>(out->width));
  uint8_t alphaRow[kBlock];
  for (int l = 0; l < kLayerMax && canvas->planes[l][kPlaneColor].image; ++l) {
    const PlaneData& colour = canvas->planes[l][kPlaneColor];
    if (colour.blendMode == BlendHidden || colour.blendMode == BlendHighlight) continue;
    const LayerBox box = CanvLayerBox(canvas, l);
    Overlap o;
    if (!LayerOverlap(box, x0, y0, x1, y1, &o, true)) continue;
    const uint8_t* weightOf = WeightRow(colour.transparency);
    ForBlocks(box, o.a, o.b, [&](int a, int b) {
      const int count = b - a + 1;
      for (int y = o.top; y <= o.bottom; ++y) {
        std::memset(alphaRow, 0, static_cast<size_t>(count));
        g_LayerIo.LayerGetAlphaRow(canvas, y, a, b, alphaRow, PlaneIndexOf(l, kPlaneColor));
        uint8_t* r = DibRecRow(out, y - y0) + (a - x0);
        // The union r + w - r * w / 255.
        for (int k = 0; k < count; ++k)
          r[k] = static_cast<uint8_t>(255 - MulTable[255 - r[k]][255 - weightOf[alphaRow[k]]]);
      }
    });
  }
  return 1;
}

int CanvCompositeColumns(CanvData* canvas, int y, const int* columns, int count, void* out, int rawBase,
                         int nextY) {
  if (!columns || count < 1 || !out) return 0;
  return c_ShownColumns(canvas, columns, count).Composite(y, out, rawBase, nextY);
}

void c_ShownColumns::Plan(CanvData* canvas, const int* columns, int count) {
  m_canvas = canvas;
  m_count = columns ? std::max(0, count) : 0;
  m_planned = 0;
  for (int l = 0; l < kLayerMax && m_count > 0 && canvas->planes[l][kPlaneColor].image; ++l) {
    const LayerBox box = CanvLayerBox(canvas, l);
    if (m_layers.size() <= m_planned) m_layers.emplace_back();
    Layer& layer = m_layers[m_planned++];
    // The shown columns inside the layer: one run, as they never go back.
    layer.index = l;
    layer.first = static_cast<int>(std::lower_bound(columns, columns + m_count, box.x) - columns);
    const int end = static_cast<int>(std::upper_bound(columns, columns + m_count, box.Right()) - columns);
    layer.count = std::max(0, end - layer.first);
    // Columns the image refuses leave the plan empty, and every read of it fails.
    g_Vms.VmsPlanColumns(canvas->planes[l][kPlaneColor].image, columns + layer.first, layer.count, box.x,
                         &layer.colour);
    g_LayerIo.LayerPlanAlphaColumns(canvas, columns + layer.first, layer.count, PlaneIndexOf(l, kPlaneColor),
                                    &layer.alpha);
  }
  m_pixels.resize(4 * static_cast<size_t>(m_count));
  m_alpha.resize(static_cast<size_t>(m_count));
}

int c_ShownColumns::Composite(int y, void* out, int rawBase, int nextY) {
  if (m_count < 1 || !out) return 0;
  uint8_t* acc = static_cast<uint8_t*>(out);
  std::memset(acc, 255, 4 * static_cast<size_t>(m_count));
  bool drawn = false;  // a layer is on the row (the first one is the raw one)
  for (size_t k = 0; k < m_planned; ++k) {
    Layer& layer = m_layers[k];
    const PlaneData& colour = m_canvas->planes[layer.index][kPlaneColor];
    if (colour.blendMode == BlendHidden) continue;
    const LayerBox box = CanvLayerBox(m_canvas, layer.index);
    if (!box.HasRow(y)) continue;
    // A layer on the row is drawn on it, whichever columns it covers.
    const bool raw = rawBase && !drawn;
    drawn = true;
    if (layer.count == 0) continue;
    const int ahead = nextY >= 0 && box.HasRow(nextY) ? nextY - box.y : -1;
    uint8_t* at = acc + 4 * static_cast<size_t>(layer.first);
    // A read that fails leaves black, never what the scratch held before.
    uint8_t* into = raw ? at : m_pixels.data();
    if (!g_Vms.VmsReadColumns(colour.image, y - box.y, layer.colour, into, ahead))
      std::memset(into, 0, 4 * static_cast<size_t>(layer.count));
    if (raw) continue;
    g_LayerIo.LayerGetAlphaColumns(&layer.alpha, y, m_alpha.data(), nextY);
    BlendByMode(colour.blendMode, at, m_pixels.data(), m_alpha.data(), layer.count, WeightRow(colour.transparency));
  }
  return 1;
}

DibRec* CanvComposite(CanvData* canvas, int x0, int y0, int x1, int y1, int rawBase, int overlays) {
  DibRec* out = DibRecForRect(x0, y0, x1, y1, 32);
  if (out) CanvCompositeInto(canvas, x0, y0, out, rawBase, overlays);
  return out;
}

DibRec* CanvCompositeAlpha(CanvData* canvas, int x0, int y0, int x1, int y1) {
  DibRec* out = DibRecForRect(x0, y0, x1, y1, 8);
  if (out) CanvCompositeAlphaInto(canvas, x0, y0, out);
  return out;
}
