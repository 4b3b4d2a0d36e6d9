#include "core/win/view_draw.h"

#include <algorithm>

#include "core/base/work_pool.h"
#include "core/dib/dib_rec.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_tile_render.h"
#include "core/doc/view_tiles.h"
#include "core/doc/view_zoom.h"
#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"

namespace {

// The display window's device context for the length of one drawing.
class DisplayDc {
 public:
  DisplayDc(CanvData* canvas, HDC dc) : m_window(canvas->hDisplay), m_dc(dc) {
    if (!m_dc) {
      m_dc = GetDC(m_window);
      m_own = true;
    }
  }
  ~DisplayDc() {
    if (m_own && m_dc) ReleaseDC(m_window, m_dc);
  }
  DisplayDc(const DisplayDc&) = delete;
  DisplayDc& operator=(const DisplayDc&) = delete;
  HDC get() const { return m_dc; }

 private:
  HWND m_window;
  HDC m_dc;
  bool m_own = false;
};

void DrawGrid(CanvData* canvas, HDC dc, int ix0, int iy0, int ix1, int iy1, int ox, int oy) {
  const COLORREF colour = RGB(canvas->grid[kGridRed], canvas->grid[kGridGreen], canvas->grid[kGridBlue]);
  const int top = CanvImageToViewY(canvas, iy0 - 1) + oy, bottom = CanvImageToViewY(canvas, iy1 + 2) + oy;
  for (int x : CanvGridLines(canvas->grid[kGridStepX], ix0, ix1)) {
    const int vx = CanvImageToViewX(canvas, x) + ox;
    GdiLine(dc, vx, top, vx, bottom, colour);
  }
  const int left = CanvImageToViewX(canvas, ix0 - 1) + ox, right = CanvImageToViewX(canvas, ix1 + 2) + ox;
  for (int y : CanvGridLines(canvas->grid[kGridStepY], iy0, iy1)) {
    const int vy = CanvImageToViewY(canvas, y) + oy;
    GdiLine(dc, left, vy, right, vy, colour);
  }
}

}  // namespace

void CanvRedrawTile(CanvData* canvas, HDC dc, int viewX, int viewY, int ix0, int iy0, int ix1, int iy1,
                    int columnOffset, int rowOffset) {
  DisplayDc target(canvas, dc);
  if (!target.get()) return;
  RenderedTile tile = CanvRenderViewTile(canvas, ViewTile{viewX, viewY, ix0, iy0, ix1, iy1});
  if (!tile.bitmap) return;
  // Dithered where it lands, so that the pattern runs on across tiles.
  const int x = tile.x + columnOffset, y = tile.y + rowOffset;
  DitherDib16(tile.bitmap, x, y);
  g_DibRec.Draw(target.get(), tile.bitmap, x, y);
  g_DibRec.Free(&tile.bitmap);
  if (canvas->grid[kGridShown]) DrawGrid(canvas, target.get(), ix0, iy0, ix1, iy1, columnOffset, rowOffset);
}

void CanvRedrawRect(CanvData* canvas, HDC dc, int vx0, int vy0, int vx1, int vy1) {
  const std::vector<ViewTile> tiles = CanvViewTiles(canvas, vx0, vy0, vx1, vy1);
  if (tiles.empty()) return;
  DisplayDc target(canvas, dc);
  if (!target.get()) return;
  // The tiles are rendered on the workers a few at a time and drawn here in
  // turn, as the device context belongs to this thread; the next few reuse
  // the memory of the ones drawn.
  const int count = static_cast<int>(tiles.size());
  const int batch = 2 * WorkPoolThreads();
  for (int first = 0; first < count; first += batch) {
    const int n = std::min(batch, count - first);
    std::vector<RenderedTile> rendered = CanvRenderViewTiles(canvas, &tiles[first], n);
    for (int k = 0; k < n; ++k) {
      const ViewTile& t = tiles[first + k];
      if (rendered[k].bitmap) {
        g_DibRec.Draw(target.get(), rendered[k].bitmap, rendered[k].x, rendered[k].y);
        if (canvas->grid[kGridShown]) DrawGrid(canvas, target.get(), t.ix0, t.iy0, t.ix1, t.iy1, 0, 0);
      }
      g_DibRec.Free(&rendered[k].bitmap);
    }
  }
}
