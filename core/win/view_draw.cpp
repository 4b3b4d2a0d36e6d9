#include "core/win/view_draw.h"

#include "core/dib/dib_rec.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_render.h"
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

namespace {

// Dithers a finished tile where it lands, so that the pattern runs on
// across tiles without a seam, and draws it.
void DrawAt(HDC dc, DibRec* bitmap, int x, int y) {
  DitherDib16(bitmap, x, y);
  g_DibRec.Draw(dc, bitmap, x, y);
}

// The view pixels of the image rectangle at a zoom other than 100 per cent:
// whole image pixels, so they may start a little before the tile when an
// image pixel straddles its edge. Null when the bitmap cannot be made.
DibRec* Zoomed(CanvData* canvas, int ix0, int iy0, int ix1, int iy1, int* vx0, int* vy0) {
  *vx0 = CanvImageToViewX(canvas, ix0);
  *vy0 = CanvImageToViewY(canvas, iy0);
  const int vx1 = CanvImageToViewX(canvas, ix1 + 1) - 1, vy1 = CanvImageToViewY(canvas, iy1 + 1) - 1;
  DibRec* zoomed = DibRecForRect(*vx0, *vy0, vx1, vy1, 32);
  if (!zoomed) return nullptr;
  int done;
  if (canvas->zoom < 100.0) {
    // Most image rows are not shown: render only those that are.
    done = CanvRenderZoomed(canvas, ix0, iy0, ix1, iy1, zoomed, *vx0, *vy0, 1, 0);
  } else {
    DibRec* source = CanvRender(canvas, ix0, iy0, ix1, iy1, 1, 0);
    done = CanvZoomDib(canvas, source, ix0, iy0, zoomed, *vx0, *vy0);
    g_DibRec.Free(&source);
  }
  if (!done) g_DibRec.Free(&zoomed);
  return zoomed;
}

}  // namespace

void CanvRedrawTile(CanvData* canvas, HDC dc, int viewX, int viewY, int ix0, int iy0, int ix1, int iy1,
                    int columnOffset, int rowOffset) {
  DisplayDc target(canvas, dc);
  if (!target.get()) return;
  if (canvas->zoom == 100.0) {
    DibRec* source = CanvRender(canvas, ix0, iy0, ix1, iy1, 1, 0);
    if (!source) return;
    DrawAt(target.get(), source, viewX + columnOffset, viewY + rowOffset);
    g_DibRec.Free(&source);
  } else {
    int vx0, vy0;
    DibRec* zoomed = Zoomed(canvas, ix0, iy0, ix1, iy1, &vx0, &vy0);
    if (!zoomed) return;
    DrawAt(target.get(), zoomed, vx0 + columnOffset, vy0 + rowOffset);
    g_DibRec.Free(&zoomed);
  }
  if (canvas->grid[kGridShown]) DrawGrid(canvas, target.get(), ix0, iy0, ix1, iy1, columnOffset, rowOffset);
}

void CanvRedrawRect(CanvData* canvas, HDC dc, int vx0, int vy0, int vx1, int vy1) {
  const std::vector<ViewTile> tiles = CanvViewTiles(canvas, vx0, vy0, vx1, vy1);
  if (tiles.empty()) return;
  DisplayDc target(canvas, dc);
  if (!target.get()) return;
  for (const ViewTile& t : tiles) CanvRedrawTile(canvas, target.get(), t.viewX, t.viewY, t.ix0, t.iy0, t.ix1, t.iy1, 0, 0);
}
