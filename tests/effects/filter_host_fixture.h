// What the filter host's tests share: the paint settings of a full-strength
// write-back (put back afterwards), and a 16 x 12 white canvas with a 5 x 4
// layer at (3, 2) whose colour plane is current.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "effects/filter/filter_host.h"
#include "tests/core/doc_fixture.h"
#include "tools/tone/tone.h"

const Bgr kWhite = {255, 255, 255};
const Bgr kLayerColour = {40, 90, 200};
const Bgr kInverted = {215, 165, 55};

class FilterHostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = g_AppState;
    g_AppState.paint.opacity = 255;
    g_AppState.paint.density = 255;
    for (int32_t& may : g_AppState.channelMayChange) may = 1;
    g_AppState.channelLockMode = 0;
    FilterFreeDib();
  }
  void TearDown() override {
    FilterFreeDib();
    std::memset(g_ToneMask.Choice, 0, sizeof(g_ToneMask.Choice));
    g_AppState = saved;
  }

  void SmallLayer(DocCanvas& canvas) {
    layer = canvas.AddLayer(3, 2, 5, 4, kLayerColour, 255);
    canvas->curPlane = PlaneIndexOf(layer, kPlaneColor);
    canvas->modified = 0;
  }
  // Every pixel of the layer is expected to be inside (canvas pixels of the
  // inclusive box) or outside.
  void ExpectLayer(DocCanvas& canvas, Bgr inside, Bgr outside, int l, int t, int r, int b) {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const bool in = x + 3 >= l && x + 3 <= r && y + 2 >= t && y + 2 <= b;
        EXPECT_EQ(canvas.GetColor(layer, x, y), in ? inside : outside) << x << "," << y;
      }
  }
  void ExpectBaseWhite(DocCanvas& canvas) {
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(canvas.GetColor(0, x, y), kWhite) << x << "," << y;
  }

  AppState saved;
  int layer = 0;
};
