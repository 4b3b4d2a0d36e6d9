#include "core/doc/view_zoom.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/dib/dither_levels.h"
#include "core/doc/composite.h"
#include "core/doc/layers.h"
#include "core/doc/view_coords.h"
#include "core/doc/view_render.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"

namespace {

bool Is32(const DibRec* rec) { return rec && rec->block && rec->bitsPerPixel == 32 && rec->width >= 1 && rec->height >= 1; }

int Clamp(int value, int last) { return value < 0 ? 0 : value > last ? last : value; }

}  // namespace

namespace {

// The source column of every target column, once for all rows.
std::vector<int> SourceColumns(const CanvData* canvas, int dx, int count, int ix0, int last) {
  std::vector<int> columns(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) columns[j] = Clamp(CanvViewToImageX(canvas, dx + j) - ix0, last);
  return columns;
}

void Gather(uint8_t* out, const uint8_t* in, const std::vector<int>& columns) {
  for (size_t j = 0; j < columns.size(); ++j) std::memcpy(out + 4 * j, in + 4 * columns[j], 4);
}

// Fills the target row by row: fill(out, r, next) writes target row out
// from source row r (0-based from iy0), false when it cannot; next is the
// canvas row the view shows below it when that is a later one (it may lie
// past the source, in the tile below), else -1. A target row that shows the
// same source row as the one above is a copy of it.
template <typename Fill>
int ZoomRows(const CanvData* canvas, DibRec* target, int dy, int iy0, int height, Fill fill) {
  const size_t rowBytes = 4 * static_cast<size_t>(target->width);
  int previous = -1;
  for (int i = 0; i < target->height; ++i) {
    const int r = Clamp(CanvViewToImageY(canvas, dy + i) - iy0, height - 1);
    uint8_t* out = DibRecRow(target, i);
    if (r == previous) {
      std::memcpy(out, DibRecRow(target, i - 1), rowBytes);
      continue;
    }
    const int below = CanvViewToImageY(canvas, dy + i + 1);
    const int next = below > iy0 + r && below < canvas->height ? below : -1;
    if (!fill(out, r, next)) return 0;
    previous = r;
  }
  return 1;
}

// Whether the view shows the composite and nothing drawn over it, whose
// pixels can be composited one by one.
bool ShowsBareComposite(CanvData* canvas, int overlays) {
  if (!PlaneIndexValid(canvas->curPlane)) return false;
  const int kind = CanvPlane(canvas, canvas->curPlane)->dispKind;
  return (kind == kDispComposite || kind == kDispComposite2) && !(overlays && CanvHasOverlays(canvas));
}

}  // namespace

int CanvZoomDib(CanvData* canvas, const DibRec* source, int ix0, int iy0, DibRec* target, int dx, int dy) {
  if (!Is32(source) || !Is32(target)) return 0;
  const std::vector<int> columns = SourceColumns(canvas, dx, target->width, ix0, source->width - 1);
  return ZoomRows(canvas, target, dy, iy0, source->height, [&](uint8_t* out, int r, int) {
    Gather(out, DibRecRow(source, r), columns);
    return true;
  });
}

int CanvRenderZoomed(CanvData* canvas, int ix0, int iy0, int ix1, int iy1, DibRec* target, int dx, int dy,
                     int overlays, int rawBase) {
  if (!Is32(target) || ix1 < ix0 || iy1 < iy0) return 0;
  const int width = static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(ix1) - ix0 + 1));
  const int height = static_cast<int>(std::min<int64_t>(INT32_MAX, static_cast<int64_t>(iy1) - iy0 + 1));
  std::vector<int> columns = SourceColumns(canvas, dx, target->width, ix0, width - 1);
  if (ShowsBareComposite(canvas, overlays)) {
    // Only the pixels the view shows are composited, through one plan for
    // the tile's rows. Each thread keeps its plan from tile to tile, so that
    // a redraw does not ask the heap, which every thread shares, for the
    // plans' memory again and again.
    for (int& c : columns) c += ix0;
    static thread_local c_ShownColumns shown;
    shown.Plan(canvas, columns.data(), target->width);
    return ZoomRows(canvas, target, dy, iy0, height, [&](uint8_t* out, int r, int next) {
      return shown.Composite(iy0 + r, out, rawBase, next) == 1;
    });
  }
  DibRec* line = DibRecForRect(ix0, 0, ix1, 0, 32);
  if (!line) return 0;
  const int done = ZoomRows(canvas, target, dy, iy0, height, [&](uint8_t* out, int r, int) {
    if (!CanvRenderInto(canvas, ix0, iy0 + r, line, overlays, rawBase)) return false;
    Gather(out, DibRecRow(line, 0), columns);
    return true;
  });
  g_DibRec.Free(&line);
  return done;
}

namespace {

// The dither level of each channel value c mod 8.
constexpr int kLevelOf[8] = {0, 1, 4, 8, 9, 11, 13, 15};

// The dithered value of every channel value at every pattern row and column.
struct DitherTable {
  uint8_t out[8][8][256];
  DitherTable() {
    for (int r = 0; r < 8; ++r)
      for (int b = 0; b < 8; ++b)
        for (int c = 0; c < 256; ++c) {
          int q = c / 8;
          if (q < 31 && (kDitherLevels[kLevelOf[c % 8]][r] >> b & 1)) ++q;
          out[r][b][c] = static_cast<uint8_t>(q * 255 / 31);
        }
  }
};

const DitherTable& Dither() {
  static const DitherTable table;
  return table;
}

int Mod8(int value) { return ((value % 8) + 8) % 8; }

}  // namespace

void DitherDib16(DibRec* bitmap, int phaseX, int phaseY) {
  if (g_AppState.screenBits != 15 && g_AppState.screenBits != 16) return;
  if (!Is32(bitmap)) return;
  const DitherTable& table = Dither();
  const int firstBit = Mod8(phaseX);
  for (int i = 0; i < bitmap->height; ++i) {
    const auto& row = table.out[Mod8(i + phaseY)];
    uint8_t* p = DibRecRow(bitmap, i);
    for (int j = 0, b = firstBit; j < bitmap->width; ++j, p += 4, b = (b + 1) & 7) {
      const uint8_t* level = row[b];
      p[0] = level[p[0]];
      p[1] = level[p[1]];
      p[2] = level[p[2]];
    }
  }
}
