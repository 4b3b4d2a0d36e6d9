// The automatic tone balance.
#include "effects/crct/tone_bal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/color_models.h"
#include "core/doc/layer_io.h"
#include "core/model/canv_data.h"
#include "effects/crct/crct_data.h"
#include "effects/crct/histg_model.h"

// Stretches the tones of the current plane between two levels taken from its histogram. The
// histogram fills the state with counts, low, mid and high; the mapping turns these into a
// 256-entry table, and a row callback blends the result into the pixels by weight. The state must
// therefore be filled before it is applied. ToneBalRun does both in order and refuses a plane
// whose levels give nothing to stretch.
void ToneBalLevels(const int32_t counts[256], int64_t pixels, int32_t* low, int32_t* high) {
  // With 1000 pixels, low is the level where the running count passes 10 and high the one where it
  // reaches 990. With no pixels, low stays 255 and high is 0, which ToneBalRun rejects.
  const int64_t below = pixels / 100, above = pixels * 99 / 100;
  *low = 255;
  int64_t sum = 0;
  for (int v = 0; v < 256; ++v) {
    sum += counts[v];
    if (sum > below) {
      *low = v;
      break;
    }
  }
  *high = 0;
  sum = 0;
  for (int v = 0; v < 256; ++v) {
    sum += counts[v];
    if (sum >= above) {
      *high = v;
      break;
    }
  }
}

void ToneBalHistogram(CanvData* canvas, ToneBalState* state) {
  std::memset(state->counts, 0, sizeof(state->counts));
  state->largest = 0;
  state->pixels = 0;
  if (canvas && PlaneIndexValid(canvas->curPlane)) {
    const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
    // Only the part of the plane inside the canvas counts.
    const int x0 = std::max(0, plane->x), x1 = std::min(canvas->width, plane->x + plane->width) - 1;
    const int y0 = std::max(0, plane->y), y1 = std::min(canvas->height, plane->y + plane->height) - 1;
    // An empty width would turn the row size below into a huge unsigned number. An empty height
    // needs no test, as the loop then does not run.
    if (plane->image && x0 <= x1) {
      std::vector<uint8_t> row(static_cast<size_t>(x1 - x0 + 1) * 4);
      for (int y = y0; y <= y1; ++y) {
        // A row that cannot be read is skipped before counting, so pixels stays in step with the
        // counts.
        if (!g_LayerIo.PlaneReadRow(canvas, y, x0, x1, row.data())) continue;
        for (int i = 0; i <= x1 - x0; ++i)
          ++state->counts[HistgLevelOf(kHistgBrightness, &row[static_cast<size_t>(i) * 4])];
        state->pixels += x1 - x0 + 1;
      }
      state->largest = *std::max_element(state->counts, state->counts + 256);
    }
  }
  ToneBalLevels(state->counts, state->pixels, &state->low, &state->high);
  state->mid = (3 * state->low + 2 * state->high) / 5;
}

int ToneBalMap(const ToneBalState& state, int v) {
  // The minimum of 1 prevents a division by zero when levels are close: low 10 and high 11 give
  // mid 10.
  const int hi = std::max(1, state.high - state.mid), lo = std::max(1, state.mid - state.low);
  // With low 20, mid 100 and high 220, v = 60 gives 40 * 127 / 80 = 63 and v = 160 gives 60 * 128
  // / 120 + 127 = 191. Values outside low..high are clamped afterwards.
  const int n = v < state.mid ? (v - state.low) * 127 / lo : (v - state.mid) * 128 / hi + 127;
  return std::clamp(n, 0, 255);
}

void ToneBalSatTable(uint8_t table[256]) {
  // The exponent is below 1, so no entry falls below its index; 0 and 255 stay put, and greys gain
  // no colour.
  const double g = std::log(140.0 / 255.0) / std::log(128.0 / 255.0);
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<uint8_t>(static_cast<int>(255.0 * std::pow(i / 255.0, g)) & 0xFF);
}

namespace {

struct RowTables {
  uint8_t map[256];
  uint8_t saturation[256];
  int lift;
};

void BalanceRow(const void* context, uint8_t* pixels, const uint8_t* weights, int count) {
  const RowTables& t = *static_cast<const RowTables*>(context);
  for (int i = 0; i < count; ++i) {
    uint8_t* px = pixels + static_cast<size_t>(i) * 4;
    const int w = weights[i];
    for (int c = 0; c < 3; ++c) px[c] = CrctBlend(w, px[c], t.map[px[c]]);
    if (!t.lift) continue;
    int h, s, v, r, g, b;
    // The pixel bytes run blue, green, red. The lift starts from the colour already mapped and
    // blended above, so the weight is applied a second time below.
    RgbToHsv(px[2], px[1], px[0], &h, &s, &v, 1);
    HsvToRgb(h, t.saturation[s], v, &r, &g, &b, 1);
    px[2] = CrctBlend(w, px[2], r);
    px[1] = CrctBlend(w, px[1], g);
    px[0] = CrctBlend(w, px[0], b);
  }
}

}  // namespace

int ToneBalApply(int target, int lift, CanvData* canvas, const ToneBalState& state) {
  if (target != 1) return 0;
  RowTables tables;
  for (int v = 0; v < 256; ++v) tables.map[v] = static_cast<uint8_t>(ToneBalMap(state, v));
  ToneBalSatTable(tables.saturation);
  tables.lift = lift;
  return CrctPlaneRows(canvas, 0, 0, BalanceRow, &tables);
}

int ToneBalRun(CanvData* canvas, void (*beforeChange)(CanvData* canvas)) {
  ToneBalState state;
  ToneBalHistogram(canvas, &state);
  // Without pixels, or with levels that do not spread, the mapping would
  // only throw the plane to black and white.
  if (state.pixels == 0 || state.high <= state.low) return 0;
  if (beforeChange) beforeChange(canvas);
  return ToneBalApply(1, 1, canvas, state);
}
