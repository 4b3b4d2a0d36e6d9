/*
 * Cuts a view rectangle into tiles and finds grid-line positions, by arithmetic alone. The
 * rectangle is converted to image pixels to be clipped to the picture, then back to view pixels,
 * where it is walked in equal steps; each step is converted once more to the image pixels it
 * shows.
 */
#include "core/doc/view_tiles.h"

#include <algorithm>
#include <cstdint>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"

namespace {
constexpr int kSmallTile = 64;
constexpr int kLargeTile = 128;
}  // namespace

int CanvTileSize(int width, int height) {
  // Only whole squares count: 255 x 255 gives 1 and so side 64, 256 x 128 gives 2 and so side 128.
  const int64_t squares = static_cast<int64_t>(width / kLargeTile) * (height / kLargeTile);
  return squares <= 1 ? kSmallTile : kLargeTile;
}

std::vector<ViewTile> CanvViewTiles(const CanvData* canvas, int vx0, int vy0, int vx1, int vy1) {
  std::vector<ViewTile> tiles;
  const int w = canvas->width, h = canvas->height;
  int ix0 = CanvViewToImageX(canvas, vx0), iy0 = CanvViewToImageY(canvas, vy0);
  int ix1 = CanvViewToImageX(canvas, vx1), iy1 = CanvViewToImageY(canvas, vy1);
  if (ix1 < 0 || iy1 < 0 || ix0 > w - 1 || iy0 > h - 1 || ix0 > ix1 || iy0 > iy1) return tiles;
  ix0 = std::max(0, ix0), iy0 = std::max(0, iy0);
  ix1 = std::min(w - 1, ix1), iy1 = std::min(h - 1, iy1);
  const int left = CanvImageToViewX(canvas, ix0), top = CanvImageToViewY(canvas, iy0);
  const int right = CanvImageToViewX(canvas, ix1), bottom = CanvImageToViewY(canvas, iy1);
  const int size = CanvTileSize(right - left + 1, bottom - top + 1);
  // The counter is 64 bits wide because the last step may go past the int range.
  for (int64_t ty = top; ty <= bottom; ty += size) {
    const int y = static_cast<int>(ty);
    const int yEnd = static_cast<int>(std::min<int64_t>(bottom, ty + size - 1));
    const int tileTop = CanvViewToImageY(canvas, y);
    // Converting the view row after the tile's end gives the row where the next tile starts, hence
    // the shared row; the cap is h, one past the last image row.
    const int tileBottom = std::min(h, CanvViewToImageY(canvas, yEnd + 1));
    for (int64_t tx = left; tx <= right; tx += size) {
      const int x = static_cast<int>(tx);
      const int xEnd = static_cast<int>(std::min<int64_t>(right, tx + size - 1));
      const ViewTile tile = {x, y, CanvViewToImageX(canvas, x), tileTop,
                             std::min(w, CanvViewToImageX(canvas, xEnd + 1)), tileBottom};
      if (tile.ix0 <= tile.ix1 && tile.iy0 <= tile.iy1) tiles.push_back(tile);
    }
  }
  return tiles;
}

std::vector<int> CanvGridLines(int step, int i0, int i1) {
  // A step of 0 would divide by zero; 1 draws a line at every pixel.
  const int64_t s = std::max(1, step);
  const int64_t before = static_cast<int64_t>(i0) - 1;
  const int64_t below = s * (before / s);  // truncating toward zero
  // Step 8 and pixels 10..30: before is 9, below 8, so first is 16; last is 31 / 8 * 8 = 24.
  const int64_t first = below == before ? before : below + s;
  const int64_t last = (static_cast<int64_t>(i1) + 1) / s * s;
  std::vector<int> lines;
  for (int64_t x = first; x <= last; x += s) lines.push_back(static_cast<int>(x));
  return lines;
}
