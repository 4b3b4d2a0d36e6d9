// Small planes for the correction tests: a document whose base layer holds
// the given pixels, the settings the corrections read put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/model/app_state.h"
#include "effects/crct/crct_data.h"
#include "tests/core/doc_fixture.h"

class CrctTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = g_AppState;
    g_AppState.paint.opacity = 255;
  }
  void TearDown() override { g_AppState = saved; }

  // A 4 by 1 document (or the size given) with these base pixels, row by row.
  static void Fill(DocCanvas& canvas, const std::vector<Bgr>& pixels, int width) {
    for (size_t i = 0; i < pixels.size(); ++i)
      canvas.SetColor(0, static_cast<int>(i) % width, static_cast<int>(i) / width, pixels[i]);
  }
  static std::vector<Bgr> Row(DocCanvas& canvas, int width, int y = 0) {
    std::vector<Bgr> out;
    for (int x = 0; x < width; ++x) out.push_back(canvas.GetColor(0, x, y));
    return out;
  }
  // A record with table 1 and table 2 given by functions of the level.
  template <typename F1, typename F2>
  static CrctData Record(int mode, F1 t1, F2 t2) {
    CrctData r{};
    for (int i = 0; i < 256; ++i) {
      r.table1[i] = static_cast<uint8_t>(t1(i));
      r.table2[i] = static_cast<uint8_t>(t2(i));
    }
    r.channelMode = mode;
    r.pointCount = 5;
    return r;
  }
  static int Invert(int i) { return 255 - i; }
  static int Half(int i) { return i / 2; }

  AppState saved;
};

// Within one level on each colour, for the colour-model round trips.
inline bool Near(const Bgr& a, const Bgr& b) {
  return std::abs(a.b - b.b) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.r - b.r) <= 1;
}
