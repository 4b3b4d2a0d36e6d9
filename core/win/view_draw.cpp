#include "core/win/view_draw.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "core/dib/bmp_format.h"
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

// Records for the tiles' pictures, kept from one redraw to the next (as
// many as a large screen's redraw has tiles, and no more pixels than two
// large screens hold, for the records stay when the canvases close): a kept
// record whose block holds a tile's pixels takes the tile's size, instead
// of new memory for every tile. User-interface thread only.
class TileBitmaps {
 public:
  DibRec* Take(int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    const uint64_t bytes = 4 * static_cast<uint64_t>(width) * height;
    for (size_t k = 0; k < m_free.size(); ++k)
      if (m_free[k].bytes >= bytes) {
        const Kept kept = m_free[k];
        m_free.erase(m_free.begin() + static_cast<ptrdiff_t>(k));
        m_freeBytes -= kept.bytes;
        Reshape(kept.rec, width, height);
        m_bytes[kept.rec] = kept.bytes;
        return kept.rec;
      }
    DibRec* rec = g_DibRec.Create(width, height, 32);
    if (rec) m_bytes[rec] = bytes;
    return rec;
  }
  void Give(DibRec* rec) {
    if (!rec) return;
    m_free.push_back(Kept{rec, m_bytes[rec]});
    m_freeBytes += m_free.back().bytes;
    m_bytes.erase(rec);
    while (m_free.size() > kKept || m_freeBytes > kKeptBytes) {
      m_freeBytes -= m_free.front().bytes;
      g_DibRec.Free(&m_free.front().rec);
      m_free.erase(m_free.begin());
    }
  }

 private:
  struct Kept {
    DibRec* rec;
    uint64_t bytes;  // room for pixels in its block
  };
  // A 32-bit record of another size over the same block: the fields and the
  // header's sizes; the rows are written whole by the renderer.
  static void Reshape(DibRec* rec, int width, int height) {
    rec->width = width;
    rec->height = height;
    rec->stride = 4 * width;
    BmpInfoHeader header;
    std::memcpy(&header, rec->block, sizeof(header));
    header.biWidth = width;
    header.biHeight = height;
    std::memcpy(rec->block, &header, sizeof(header));
  }
  static constexpr size_t kKept = 256;
  static constexpr uint64_t kKeptBytes = 2ull * 2560 * 1600 * 4;
  std::vector<Kept> m_free;
  uint64_t m_freeBytes = 0;  // the room of the kept records
  std::map<DibRec*, uint64_t> m_bytes;  // the room of the records handed out
};

TileBitmaps& Bitmaps() {
  static TileBitmaps* bitmaps = new TileBitmaps();
  return *bitmaps;
}

void DrawTile(CanvData* canvas, HDC dc, const ViewTile& t, DibRec* bitmap, int ox, int oy) {
  const TilePlace place = CanvViewTilePlace(canvas, t);
  g_DibRec.Draw(dc, bitmap, place.x + ox, place.y + oy);
  if (canvas->grid[kGridShown]) DrawGrid(canvas, dc, t.ix0, t.iy0, t.ix1, t.iy1, ox, oy);
}

// A band's picture where every tile was made, else the tiles that were (a
// tile that could not be made leaves what the view showed), and the grid of
// each drawn tile over it.
void DrawBand(CanvData* canvas, HDC dc, const ViewBand& band, const ViewTile* tiles, const DibRec* bitmap,
              const bool* done) {
  const int end = band.first + band.count;
  const bool whole = std::all_of(done + band.first, done + end, [](bool d) { return d; });
  if (whole) g_DibRec.Draw(dc, bitmap, band.place.x, band.place.y);
  for (int k = band.first; k < end; ++k) {
    if (!done[k]) continue;
    if (!whole) {
      const TilePlace place = CanvViewTilePlace(canvas, tiles[k]);
      const DibRec window = CanvBandWindow(canvas, band, tiles, k, bitmap);
      g_DibRec.DrawColumns(dc, bitmap, place.x, place.y, place.x - band.place.x, window.width);
    }
    if (canvas->grid[kGridShown]) DrawGrid(canvas, dc, tiles[k].ix0, tiles[k].iy0, tiles[k].ix1, tiles[k].iy1, 0, 0);
  }
}

}  // namespace

void CanvRedrawTile(CanvData* canvas, HDC dc, int viewX, int viewY, int ix0, int iy0, int ix1, int iy1,
                    int columnOffset, int rowOffset) {
  DisplayDc target(canvas, dc);
  if (!target.get()) return;
  const ViewTile tile = {viewX, viewY, ix0, iy0, ix1, iy1};
  const TilePlace place = CanvViewTilePlace(canvas, tile);
  DibRec* bitmap = Bitmaps().Take(place.width, place.height);
  if (bitmap && CanvRenderViewTileInto(canvas, tile, bitmap)) {
    // Dithered where it lands, so that the pattern runs on across tiles.
    DitherDib16(bitmap, place.x + columnOffset, place.y + rowOffset);
    DrawTile(canvas, target.get(), tile, bitmap, columnOffset, rowOffset);
  }
  Bitmaps().Give(bitmap);
}

void CanvRedrawRect(CanvData* canvas, HDC dc, int vx0, int vy0, int vx1, int vy1) {
  const std::vector<ViewTile> tiles = CanvViewTiles(canvas, vx0, vy0, vx1, vy1);
  if (tiles.empty()) return;
  DisplayDc target(canvas, dc);
  if (!target.get()) return;
  const int count = static_cast<int>(tiles.size());
  if (!CanvViewTilesShared(canvas, tiles.data(), count)) {
    for (const ViewTile& t : tiles) CanvRedrawTile(canvas, target.get(), t.viewX, t.viewY, t.ix0, t.iy0, t.ix1, t.iy1, 0, 0);
    return;
  }
  // The tiles are rendered on the workers together, each into its place in
  // the picture of its row of tiles, and drawn here band by band, as the
  // device context belongs to this thread.
  const std::vector<ViewBand> bands = CanvViewBands(canvas, tiles.data(), count);
  std::vector<DibRec*> bandBitmaps(bands.size());
  std::vector<DibRec> windows(tiles.size());
  std::vector<DibRec*> bitmaps(tiles.size());
  std::unique_ptr<bool[]> done(new bool[tiles.size()]);
  for (size_t b = 0; b < bands.size(); ++b) {
    const ViewBand& band = bands[b];
    bandBitmaps[b] = Bitmaps().Take(band.place.width, band.place.height);
    for (int k = band.first; k < band.first + band.count; ++k) {
      if (bandBitmaps[b]) windows[k] = CanvBandWindow(canvas, band, tiles.data(), k, bandBitmaps[b]);
      bitmaps[k] = bandBitmaps[b] ? &windows[k] : nullptr;
    }
  }
  CanvRenderViewTiles(canvas, tiles.data(), count, bitmaps.data(), done.get());
  for (size_t b = 0; b < bands.size(); ++b) {
    const ViewBand& band = bands[b];
    if (bandBitmaps[b]) DrawBand(canvas, target.get(), band, tiles.data(), bandBitmaps[b], done.get());
    Bitmaps().Give(bandBitmaps[b]);
  }
}
