/*
 * Changes the gradation settings and draws shape previews without a window, working on the one
 * global mask. The preview switches the mask's choices to a single shape, fetches its rows through
 * ToneMaskRow as a painting caller would, then puts the choices back.
 */
#include "tools/tone/tone_choose.h"

#include <algorithm>
#include <cstring>

#include "core/vms/vms.h"
#include "tools/tone/tone.h"

void ToneChooseShape(int shape) {
  c_ToneMask& m = g_ToneMask;
  std::fill(std::begin(m.Choice), std::end(m.Choice), 0);
  g_Vms.VmsFree(&m.textureImage);
  if (shape >= 0 && shape < kToneDlgShapes) m.Choice[shape] = 1;
}

int ToneAnyChoice() {
  const c_ToneMask& m = g_ToneMask;
  return std::any_of(std::begin(m.Choice), std::end(m.Choice), [](int32_t c) { return c != 0; }) ? 1 : 0;
}

int ToneAngleThumbX(int angle, int w) {
  return static_cast<int>(static_cast<int64_t>(w - 9) * std::clamp(angle, 0, kToneAngleMax) / kToneAngleMax + 4);
}

int ToneAngleAtX(int x, int w) {
  if (w <= 9) return 0;
  // In a bar 109 pixels wide, x = 54 gives 50 * 359 / 100 = 179, while ToneAngleThumbX puts angle
  // 180 at x = 54: both divisions truncate, so a trip there and back can lose a degree.
  const int64_t a = (static_cast<int64_t>(x) - 4) * kToneAngleMax / (w - 9);
  return static_cast<int>(std::clamp<int64_t>(a, 0, kToneAngleMax));
}

std::vector<uint32_t> ToneShapePreview(int shape, int w, int h) {
  std::vector<uint32_t> px;
  if (w <= 0 || h <= 0) return px;
  c_ToneMask& m = g_ToneMask;
  int32_t saved[kToneChoiceCount];
  std::memcpy(saved, m.Choice, sizeof(saved));
  std::fill(std::begin(m.Choice), std::end(m.Choice), 0);
  if (shape >= 0 && shape < kToneDlgShapes) m.Choice[shape] = 1;
  px.resize(static_cast<size_t>(w) * h);
  std::vector<uint8_t> row(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    ToneMaskRow(y, 0, w - 1, 0, 0, w - 1, h - 1, row.data(), 1);
    for (int x = 0; x < w; ++x) {
      const uint32_t g = 255u - row[x];
      px[static_cast<size_t>(y) * w + x] = g | g << 8 | g << 16;
    }
  }
  std::memcpy(m.Choice, saved, sizeof(saved));
  return px;
}
