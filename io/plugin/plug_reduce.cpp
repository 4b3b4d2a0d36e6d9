// The reduction to 256 colours for writers that take only palette pictures:
// the most frequent colours on a 16-step grid, and every pixel dithered
// between its nearest palette colour and the colour whose midpoint with it
// lies nearest, by an ordered 8 x 8 pattern.
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/dib/dither_levels.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "io/plugin/plug_row_render.h"
#include "io/plugin/plugin.h"

namespace {

constexpr int kBins = 4096;

struct Rgb {
  int r, g, b;
};

int Distance(const Rgb& p, const Rgb& q) { return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b); }

// How a colour is drawn: its nearest palette entry, the entry whose
// midpoint with that one lies nearest to it, and the pattern level that
// mixes the two (level 0 draws only the nearest).
struct Mix {
  int nearest, partner, level;
};

Mix MixOf(const Rgb& p, const Rgb* palette) {
  int nearest = 0, best = Distance(p, palette[0]);
  for (int k = 1; k < 256; ++k) {
    const int d = Distance(p, palette[k]);
    if (d < best) best = d, nearest = k;
  }
  if (best == 0) return {nearest, nearest, 0};
  const Rgb& n = palette[nearest];
  int partner = 0, bestMid = -1;
  for (int k = 0; k < 256; ++k) {
    const Rgb& m = palette[k];
    const int d = std::abs(m.r + n.r - 2 * p.r) + std::abs(m.g + n.g - 2 * p.g) + std::abs(m.b + n.b - 2 * p.b);
    if (bestMid < 0 || d < bestMid) bestMid = d, partner = k;
  }
  return {nearest, partner, 15 * best / (best + Distance(p, palette[partner]))};
}

// The entry of a mix at column c and row r of the picture.
int Pick(const Mix& mix, int c, int r) {
  // The ordered patterns of the 16 levels, one byte per row of the 8 x 8
  // cell, bit 7 the leftmost column.
  return (kDitherLevels[mix.level][r & 7] >> (7 - (c & 7))) & 1 ? mix.partner : mix.nearest;
}

void Progress(int percent) { StatusMsg(kStatusToBar, kStatusWorking, percent); }

}  // namespace

PackedDib PlugReduceTo8(CanvData* canvas, int x0, int y0, int x1, int y1, uint64_t* size) {
  if (x0 < 0) {
    const PlaneData& base = canvas->planes[0][kPlaneColor];
    x0 = y0 = 0;
    x1 = base.width - 1;
    y1 = base.height - 1;
  }
  const int width = x1 - x0 + 1, height = y1 - y0 + 1;
  uint64_t outBytes = 0;
  PackedDib out = PackedDibCreate(width, height, 8, &outBytes);
  if (!out) return nullptr;
  PlugRowRender render;
  static thread_local int counts[kBins];
  std::memset(counts, 0, sizeof(counts));
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = render.Row(canvas, y0 + r, x0, x1);
    if (!row) {
      PackedDibFree(&out);
      return nullptr;
    }
    for (int c = 0; c < width; ++c, row += 4) ++counts[(row[2] >> 4) * 256 + (row[1] >> 4) * 16 + (row[0] >> 4)];
    Progress(height > 1 ? 50 * r / (height - 1) : 0);
  }

  Rgb palette[256];
  for (Rgb& entry : palette) {
    int bin = 0;
    for (int i = 0; i < kBins; ++i)
      if (counts[i] > 0 && counts[i] > counts[bin]) bin = i;
    if (counts[bin] <= 0) bin = 0;
    counts[bin] = -1;
    entry = {(bin >> 8) * 255 / 15, ((bin >> 4) & 15) * 255 / 15, (bin & 15) * 255 / 15};
  }

  uint8_t* indices = new (std::nothrow) uint8_t[width];
  if (!indices) {
    PackedDibFree(&out);
    return nullptr;
  }
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = render.Row(canvas, y0 + r, x0, x1);
    if (!row) {
      delete[] indices;
      PackedDibFree(&out);
      return nullptr;
    }
    Rgb last = {-1, -1, -1};
    Mix mix = {0, 0, 0};
    for (int c = 0; c < width; ++c, row += 4) {
      const Rgb p = {row[2], row[1], row[0]};
      if (p.r != last.r || p.g != last.g || p.b != last.b) mix = MixOf(p, palette);  // runs share the search
      last = p;
      indices[c] = static_cast<uint8_t>(Pick(mix, c, r));
    }
    PackedDibPutRun8(out, outBytes, r, 0, width - 1, indices);
    Progress(height > 1 ? 50 + 50 * r / (height - 1) : 50);
  }
  delete[] indices;
  uint8_t* quads = out + 40;
  for (int k = 0; k < 256; ++k) {
    quads[4 * k] = static_cast<uint8_t>(palette[k].b);
    quads[4 * k + 1] = static_cast<uint8_t>(palette[k].g);
    quads[4 * k + 2] = static_cast<uint8_t>(palette[k].r);
    quads[4 * k + 3] = 0;
  }
  StatusMsg(kStatusToBar, kStatusDone, 0);
  if (size) *size = outBytes;
  return out;
}
