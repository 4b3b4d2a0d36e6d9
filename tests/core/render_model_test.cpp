// Random documents rendered by the program's fast paths (banded and
// vectorised compositing, compositing of shown pixels only, view tiles on
// the workers) against the plain rules applied pixel by pixel: every blend
// mode, transparency, alpha, hidden layers, masks, the selection shading,
// dimming, each display kind, zooms from 10 to 1,000 per cent, odd view
// origins and sizes, 16-bit dithering. Every byte must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "core/base/color_models.h"
#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_tile_render.h"
#include "core/doc/view_tiles.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "tests/core/doc_fixture.h"

namespace {

using Pixel = std::vector<uint8_t>;  // blue, green, red, fourth byte

// The plain rules, read pixel by pixel through the paged images.
class Plain {
 public:
  explicit Plain(CanvData* canvas) : c(canvas) {}

  int Value(const PlaneData& p, const LayerBox& box, int x, int y) {
    int v = 0;
    g_Vms.VmsGetPixel(p.image, x - box.x, y - box.y, &v);
    return v;
  }
  Pixel Colour(int layer, const LayerBox& box, int x, int y) {
    uint8_t cell[4] = {};
    g_Vms.VmsReadRow(c->planes[layer][kPlaneColor].image, y - box.y, x - box.x, x - box.x, cell);
    return {cell[0], cell[1], cell[2], cell[3]};
  }
  // The alpha plane times every enabled mask that multiplies it.
  int Alpha(int layer, const LayerBox& box, int x, int y) {
    PlaneData* planes = c->planes[layer];
    int a = Value(planes[kPlaneAlpha], box, x, y);
    for (int p = kPlaneFirstMask; p < kPlanesPerLayer && planes[p].image; ++p) {
      if (planes[p].maskDisabled) continue;
      const int v = Value(planes[p], box, x, y);
      for (int k = 0; k < (planes[p].mulAlpha ? 1 : 0) + (planes[p].mulAlpha2 ? 1 : 0); ++k) a = MulTable[v][a];
    }
    return a;
  }
  static int Mode(int mode, int l, int a) {
    switch (mode) {
      case BlendMultiply: return MulTable[l][a];
      case BlendLighter: return std::max(l, a);
      case BlendDarker: return std::min(l, a);
      case BlendHighlight: return std::min(255, l + a);
      case BlendDifference: return std::abs(l - a);
      case BlendOverlay: return a < 128 ? std::min(255, 2 * a * l / 255) : std::max(0, 255 - 2 * (255 - a) * (255 - l) / 255);
      default: return l;
    }
  }
  // Hue and saturation of one pixel with the value (largest channel) of
  // the other, in scaled hues.
  static Pixel HsvMix(const Pixel& hueSat, const Pixel& value) {
    int h, s, v, r, g, b;
    RgbToHsv(hueSat[2], hueSat[1], hueSat[0], &h, &s, &v, 1);
    HsvToRgb(h, s, std::max(value[0], std::max(value[1], value[2])), &r, &g, &b, 1);
    return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 0};
  }

  Pixel Composite(int x, int y, bool rawBase) {
    Pixel acc(4, 255);
    bool drawn = false;
    for (int l = 0; l < kLayerMax && c->planes[l][kPlaneColor].image; ++l) {
      const PlaneData& colour = c->planes[l][kPlaneColor];
      if (colour.blendMode == BlendHidden) continue;
      const LayerBox box = CanvLayerBox(c, l);
      if (!box.HasRow(y)) continue;
      const bool raw = rawBase && !drawn;
      drawn = true;
      if (x < box.x || x > box.Right()) continue;
      const Pixel L = Colour(l, box, x, y);
      if (raw) {
        acc = L;
        continue;
      }
      const int t = std::min(255, std::max(0, static_cast<int>(colour.transparency)));
      const int w = MulTable[Alpha(l, box, x, y)][255 - t];
      Pixel F(3);
      if (colour.blendMode == BlendLuminosity)
        F = HsvMix(acc, L);
      else if (colour.blendMode == BlendHueSat)
        F = HsvMix(L, acc);
      else
        for (int ch = 0; ch < 3; ++ch) F[ch] = static_cast<uint8_t>(Mode(colour.blendMode, L[ch], acc[ch]));
      for (int ch = 0; ch < 3; ++ch) acc[ch] = static_cast<uint8_t>(MulTable[acc[ch]][255 - w] + MulTable[F[ch]][w]);
    }
    return acc;
  }

  void Overlays(int x, int y, Pixel* p) {
    if (c->selShapes[kSelCommitted].kind > 0) {
      int m = 0;
      if (c->selMask) g_Vms.VmsGetPixel(c->selMask, x, y, &m);
      if (m > 0) {
        const int cell = std::max(1, CanvViewToImageX(c, 8));
        const int64_t period = 2 * static_cast<int64_t>(cell);
        const bool check = (static_cast<int64_t>(x) % period < cell) == (static_cast<int64_t>(y) % period < cell);
        for (int ch = 0; ch < 3; ++ch) {
          const int v = (*p)[ch];
          const int style = g_EnvData.selDisplayStyle;
          const int s = style == kSelShadeChecks ? 15 * v / 16 + (check ? 16 : 0) : style == kSelShadeDarker ? 7 * v / 8 : v;
          (*p)[ch] = static_cast<uint8_t>(MulTable[255 - m][v] + MulTable[m][s]);
        }
      }
    }
    if (g_EnvData.dimOutsideLayer == 1) {
      const LayerBox box = CanvLayerBox(c, PlaneLayerOf(c->curPlane));
      if (!box.HasRow(y) || x < box.x || x > box.Right())
        for (int ch = 0; ch < 3; ++ch) (*p)[ch] = static_cast<uint8_t>(4 * (*p)[ch] / 5);
    }
  }

  // What the view shows of image pixel (x, y) for the current plane's
  // display kind, with the overlays.
  Pixel Shown(int x, int y) {
    const int kind = c->planes[PlaneLayerOf(c->curPlane)][PlaneNumberOf(c->curPlane)].dispKind;
    if (kind == kDispComposite || kind == kDispComposite2) {
      Pixel p = Composite(x, y, false);
      Overlays(x, y, &p);
      return p;
    }
    const int layer = PlaneLayerOf(c->curPlane), plane = PlaneNumberOf(c->curPlane);
    const LayerBox box = CanvLayerBox(c, layer);
    const int ground = kind == kDispLayer ? 255 : 0;
    Pixel p(4, static_cast<uint8_t>(ground));
    if (!box.HasRow(y)) return p;
    if (x >= box.x && x <= box.Right()) {
      const Pixel L = Colour(layer, box, x, y);
      const int a = Alpha(layer, box, x, y);
      int v = plane >= kPlaneAlpha && plane < kPlanesPerLayer ? Value(c->planes[layer][plane], box, x, y) : 0;
      if (kind != kDispPlaneRed && plane == kPlaneFirstMask) v = 255 - v;
      for (int ch = 0; ch < 3; ++ch) {
        const int over = MulTable[a][L[ch]];
        switch (kind) {
          case kDispLayer: p[ch] = static_cast<uint8_t>(MulTable[L[ch]][a] + MulTable[255][255 - a]); break;
          case kDispPlaneRed: p[ch] = static_cast<uint8_t>(ch == 2 ? v : over); break;
          case kDispPlaneTint: p[ch] = MulTable[255 - v][over]; break;
          default: p[ch] = static_cast<uint8_t>(v); break;
        }
      }
    }
    Overlays(x, y, &p);
    return p;
  }

 private:
  CanvData* c;
};

// The ordered dither of a 16-bit screen at view position (x, y).
uint8_t Dither16(int value, int x, int y) {
  static const uint8_t kPattern[8][8] = {
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00},
      {0xaa, 0x00, 0xaa, 0x00, 0xaa, 0x00, 0xaa, 0x00}, {0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55},
      {0xaa, 0x55, 0xaa, 0xdd, 0xaa, 0x55, 0xaa, 0xdd}, {0xaa, 0x77, 0xaa, 0xff, 0xaa, 0x77, 0xaa, 0xff},
      {0xaa, 0xff, 0xbb, 0xff, 0xaa, 0xff, 0xbb, 0xff}, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
  int q = value / 8;
  if (q < 31 && (kPattern[value % 8][y % 8] >> (x % 8) & 1)) ++q;
  return static_cast<uint8_t>(q * 255 / 31);
}

// Restores the display settings that a document changes.
class SettingsGuard {
 public:
  SettingsGuard() : m_env(g_EnvData), m_bits(g_AppState.screenBits) {}
  ~SettingsGuard() {
    g_EnvData = m_env;
    g_AppState.screenBits = m_bits;
  }

 private:
  EnvData m_env;
  int32_t m_bits;
};

class RenderModel : public ::testing::TestWithParam<uint32_t> {
 protected:
  int Rand(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  int Between(int a, int b) { return a + Rand(b - a + 1); }

  // A document of 2 to 5 layers at random places, each with noise in its
  // colour and alpha, some with masks, at random modes and transparencies.
  void Fill(DocCanvas& doc, int width, int height) {
    const int layers = Between(1, 4);
    for (int k = 0; k < layers; ++k) {
      const int w = Between(1, width + 20), h = Between(1, height + 20);
      const int layer = doc.AddLayer(Between(-20, width - 1), Between(-20, height - 1), w, h, {0, 0, 0}, 0,
                                     Rand(12), Rand(4) == 0 ? Rand(300) - 20 : 0);
      if (Rand(5) == 0) doc.Plane(layer, kPlaneColor).blendMode = BlendNormal;
      Noise(doc.Plane(layer, kPlaneColor).image);
      Noise(doc.Plane(layer, kPlaneAlpha).image);
      for (int m = Rand(3); m > 0; --m) {
        const int plane = doc.AddMask(layer, 0);
        Noise(doc.Plane(layer, plane).image);
        doc.Plane(layer, plane).mulAlpha = static_cast<uint8_t>(Rand(2));
        doc.Plane(layer, plane).mulAlpha2 = static_cast<uint8_t>(Rand(2));
        doc.Plane(layer, plane).maskDisabled = static_cast<uint8_t>(Rand(4) == 0);
      }
    }
    Noise(doc.Plane(0, kPlaneColor).image);
    if (Rand(2)) Noise(doc.Plane(0, kPlaneAlpha).image);
    // The selection and the display settings.
    if (Rand(2)) {
      doc->selShapes[kSelCommitted].kind = kSelKindRect;
      doc->selMask = g_Vms.VmsCreate(width, height, 8, 0, 1);
      Noise(doc->selMask, 3);
    }
    g_EnvData.selDisplayStyle = Rand(4);
    g_EnvData.dimOutsideLayer = Rand(3) == 0 ? 1 : 0;
    // The current plane and its display kind.
    const int count = CanvLayerCount(doc.get());
    const int layer = Rand(count);
    int plane = 0;
    if (Rand(2)) {
      std::vector<int> planes;
      for (int p = 0; p < kPlanesPerLayer; ++p)
        if (doc.Plane(layer, p).image) planes.push_back(p);
      plane = planes[Rand(static_cast<int>(planes.size()))];
    }
    doc->curPlane = PlaneIndexOf(layer, plane);
    const uint8_t kinds[] = {kDispComposite, kDispComposite, kDispComposite2, kDispLayer, kDispPlaneRed,
                             kDispPlaneTint, kDispPlaneGrey};
    doc.Plane(layer, plane).dispKind = kinds[Rand(7)];
  }

  // Random bytes, some runs of 0 and 255 among them; `zeros` in 4 values of
  // an 8-bit image are 0 (inside a selection).
  void Noise(c_Vms* image, int zeros = 0) {
    const int bpp = image->bits / 8;
    std::vector<uint8_t> row(static_cast<size_t>(image->width) * bpp);
    for (int y = 0; y < image->height; ++y) {
      for (uint8_t& b : row) {
        const int kind = Rand(8);
        b = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : Rand(256));
        if (zeros && Rand(4) < zeros) b = 0;
      }
      g_Vms.VmsWriteRow(image, y, 0, image->width - 1, row.data());
    }
  }

  std::mt19937 rng{GetParam()};
};

// A random document of up to the given size, with the settings it changes
// given back at the end.
struct Document {
  SettingsGuard settings;
  int width, height;
  DocCanvas doc;
  Plain plain;
  Document(int w, int h) : width(w), height(h), doc(w, h), plain(doc.get()) {}
};

}  // namespace

TEST_P(RenderModel, CompositesMatchThePlainRules) {
  Document d(Between(40, 330), Between(30, 260));
  DocCanvas& doc = d.doc;
  Plain& plain = d.plain;
  const int width = d.width, height = d.height;
  Fill(doc, width, height);
  for (int round = 0; round < 3; ++round) {
    // Rectangles large enough to be cut into bands, and some reaching past
    // the picture.
    const int x0 = Between(-10, width - 1), y0 = Between(-10, height - 1);
    const int x1 = Between(x0, width + 10), y1 = Between(y0, height + 10);
    const bool rawBase = Rand(2) == 1;
    const bool overlays = Rand(2) == 1;
    DibRec* rec = CanvComposite(doc.get(), x0, y0, x1, y1, rawBase, overlays);
    ASSERT_NE(rec, nullptr);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        Pixel want = plain.Composite(x, y, rawBase);
        if (overlays && CanvHasOverlays(doc.get())) plain.Overlays(x, y, &want);
        uint8_t got[4];
        g_DibRec.GetRun32(rec, y - y0, x - x0, x - x0, got);
        ASSERT_EQ(Pixel(got, got + 4), want) << "pixel " << x << "," << y << " raw " << rawBase << " round " << round;
      }
    g_DibRec.Free(&rec);
  }
  // The shown pixels of single rows: ascending columns, some repeated,
  // across the row or in a narrow window that some layers miss.
  for (int round = 0; round < 8; ++round) {
    const int y = Between(-2, height + 1);
    // Round 0: past the base layer's right edge, where only larger layers
    // reach, with the raw base.
    const int first = round == 0 ? width : Between(-5, width + 5);
    const int last = round % 2 == 0 ? Between(first, first + 12) : width + 5;
    std::vector<int> columns(Between(1, 120));
    for (int& x : columns) x = Between(round % 2 == 0 ? first : -5, last);
    std::sort(columns.begin(), columns.end());
    const bool rawBase = round == 0 || Rand(2) == 1;
    std::vector<uint8_t> got(4 * columns.size());
    ASSERT_EQ(CanvCompositeColumns(doc.get(), y, columns.data(), static_cast<int>(columns.size()), got.data(), rawBase), 1);
    for (size_t j = 0; j < columns.size(); ++j)
      ASSERT_EQ(Pixel(got.begin() + 4 * j, got.begin() + 4 * j + 4), plain.Composite(columns[j], y, rawBase))
          << "column " << columns[j] << " row " << y;
  }
}

TEST_P(RenderModel, ViewTilesShowThePlainPixelsAtEveryZoom) {
  Document d(Between(30, 260), Between(20, 200));
  DocCanvas& doc = d.doc;
  Plain& plain = d.plain;
  Fill(doc, d.width, d.height);
  const double zooms[] = {10, 12.5, 25, 33.3, 37.5, 50, 66.7, 100, 133.3, 150, 200, 250, 300, 700, 1000};
  for (int round = 0; round < 3; ++round) {
    doc->zoom = zooms[Rand(15)];
    CanvBuildZoomMaps(doc.get());
    g_AppState.screenBits = Rand(3) == 0 ? 16 : 32;
    const int zw = CanvGetZoomedWidth(doc.get()), zh = CanvGetZoomedHeight(doc.get());
    const int vx0 = Between(-5, zw - 1), vy0 = Between(-5, zh - 1);
    const int vx1 = Between(vx0, std::min(zw + 5, vx0 + 700)), vy1 = Between(vy0, std::min(zh + 5, vy0 + 500));
    const int left = std::max(0, vx0), top = std::max(0, vy0);
    const int right = std::min(zw - 1, vx1), bottom = std::min(zh - 1, vy1);
    if (right < left || bottom < top) continue;
    const std::vector<ViewTile> tiles = CanvViewTiles(doc.get(), vx0, vy0, vx1, vy1);
    const int count = static_cast<int>(tiles.size());
    const int vw = right - left + 1, vh = bottom - top + 1;
    // Paints a picture whose top-left pixel lies at view (x, y) into the view.
    auto paint = [&](std::vector<int>& view, const DibRec* rec, int x, int y) {
      for (int i = 0; i < rec->height; ++i)
        for (int j = 0; j < rec->width; ++j) {
          if (x + j < left || x + j > right || y + i < top || y + i > bottom) continue;
          const uint8_t* p = DibRecRow(rec, i) + 4 * j;
          for (int ch = 0; ch < 4; ++ch) view[(static_cast<size_t>(y + i - top) * vw + (x + j - left)) * 4 + ch] = p[ch];
        }
    };
    // Records of earlier pictures are used again: each is filled whole.
    auto spoiled = [](int width, int height) {
      DibRec* rec = g_DibRec.Create(width, height, 32);
      std::memset(DibRecRow(rec, height - 1), 0x5A, 4 * static_cast<size_t>(width) * height);
      return rec;
    };
    // The view as the tiles draw it, one after the other, each from its own
    // record; then as the bands draw it, the tiles rendered into them.
    std::vector<int> byTiles(static_cast<size_t>(vw) * vh * 4, -1), byBands(byTiles);
    std::vector<DibRec*> bitmaps(tiles.size());
    for (int k = 0; k < count; ++k) {
      const TilePlace place = CanvViewTilePlace(doc.get(), tiles[k]);
      bitmaps[k] = spoiled(place.width, place.height);
    }
    std::unique_ptr<bool[]> done(new bool[tiles.size() + 1]);
    CanvRenderViewTiles(doc.get(), tiles.data(), count, bitmaps.data(), done.get());
    for (int k = 0; k < count; ++k) {
      ASSERT_TRUE(done[k]);
      const TilePlace place = CanvViewTilePlace(doc.get(), tiles[k]);
      paint(byTiles, bitmaps[k], place.x, place.y);
    }
    for (DibRec*& b : bitmaps) g_DibRec.Free(&b);
    const std::vector<ViewBand> bands = CanvViewBands(doc.get(), tiles.data(), count);
    std::vector<DibRec*> bandRecs;
    std::vector<DibRec> windows(tiles.size());
    std::vector<DibRec*> intoBands(tiles.size());
    int covered = 0;
    for (const ViewBand& band : bands) {
      ASSERT_EQ(band.first, covered);
      covered += band.count;
      bandRecs.push_back(spoiled(band.place.width, band.place.height));
      for (int k = band.first; k < band.first + band.count; ++k) {
        const TilePlace place = CanvViewTilePlace(doc.get(), tiles[k]);
        ASSERT_EQ(place.y, band.place.y);
        ASSERT_EQ(place.height, band.place.height);
        ASSERT_GE(place.x, band.place.x);
        ASSERT_LE(place.x + place.width, band.place.x + band.place.width);
        windows[k] = CanvBandWindow(doc.get(), band, tiles.data(), k, bandRecs.back());
        intoBands[k] = &windows[k];
      }
    }
    ASSERT_EQ(covered, count);
    CanvRenderViewTiles(doc.get(), tiles.data(), count, intoBands.data(), done.get());
    for (size_t b = 0; b < bands.size(); ++b) {
      paint(byBands, bandRecs[b], bands[b].place.x, bands[b].place.y);
      g_DibRec.Free(&bandRecs[b]);
    }
    for (int vy = top; vy <= bottom; ++vy)
      for (int vx = left; vx <= right; ++vx) {
        Pixel want = plain.Shown(CanvViewToImageX(doc.get(), vx), CanvViewToImageY(doc.get(), vy));
        if (g_AppState.screenBits == 16)
          for (int ch = 0; ch < 3; ++ch) want[ch] = Dither16(want[ch], vx, vy);
        for (const std::vector<int>* view : {&byTiles, &byBands}) {
          const int* got = &(*view)[(static_cast<size_t>(vy - top) * vw + (vx - left)) * 4];
          ASSERT_NE(got[0], -1) << "no tile draws view pixel " << vx << "," << vy;
          ASSERT_EQ(Pixel(got, got + 4), want)
              << (view == &byTiles ? "tiles" : "bands") << " view " << vx << "," << vy << " zoom " << doc->zoom
              << " kind " << int(doc.Plane(PlaneLayerOf(doc->curPlane), PlaneNumberOf(doc->curPlane)).dispKind);
        }
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RenderModel, ::testing::Range(1u, 13u));
