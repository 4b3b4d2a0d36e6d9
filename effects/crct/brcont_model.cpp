// Brightness-contrast tables and passes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/vms/vms.h"
#include "effects/crct/brcont_model.h"
#include "effects/crct/curve_lut.h"

// Turns slider values into lookup tables and runs them as three passes: tone, balance, saturation.
// BrContBuildTables fills one table set, and Passes lays it out for both users: the preview chains
// the passes row by row at full weight, while BrContApply runs each over the whole plane through
// the record. Later passes therefore read what earlier ones wrote.
void BrContGammaTable(int s, uint8_t table[256]) {
  // Input 128 lands at about 3s + 128, so s = 20 lifts it to about 188, and s = 0 gives exponent
  // 1. The logarithm needs 3s + 128 above zero, so s must not go below -42.
  const double g = std::log((3.0 * s + 128.0) / 255.0) / std::log(128.0 / 255.0);
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(std::clamp(255.0 * std::pow(i / 255.0, g), 0.0, 255.0));
}

void BrContContrastCurve(int s, uint8_t table[256]) {
  CrctData curve{};
  // For s = 20 the inner points become (64, 24) and (192, 232), steeper about the fixed middle;
  // negative s flattens them.
  const int32_t points[5][2] = {
      {0, 0}, {64, std::max(0, 64 - 2 * s)}, {128, 128}, {192, std::min(255, 192 + 2 * s)}, {255, 255}};
  std::memcpy(curve.points, points, sizeof(points));
  curve.pointCount = 5;
  for (int i = 0; i < 256; ++i) curve.table1[i] = static_cast<uint8_t>(i);
  CurveBezierLut(&curve, 1, nullptr, nullptr);
  std::memcpy(table, curve.table1, 256);
}

void BrContBuildTables(const int32_t sliders[kBrContSliders], int model, BrContTables* t) {
  BrContContrastCurve(sliders[kBrContContrast], t->contrast);
  BrContGammaTable(sliders[kBrContBrightness], t->brightness);
  BrContGammaTable(sliders[kBrContSaturation], t->saturation);
  for (int k = 0; k < 3; ++k) {
    uint8_t table[256];
    BrContGammaTable(sliders[kBrContBalance0 + k], table);
    for (int i = 0; i < 256; ++i) t->balance.entry[i][k] = table[i];
  }
  t->model = model;
}

namespace {

// The passes in the order Apply runs them.
void Passes(const BrContTables& t, CrctPass passes[3]) {
  // The passes point into t, which must outlive them. Contrast is table 1 and so acts before
  // brightness.
  passes[0] = CrctPass{t.contrast, t.brightness, nullptr, kCrctToneTwice};
  passes[1] = CrctPass{nullptr, nullptr, &t.balance, t.model == kBrContCmy ? kCrctBalanceCmy : kCrctBalanceRgb};
  passes[2] = CrctPass{t.saturation, nullptr, nullptr, kCrctSatPass};
}

}  // namespace

void BrContMapRow(const BrContTables& tables, uint8_t* pixels, const uint8_t* weights, int count) {
  CrctPass passes[3];
  Passes(tables, passes);
  for (const CrctPass& pass : passes) CrctMapRow(pass, pixels, weights, count);
}

int BrContPreviewRender(const BrContTables& tables, c_Vms* source, c_Vms* target) {
  return CrctMapImage(
      source, target,
      [](const void* t, uint8_t* row, int n) { BrContMapRow(*static_cast<const BrContTables*>(t), row, nullptr, n); },
      &tables);
}

int BrContApply(const BrContTables& tables, CanvData* canvas, CrctData* record) {
  CrctPass passes[3];
  Passes(tables, passes);
  int done = 1;
  for (const CrctPass& pass : passes) {
    // Each pass runs through the record, as a tone curve does.
    if (pass.table1) std::memcpy(record->table1, pass.table1, 256);
    if (pass.table2) std::memcpy(record->table2, pass.table2, 256);
    record->channelMode = pass.channelMode;
    // The & lets later passes run even after one returns 0. At the end the record holds the
    // saturation table, the brightness table and the saturation mode.
    done &= CrctExec(1, canvas, record, &tables.balance, nullptr, nullptr);
  }
  return done;
}
