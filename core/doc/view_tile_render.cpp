#include "core/doc/view_tile_render.h"

#include <algorithm>

#include "core/base/work_pool.h"
#include "core/dib/dib_rec.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_render.h"
#include "core/doc/view_zoom.h"
#include "core/model/canv_data.h"

RenderedTile CanvRenderViewTile(CanvData* canvas, const ViewTile& t) {
  if (canvas->zoom == 100.0) return {CanvRender(canvas, t.ix0, t.iy0, t.ix1, t.iy1, 1, 0), t.viewX, t.viewY};
  const int vx0 = CanvImageToViewX(canvas, t.ix0), vy0 = CanvImageToViewY(canvas, t.iy0);
  const int vx1 = CanvImageToViewX(canvas, t.ix1 + 1) - 1, vy1 = CanvImageToViewY(canvas, t.iy1 + 1) - 1;
  DibRec* zoomed = DibRecForRect(vx0, vy0, vx1, vy1, 32);
  if (!zoomed) return {nullptr, vx0, vy0};
  int done;
  if (canvas->zoom < 100.0) {
    // Most image pixels are not shown: render only those that are.
    done = CanvRenderZoomed(canvas, t.ix0, t.iy0, t.ix1, t.iy1, zoomed, vx0, vy0, 1, 0);
  } else {
    DibRec* source = CanvRender(canvas, t.ix0, t.iy0, t.ix1, t.iy1, 1, 0);
    done = CanvZoomDib(canvas, source, t.ix0, t.iy0, zoomed, vx0, vy0);
    g_DibRec.Free(&source);
  }
  if (!done) g_DibRec.Free(&zoomed);
  return {zoomed, vx0, vy0};
}

std::vector<RenderedTile> CanvRenderViewTiles(CanvData* canvas, const ViewTile* tiles, int count) {
  std::vector<RenderedTile> rendered(static_cast<size_t>(std::max(0, count)), RenderedTile{nullptr, 0, 0});
  WorkPoolRun(count, [&](int k) {
    rendered[k] = CanvRenderViewTile(canvas, tiles[k]);
    // Dithered where it lands, so that the pattern runs on across tiles.
    if (rendered[k].bitmap) DitherDib16(rendered[k].bitmap, rendered[k].x, rendered[k].y);
  });
  return rendered;
}
