#include "core/doc/view_tile_render.h"

#include <algorithm>
#include <cstdint>

#include "core/base/work_pool.h"
#include "core/dib/dib_rec.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_render.h"
#include "core/doc/view_zoom.h"
#include "core/model/canv_data.h"

TilePlace CanvViewTilePlace(const CanvData* canvas, const ViewTile& t) {
  if (canvas->zoom == 100.0) return {t.viewX, t.viewY, t.ix1 - t.ix0 + 1, t.iy1 - t.iy0 + 1};
  const int x = CanvImageToViewX(canvas, t.ix0), y = CanvImageToViewY(canvas, t.iy0);
  return {x, y, CanvImageToViewX(canvas, t.ix1 + 1) - x, CanvImageToViewY(canvas, t.iy1 + 1) - y};
}

int CanvRenderViewTileInto(CanvData* canvas, const ViewTile& t, DibRec* out) {
  const TilePlace place = CanvViewTilePlace(canvas, t);
  if (!out || out->width < 1 || out->width > place.width || out->height != place.height) return 0;
  if (canvas->zoom == 100.0) return CanvRenderInto(canvas, t.ix0, t.iy0, out, 1, 0);
  // Zoomed out, most image pixels are not shown: only those that are are
  // rendered.
  if (canvas->zoom < 100.0) return CanvRenderZoomed(canvas, t.ix0, t.iy0, t.ix1, t.iy1, out, place.x, place.y, 1, 0);
  DibRec* source = CanvRender(canvas, t.ix0, t.iy0, t.ix1, t.iy1, 1, 0);
  const int done = CanvZoomDib(canvas, source, t.ix0, t.iy0, out, place.x, place.y);
  g_DibRec.Free(&source);
  return done;
}

namespace {
// Redraws that composite fewer pixels than this are rendered on the calling
// thread: waking the workers would cost more than they save.
constexpr int64_t kSharedPixels = 65536;

// The pixels a tile composites: its image rectangle, or zoomed out its view
// pixels, as only the shown ones are composited.
int64_t Work(const CanvData* canvas, const ViewTile& t) {
  const int64_t pixels = static_cast<int64_t>(t.ix1 - t.ix0 + 1) * (t.iy1 - t.iy0 + 1);
  return canvas->zoom < 100.0 ? static_cast<int64_t>(pixels * canvas->zoom * canvas->zoom / 10000) : pixels;
}
}  // namespace

bool CanvViewTilesShared(const CanvData* canvas, const ViewTile* tiles, int count) {
  int64_t work = 0;
  for (int k = 0; k < count; ++k) work += Work(canvas, tiles[k]);
  return work >= kSharedPixels;
}

void CanvRenderViewTiles(CanvData* canvas, const ViewTile* tiles, int count, DibRec* const* bitmaps, bool* done) {
  WorkPoolRun(count, [&](int k) {
    done[k] = CanvRenderViewTileInto(canvas, tiles[k], bitmaps[k]) == 1;
    // Dithered where it lands, so that the pattern runs on across tiles.
    const TilePlace place = CanvViewTilePlace(canvas, tiles[k]);
    if (done[k]) DitherDib16(bitmaps[k], place.x, place.y);
  });
}

std::vector<ViewBand> CanvViewBands(const CanvData* canvas, const ViewTile* tiles, int count) {
  std::vector<ViewBand> bands;
  int before = 0;  // where the tile before begins in the view
  for (int k = 0; k < count; ++k) {
    const TilePlace place = CanvViewTilePlace(canvas, tiles[k]);
    ViewBand* last = bands.empty() ? nullptr : &bands.back();
    // A tile joins the band when it lies on the same image rows, to the
    // right of the tile before and no further than where that one ends.
    if (last && tiles[k].iy0 == tiles[last->first].iy0 && tiles[k].iy1 == tiles[last->first].iy1 &&
        place.x > before && place.x <= last->place.x + last->place.width) {
      last->place.width = std::max(last->place.width, place.x + place.width - last->place.x);
      ++last->count;
    } else {
      bands.push_back(ViewBand{k, 1, place});
    }
    before = place.x;
  }
  return bands;
}

DibRec CanvBandWindow(const CanvData* canvas, const ViewBand& band, const ViewTile* tiles, int k,
                      const DibRec* record) {
  const TilePlace place = CanvViewTilePlace(canvas, tiles[k]);
  int width = place.width;
  if (k + 1 < band.first + band.count) width = std::min(width, CanvViewTilePlace(canvas, tiles[k + 1]).x - place.x);
  DibRec window = *record;
  window.width = width;
  window.bitsOffset = record->bitsOffset + 4 * (place.x - band.place.x);
  return window;
}
