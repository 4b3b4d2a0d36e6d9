// The layer tool on a canvas without windows: a scripted mouse, a
// recording host for the repaints and a recording frame for the menu, the
// questions, the drag and the frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/tools/recording_host.h"
#include "tests/tools/scripted_input.h"
#include "tests/tools/tool_frame_recorder.h"
#include "tools/select/sel_layer.h"
#include "tools/select/sel_manager.h"

namespace {

class SelLayerTest : public ::testing::Test {
 protected:
  SelLayerTest() : canvas(200, 150) {
    lower = canvas.AddLayer(10, 10, 80, 60, {0, 0, 255}, 255);   // layer 1
    upper = canvas.AddLayer(50, 40, 80, 60, {0, 255, 0}, 255);   // layer 2, over the lower one at (50..89, 40..69)
    hidden = canvas.AddLayer(100, 100, 50, 40, {255, 0, 0}, 255, BlendHidden);  // layer 3
    canvas->curPlane = 0;
  }
  void SetUp() override {
    saved = g_AppState.paint.ToolId;
    g_AppState.paint.ToolId = CMD_TOOL_LAYER;
  }
  void TearDown() override { g_AppState.paint.ToolId = saved; }
  // A click: the press and one more read with the button still down.
  void Click(int x, int y) {
    ScriptedInput input({{x, y}, {x, y}});
    EXPECT_EQ(SelMouseDown(canvas.get()), 1);
  }
  void RightClick(int x, int y) {
    ScriptedInput input({{x, y}}, 0x02);
    EXPECT_EQ(SelRClick(canvas.get()), 1);
  }
  int Framed() {
    int framed = -1;
    for (int l = 0; l < CanvLayerCount(canvas.get()); ++l)
      if (canvas.Plane(l, kPlaneColor).picked == kLayerFramed) {
        EXPECT_EQ(framed, -1) << "one layer is framed at a time";
        framed = l;
      }
    return framed;
  }
  DocCanvas canvas;
  RecordingHost host;
  ToolFrameRecorder frame;
  int lower = 0, upper = 0, hidden = 0;
  int32_t saved = 0;
};

TEST_F(SelLayerTest, ClickPicksTheTopmostVisibleLayerUnderTheCursor) {
  struct Case {
    int x, y;
    int layer;
  } cases[] = {
      {60, 50, 2},    // both layers: the upper one
      {20, 20, 1},    // the lower one alone
      {110, 110, 0},  // the hidden layer is passed over
      {195, 5, 0},    // outside every layer: the base
  };
  for (const Case& c : cases) {
    Click(c.x, c.y);
    EXPECT_EQ(Framed(), c.layer) << c.x << "," << c.y;
    EXPECT_EQ(canvas->curPlane, c.layer * kPlanesPerLayer);
    EXPECT_EQ(canvas->selShapes[kSelLayerFrame].kind, kSelKindLayerFrames);
  }
  EXPECT_EQ(frame.Drags(), 0);
}

TEST_F(SelLayerTest, FramesAreDrawnWithCornerSquaresButNotForTheBase) {
  Click(20, 20);
  frame.ClearRects();
  EXPECT_EQ(SelLayerXor(canvas.get()), 1);
  const std::vector<ViewRect> want = {
      {10, 10, 89, 69}, {6, 6, 14, 14}, {85, 6, 93, 14}, {85, 65, 93, 73}, {6, 65, 14, 73}};
  EXPECT_EQ(frame.Rects(), want);

  Click(195, 5);
  frame.ClearRects();
  SelXorDraw(canvas.get(), 1);
  EXPECT_TRUE(frame.Rects().empty()) << "the base layer gets no frame";

  canvas->selShapes[kSelLayerFrame].kind = 0;
  EXPECT_EQ(SelLayerXor(canvas.get()), 0);
}

TEST_F(SelLayerTest, OnlyAFramedLayerIsDraggedAndOnlyBeyondFourPixels) {
  // Not framed yet: a long drag moves nothing; the release frames it.
  {
    ScriptedInput input({{20, 20}, {30, 30}, {60, 60}});
    SelMouseDown(canvas.get());
  }
  EXPECT_EQ(frame.Drags(), 0);
  EXPECT_EQ(Framed(), lower);
  // Framed: four pixels is still a click, five hands the drag over.
  {
    ScriptedInput input({{20, 20}, {24, 16}, {24, 24}});
    SelMouseDown(canvas.get());
  }
  EXPECT_EQ(frame.Drags(), 0);
  {
    ScriptedInput input({{20, 20}, {22, 22}, {25, 20}, {40, 40}});
    SelMouseDown(canvas.get());
    EXPECT_EQ(input.Reads(), 3) << "the drag is handed over at the first move beyond 4 pixels";
  }
  EXPECT_EQ(frame.Drags(), 1);
}

TEST_F(SelLayerTest, FirstRightClickSelectsAndTheSecondOpensTheMenu) {
  RightClick(20, 20);
  EXPECT_TRUE(frame.Popups().empty());
  EXPECT_EQ(Framed(), lower);
  EXPECT_EQ(canvas->modified, 1);
  RightClick(20, 20);
  ASSERT_EQ(frame.Popups().size(), 1u);
  EXPECT_EQ(frame.Popups()[0].menu, kPopupObjectMenu);
  EXPECT_TRUE(frame.Popups()[0].greyed.empty());

  // The right button does not pass over a hidden layer: it selects it.
  RightClick(110, 110);
  EXPECT_EQ(Framed(), 0) << "the unframed hidden layer goes to a click, which passes over it";
  canvas.Plane(hidden, kPlaneColor).picked = kLayerFramed;
  canvas.Plane(0, kPlaneColor).picked = kLayerUnframed;
  RightClick(110, 110);
  EXPECT_EQ(frame.Popups().size(), 2u);
}

TEST_F(SelLayerTest, TheBaseLayerOffersOnlyItsOptions) {
  Click(195, 5);
  frame.Choose(CMD_LAYER_MENU_FRONT);
  RightClick(195, 5);
  ASSERT_EQ(frame.Popups().size(), 1u);
  const std::vector<int> greyed = {CMD_LAYER_MENU_DELETE, CMD_LAYER_MENU_FRONT, CMD_LAYER_MENU_BACK,
                                   CMD_LAYER_MENU_FORWARD, CMD_LAYER_MENU_BACKWARD};
  EXPECT_EQ(frame.Popups()[0].greyed, greyed);
  EXPECT_EQ(canvas.LayerNames().size(), 4u);
  EXPECT_EQ(canvas->planes[0][0].picked, kLayerFramed) << "nothing moved";
  frame.Choose(CMD_LAYER_MENU_OPTIONS);
  RightClick(195, 5);
  EXPECT_EQ(frame.OptionsFor(), std::vector<int>{0});
}

TEST_F(SelLayerTest, MenuMovesTheFramedLayerThroughTheStack) {
  const std::vector<std::string> start = canvas.LayerNames();
  struct Case {
    int command;
    int from;
    std::vector<int> order;  // old layer numbers bottom up afterwards
  } cases[] = {
      {CMD_LAYER_MENU_BACK, 3, {0, 3, 1, 2}},      // directly above the base
      {CMD_LAYER_MENU_FRONT, 1, {0, 2, 3, 1}},
      {CMD_LAYER_MENU_FORWARD, 1, {0, 2, 1, 3}},
      {CMD_LAYER_MENU_BACKWARD, 2, {0, 2, 1, 3}},
      {CMD_LAYER_MENU_FORWARD, 3, {0, 1, 2, 3}},   // already on top: refused
      {CMD_LAYER_MENU_BACKWARD, 1, {0, 1, 2, 3}},  // would reach the base: refused
  };
  for (const Case& c : cases) {
    DocCanvas fresh(200, 150);
    for (int l = 1; l <= 3; ++l) fresh.AddLayer(10 * l, 10 * l, 30, 30, {0, 0, 0}, 255);
    const std::vector<std::string> names = fresh.LayerNames();
    fresh.Plane(c.from, kPlaneColor).picked = kLayerFramed;
    fresh->selShapes[kSelLayerFrame].kind = kSelKindLayerFrames;
    frame.Choose(c.command);
    const int at = 10 * c.from + 5;
    ScriptedInput input({{at, at}}, 0x02);
    SelLayerPopup(fresh.get());
    std::vector<std::string> want;
    for (int l : c.order) want.push_back(names[l]);
    EXPECT_EQ(fresh.LayerNames(), want) << c.command << " on layer " << c.from;
  }
  EXPECT_EQ(canvas.LayerNames(), start);
}

TEST_F(SelLayerTest, DeleteAsksWithTheLayerNameAndDeletesOnlyOnYes) {
  Click(20, 20);
  const std::string name = canvas.Plane(lower, kPlaneColor).name;
  frame.Choose(CMD_LAYER_MENU_DELETE);
  frame.Answer(0);
  RightClick(20, 20);
  ASSERT_EQ(frame.Questions().size(), 1u);
#ifdef _WIN32
  // The program's string names the layer (the native build has no strings).
  EXPECT_NE(frame.Questions()[0].find("[" + name + "]"), std::string::npos) << frame.Questions()[0];
#endif
  EXPECT_EQ(canvas.LayerNames().size(), 4u);
  EXPECT_EQ(frame.PanelBalance(), 0);
  g_CanvUndo.CanvUndoSave(canvas.get(), 0, 1);
  ASSERT_EQ(canvas->undoCount, 1);
  frame.Answer(1);
  RightClick(20, 20);
  EXPECT_EQ(canvas.LayerNames().size(), 3u);
  EXPECT_EQ(canvas->undoCount, 0) << "deleting a layer cannot be undone";
  EXPECT_EQ(frame.PanelBalance(), 0);
}

}  // namespace
