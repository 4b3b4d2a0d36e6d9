// The floating paste without windows: its arithmetic, the float's place and
// weight after a load, the corner and move drags under a scripted mouse,
// and the commit into a new layer, the current plane or nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/model/text_set.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/tools/paint_guard.h"
#include "tests/tools/recording_host.h"
#include "tests/tools/scripted_input.h"
#include "tests/tools/tool_frame_recorder.h"
#include "tools/paste/paste.h"
#include "tools/select/sel_manager.h"

namespace {

constexpr int kShift = 0x10;

TEST(PasteGeom, SourceIndexScalesTheBoxOntoThePicture) {
  struct Case {
    int offset, picture, box, want;
  } cases[] = {
      {0, 100, 50, 0},   {49, 100, 50, 99}, {25, 100, 50, 50}, {10, 10, 20, 4},
      {0, 5, 1, 0},      {3, 5, 1, 5 - 1},  {60, 100, 50, 99}, {-3, 100, 50, 0},  // clamped both ways
  };
  for (const Case& c : cases) EXPECT_EQ(PasteSourceIndex(c.offset, c.picture, c.box), c.want) << c.offset << "/" << c.box;
}

TEST(PasteGeom, ResolutionProportionsBoundsAndPlaces) {
  int w = 300, h = 200;
  PasteScaleByResolution(144, 36, 72, &w, &h);
  EXPECT_EQ(w, 600);
  EXPECT_EQ(h, 100);
  w = 300;
  PasteScaleByResolution(0, 0, 0, &w, &h);  // no resolution: unchanged
  EXPECT_EQ(w, 300);
  PasteScaleByResolution(96, 96, 0, &w, &h);  // the canvas's taken as at least 1
  EXPECT_EQ(w, 300 * 96);

  PasteRect r = {10, 10, 49, 99};
  PasteKeepAspect(&r, 40, 30, false);
  EXPECT_EQ(r.bottom, 10 + 30 - 1);
  r = {10, 50, 89, 80};
  PasteKeepAspect(&r, 40, 30, true);
  EXPECT_EQ(r.top, 80 - 60 + 1);
  r = {70, 60, 10, 5};
  PasteNormalise(&r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 70);
  EXPECT_EQ(r.bottom, 60);

  // A decorated text with its shadow to the left and below: a 107 by 49
  // rectangle, the text 4 pixels right of the float, the shadow 6 down.
  const PasteRect text = PasteBounds(kPasteSticker, 20, 30, 100, 40, -4, 6, 3);
  EXPECT_EQ(text.right - text.left + 1, 107);
  EXPECT_EQ(text.bottom - text.top + 1, 49);
  const PasteRect picture = PasteBounds(kPastePicture, 20, 30, 100, 40, -4, 6, 3);
  EXPECT_EQ(picture.right, 119);
  EXPECT_EQ(picture.bottom, 69);
  int tx, ty, sx, sy;
  PasteStickerPlaces(20, 30, -4, 6, &tx, &ty, &sx, &sy);
  EXPECT_EQ(tx, 24);
  EXPECT_EQ(ty, 30);
  EXPECT_EQ(sx, 20);
  EXPECT_EQ(sy, 36);
}

TEST(PasteGeom, PreviewBlendsByAlphaCutBySelection) {
  uint8_t screen[12] = {0, 0, 0, 0, 200, 200, 200, 0, 10, 20, 30, 0};
  const uint8_t picture[12] = {255, 255, 255, 0, 0, 0, 0, 0, 90, 90, 90, 0};
  const uint8_t alpha[3] = {255, 128, 255};
  const uint8_t selection[3] = {0, 0, 255};
  PastePreviewBlend(screen, picture, alpha, selection, 3);
  EXPECT_EQ(screen[0], 255);
  EXPECT_EQ(screen[4], MulTable[200][127]);
  EXPECT_EQ(screen[8], 10) << "outside the pasted selection the screen stays";
  uint8_t plain[4] = {7, 7, 7, 0};
  const uint8_t over[4] = {9, 8, 6, 0};
  PastePreviewBlend(plain, over, nullptr, nullptr, 1);
  EXPECT_EQ(plain[0], 9);
  EXPECT_EQ(plain[2], 6);
}

class PasteTest : public ::testing::Test {
 protected:
  PasteTest() : canvas(200, 150) { canvas->curPlane = 0; }
  void SetUp() override {
    saved = g_SelMgr;
    std::memset(&g_SelMgr, 0, sizeof(g_SelMgr));
    g_SelMgr.nodes = saved.nodes;
    g_AppState.paint.opacity = g_AppState.paint.density = 255;
    g_AppState.channelLockMode = 0;
    for (int32_t& f : g_AppState.channelMayChange) f = 1;
  }
  void TearDown() override {
    g_SelMgr.floatCommitted = 1;
    PasteFinish(canvas.get());
    g_SelMgr = saved;
  }
  // A float of a picture of w by h in one colour with one alpha, placed at
  // (x, y) in a box of its own size unless given.
  void Place(int x, int y, int w, int h, Bgr colour, int alpha, int boxW = 0, int boxH = 0) {
    c_SelMgr& m = g_SelMgr;
    m.floatImage = g_Vms.VmsCreate(w, h, 24, 0, 1);
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) g_Vms.VmsSetPixelRGB(m.floatImage, px, py, colour.r, colour.g, colour.b);
    m.floatAlpha = g_Vms.VmsCreate(w, h, 8, alpha, 1);
    m.draftCanvas = canvas.get();
    m.PasteMode = kPastePicture;
    m.floatX = x;
    m.floatY = y;
    m.floatWidth = boxW ? boxW : w;
    m.floatHeight = boxH ? boxH : h;
    PasteAdopt(canvas.get(), 1);
  }
  PaintGuard paint;
  DocCanvas canvas;
  RecordingHost host;
  ToolFrameRecorder frame;
  c_SelMgr saved;
};

TEST_F(PasteTest, AdoptFitsALargePictureAndWeighsItsAlphaBySelection) {
  c_SelMgr& m = g_SelMgr;
  m.floatImage = g_Vms.VmsCreate(400, 100, 24, 0, 1);
  m.floatAlpha = g_Vms.VmsCreate(400, 100, 8, 200, 1);
  m.floatSelMask = g_Vms.VmsCreate(400, 100, 8, 0, 1);
  g_Vms.VmsSetPixel(m.floatSelMask, 3, 0, 255);
  m.floatWidth = 400;
  m.floatHeight = 100;
  canvas->hScrollPos = 30;
  canvas->vScrollPos = 20;
  PasteAdopt(canvas.get(), 0);
  EXPECT_EQ(m.floatPlaced, 1);
  EXPECT_EQ(m.floatX, 30) << "the top-left of the visible view";
  EXPECT_EQ(m.floatY, 20);
  EXPECT_EQ(m.floatWidth, 200);
  EXPECT_EQ(m.floatHeight, 50);
  EXPECT_EQ(m.corners[2][0], 30 + 199);
  EXPECT_EQ(m.corners[2][1], 20 + 49);
  EXPECT_EQ(m.floatSelMask, nullptr);
  int v = -1;
  g_Vms.VmsGetPixel(m.floatAlpha, 2, 0, &v);
  EXPECT_EQ(v, 200);
  g_Vms.VmsGetPixel(m.floatAlpha, 3, 0, &v);
  EXPECT_EQ(v, 0);

  // A selection area alone becomes the alpha, inverted; one of another
  // size than the picture is not used.
  g_Vms.VmsFree(&m.floatAlpha);
  m.floatSelMask = g_Vms.VmsCreate(400, 100, 8, 40, 1);
  PasteAdopt(canvas.get(), 1);
  ASSERT_NE(m.floatAlpha, nullptr);
  g_Vms.VmsGetPixel(m.floatAlpha, 0, 0, &v);
  EXPECT_EQ(v, 215);
  g_Vms.VmsFree(&m.floatAlpha);
  m.floatAlpha = g_Vms.VmsCreate(399, 100, 8, 0, 1);
  PasteAdopt(canvas.get(), 1);
  EXPECT_EQ(m.floatAlpha, nullptr);
}

TEST_F(PasteTest, CommitWritesANewLayerAndSelectsTheLayerTool) {
  Place(30, 40, 20, 10, {0, 0, 255}, 128, 40, 20);
  g_SelMgr.shadowX = -4;  // left by an earlier text paste
  g_SelMgr.shadowY = 6;
  EXPECT_EQ(PasteCommit(canvas.get(), CMD_PASTE_MENU_PASTE, 0), 1);
  ASSERT_EQ(CanvLayerCount(canvas.get()), 2);
  const PlaneData& layer = canvas.Plane(1, kPlaneColor);
  EXPECT_EQ(layer.x, 30);
  EXPECT_EQ(layer.y, 40);
  EXPECT_EQ(layer.width, 40) << "the picture is scaled to the box";
  EXPECT_EQ(layer.height, 20);
  EXPECT_EQ(canvas.GetColor(1, 39, 19), (Bgr{0, 0, 255}));
  EXPECT_EQ(canvas.GetValue(1, kPlaneAlpha, 5, 5), 128);
  EXPECT_EQ(canvas->curPlane, 0) << "the plane current before comes back";
  EXPECT_EQ(canvas->undoCount, 1);
  EXPECT_EQ(canvas->modified, 1);
  EXPECT_EQ(frame.Presses(), std::vector<int>{CMD_TOOL_LAYER});
  EXPECT_EQ(g_SelMgr.floatPlaced, 0);
  EXPECT_EQ(g_SelMgr.floatImage, nullptr);
}

TEST_F(PasteTest, UndoTakesTheLayerCommitAwayAndRedoPutsItBack) {
  Place(30, 40, 20, 10, {0, 0, 255}, 128);
  ASSERT_EQ(PasteCommit(canvas.get(), CMD_PASTE_MENU_PASTE, 0), 1);
  ASSERT_EQ(CanvLayerCount(canvas.get()), 2);
  ASSERT_EQ(canvas->undoCount, 1);
  ASSERT_EQ(canvas.GetValue(1, kPlaneAlpha, 5, 5), 128);

  g_CanvUndo.CanvUndoStep(canvas.get(), 0);
  EXPECT_EQ(canvas->undoPos, 0);
  EXPECT_EQ(canvas.GetColor(1, 5, 5), (Bgr{255, 255, 255})) << "the new layer as it was added";
  EXPECT_EQ(canvas.GetValue(1, kPlaneAlpha, 5, 5), 0);
  EXPECT_EQ(g_CanvUndo.CanvCanRedo(canvas.get()), 1);

  g_CanvUndo.CanvUndoStep(canvas.get(), 1);
  EXPECT_EQ(canvas.GetColor(1, 5, 5), (Bgr{0, 0, 255}));
  EXPECT_EQ(canvas.GetValue(1, kPlaneAlpha, 5, 5), 128);
}

TEST_F(PasteTest, OpacityAndTheDirectWriteOfTheCurrentPlane) {
  g_AppState.paint.opacity = 128;
  Place(0, 0, 4, 4, {10, 20, 30}, 255);
  PasteCommit(canvas.get(), CMD_PASTE_MENU_PASTE, 0);
  EXPECT_EQ(canvas.GetValue(1, kPlaneAlpha, 1, 1), 128);

  // Mode 4 writes colour and alpha as they are, opacity or not.
  Place(2, 2, 3, 3, {40, 50, 60}, 77);
  canvas->curPlane = 1 * kPlanesPerLayer;
  PasteCommit(canvas.get(), 2, 0);
  EXPECT_EQ(CanvLayerCount(canvas.get()), 2) << "no new layer";
  EXPECT_EQ(canvas.GetColor(1, 3, 3), (Bgr{40, 50, 60}));
  EXPECT_EQ(canvas.GetValue(1, kPlaneAlpha, 3, 3), 77);
}

TEST_F(PasteTest, AGreyPictureIsWrittenAsGrey) {
  c_Vms* grey = g_Vms.VmsCreate(6, 2, 8, 0, 1);
  ASSERT_NE(grey, nullptr);
  for (int x = 0; x < 6; ++x) g_Vms.VmsSetPixel(grey, x, 1, 10 + 40 * x);
  PasteDrawPlanes(canvas.get(), grey, nullptr, 3, 4, 6, 2, kPasteDirect);
  for (int x = 0; x < 6; ++x) {
    const uint8_t v = static_cast<uint8_t>(10 + 40 * x);
    EXPECT_EQ(canvas.GetColor(0, 3 + x, 5), (Bgr{v, v, v})) << x;
  }
  EXPECT_EQ(canvas.GetColor(0, 5, 4), (Bgr{0, 0, 0}));
  g_Vms.VmsFree(&grey);
}

TEST_F(PasteTest, CancelAndAFullStackWriteNothing) {
  Place(5, 5, 10, 10, {0, 0, 0}, 255);
  EXPECT_EQ(PasteCommit(canvas.get(), CMD_PASTE_MENU_CANCEL, 0), 1);
  EXPECT_EQ(CanvLayerCount(canvas.get()), 1);
  EXPECT_EQ(frame.Presses(), std::vector<int>{CMD_TOOL_LAYER});
  EXPECT_EQ(PasteCommit(canvas.get(), 55, 0), 1) << "no image: nothing to do";

  // With every layer taken the float cannot be committed: the user is told
  // and it stays placed, through the Paste command and a change of tool or
  // canvas alike, until a layer is free.
  while (CanvLayerCount(canvas.get()) < kLayerMax) ASSERT_GE(LayerAdd(canvas.get(), 0, 0, 2, 2), 0);
  Place(5, 5, 10, 10, {0, 0, 0}, 255);
  const int undo = canvas->undoCount;
  for (int viaPaste : {1, 0}) {
    MessageLog log;
    if (viaPaste) EXPECT_EQ(PasteCommit(canvas.get(), CMD_PASTE_MENU_PASTE, 0), 1);
    else EXPECT_EQ(PasteEnd(canvas.get()), 0);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{DocText(IDS_NO_MEMORY)}) << viaPaste;
    EXPECT_EQ(CanvLayerCount(canvas.get()), kLayerMax);
    EXPECT_EQ(canvas->undoCount, undo);
    EXPECT_NE(g_SelMgr.floatImage, nullptr) << "the float is kept";
    EXPECT_EQ(g_SelMgr.floatPlaced, 1);
    EXPECT_EQ(g_SelMgr.floatCommitted, 0);
    EXPECT_EQ(frame.Presses().size(), 1u) << "the layer tool is not selected";
  }
  LayerDelete(canvas.get(), kLayerMax - 1);
  ASSERT_EQ(CanvLayerCount(canvas.get()), kLayerMax - 1);
  EXPECT_EQ(PasteEnd(canvas.get()), 1);
  EXPECT_EQ(g_SelMgr.floatImage, nullptr);
  EXPECT_EQ(CanvLayerCount(canvas.get()), kLayerMax);
}

TEST_F(PasteTest, EndingCommitsIntoTheCanvasTheFloatBelongsTo) {
  DocCanvas other(50, 50);
  Place(1, 2, 6, 7, {1, 2, 3}, 255);
  PasteEnd(other.get());
  EXPECT_EQ(CanvLayerCount(other.get()), 1);
  ASSERT_EQ(CanvLayerCount(canvas.get()), 2);
  EXPECT_EQ(canvas.Plane(1, kPlaneColor).x, 1);
  EXPECT_TRUE(frame.Presses().empty()) << "a forced commit leaves the tool";
  PasteEnd(canvas.get());  // nothing placed: nothing happens
  EXPECT_EQ(CanvLayerCount(canvas.get()), 2);
}

TEST_F(PasteTest, MoveKeepsTheGrabOffsetAndCornersResizeToANormalisedBox) {
  Place(10, 10, 40, 30, {0, 0, 0}, 255);
  {
    ScriptedInput input({{20, 20}, {20, 20}, {50, 45}, {60, 50}});
    EXPECT_EQ(PasteMove(canvas.get()), 1);
  }
  EXPECT_EQ(g_SelMgr.floatX, 50);
  EXPECT_EQ(g_SelMgr.floatY, 40);
  EXPECT_EQ(g_SelMgr.floatWidth, 40);
  {
    ScriptedInput input({{5, 5}});
    EXPECT_EQ(PasteMove(canvas.get()), 0) << "outside the box";
    EXPECT_EQ(PasteSize(canvas.get()), 0) << "not on a corner";
  }
  // The top-left corner dragged past the bottom-right one.
  {
    ScriptedInput input({{50, 40}, {100, 80}, {120, 95}});
    EXPECT_EQ(PasteSize(canvas.get()), 1);
  }
  EXPECT_EQ(g_SelMgr.floatX, 89);
  EXPECT_EQ(g_SelMgr.floatY, 69);
  EXPECT_EQ(g_SelMgr.floatWidth, 120 - 89 + 1);
  EXPECT_EQ(g_SelMgr.floatHeight, 95 - 69 + 1);
  // With Shift the height follows the width in the picture's proportions.
  {
    ScriptedInput input({{120, 95}, {168, 100}}, 0x01, {kShift});
    PasteSize(canvas.get());
  }
  EXPECT_EQ(g_SelMgr.floatWidth, 80);
  EXPECT_EQ(g_SelMgr.floatHeight, 60);
  EXPECT_EQ(g_SelMgr.floatY, 69);
}

TEST_F(PasteTest, HoverNamesTheCornerCursor) {
  Place(10, 10, 40, 30, {0, 0, 0}, 255);
  struct Case {
    int x, y;
    const char* name;
  } cases[] = {{10, 10, "posmove"}, {52, 41, "posmove"}, {53, 10, ""}, {30, 20, ""}};
  for (const Case& c : cases) {
    ScriptedInput input({{c.x, c.y}});
    char name[32] = "";
    PasteHover(canvas.get(), name);
    EXPECT_STREQ(name, c.name) << c.x << "," << c.y;
  }
}

// What the renderer of the tests was asked for: the shadow argument and
// the text of the settings it read.
int g_stickerShadow = -1;
std::string g_stickerText;

// The decorated-text renderer of the tests: ink at the text's top-left
// pixel and the frame's bottom-right one, at the requested sticker size.
int FakeSticker(int shadow, c_Vms** text, c_Vms** frame, c_Vms** backing) {
  g_stickerShadow = shadow;
  g_stickerText = g_TextSet.text;
  const int w = g_TextSet.stickerWidth, h = g_TextSet.stickerHeight;
  *text = g_Vms.VmsCreate(w, h, 8, 255, 1);
  *frame = g_Vms.VmsCreate(w, h, 8, 255, 1);
  *backing = g_Vms.VmsCreate(w, h, 8, 255, 1);
  g_Vms.VmsSetPixel(*text, 0, 0, 0);
  g_Vms.VmsSetPixel(*frame, w - 1, h - 1, 0);
  return 1;
}

// The decorated-text renderer when the DLL cannot draw the text, as when
// its images of the box's size find no memory.
int FailingSticker(int, c_Vms**, c_Vms**, c_Vms**) { return 0; }

// A text float resized beyond what the decorated-text DLL draws (30,000 a
// side, 16 M pixels), or one of a size it draws that it fails to draw, is
// refused with the memory message, not committed as an empty layer nor
// with an undo level of nothing. The placed text stays, box and all, so
// that once the box is made smaller it commits.
TEST_F(PasteTest, ATextBoxLargerThanTheDecoratedTextDrawsIsRefused) {
  const c_TextSet savedText = g_TextSet;
  struct Case {
    int id, width, height;
    ToolFrameRecorder::StickerFn render;
  } cases[] = {{CMD_PASTE_MENU_PASTE, 30001, 2, FakeSticker},
               {CMD_PASTE_MENU_PASTE, 4100, 4100, FakeSticker},
               {2, 30001, 2, FakeSticker},
               {CMD_PASTE_MENU_PASTE, 50, 20, FailingSticker},
               {1, 50, 20, FailingSticker}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    SCOPED_TRACE(c.id);
    frame.RenderStickers(c.render);
    Place(20, 30, 50, 20, {0, 0, 0}, 255);
    g_SelMgr.PasteMode = kPasteSticker;
    g_SelMgr.floatWidth = c.width;
    g_SelMgr.floatHeight = c.height;
    // Each case's commit below adds to the canvas.
    const int layers = CanvLayerCount(canvas.get()), undo = canvas->undoCount;
    const Bgr before = canvas.GetColor(0, 25, 35);
    MessageLog log;
    EXPECT_EQ(PasteCommit(canvas.get(), c.id, 0), 1);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{DocText(IDS_NO_MEMORY)});
    EXPECT_EQ(CanvLayerCount(canvas.get()), layers);
    EXPECT_EQ(canvas.GetColor(0, 25, 35), before) << "nothing written";
    EXPECT_EQ(canvas->undoCount, undo);
    ASSERT_NE(g_SelMgr.floatImage, nullptr) << "the placed text is kept";
    EXPECT_EQ(g_SelMgr.floatPlaced, 1);
    EXPECT_EQ(g_SelMgr.floatCommitted, 0);
    EXPECT_EQ(g_SelMgr.floatWidth, c.width);
    EXPECT_EQ(g_SelMgr.floatHeight, c.height);
    // Made smaller, to a size that the renderer draws, it commits.
    frame.RenderStickers(FakeSticker);
    g_SelMgr.floatWidth = 50;
    g_SelMgr.floatHeight = 20;
    MessageLog again;
    EXPECT_EQ(PasteCommit(canvas.get(), c.id, 0), 1);
    EXPECT_TRUE(again.Messages().empty());
    EXPECT_EQ(g_SelMgr.floatImage, nullptr) << "committed and ended";
    EXPECT_EQ(CanvLayerCount(canvas.get()), layers + (c.id == CMD_PASTE_MENU_PASTE ? 1 : 0));
    EXPECT_EQ(canvas->undoCount, undo + 1);
  }
  // A change of tool or canvas ends the float: it is refused the same way
  // and the text stays placed, box and all, on its own canvas, whichever
  // canvas the change comes from; made smaller, the next change commits it.
  frame.RenderStickers(FakeSticker);
  Place(20, 30, 50, 20, {0, 0, 0}, 255);
  g_SelMgr.PasteMode = kPasteSticker;
  g_SelMgr.floatWidth = 30001;
  const int layers = CanvLayerCount(canvas.get()), undo = canvas->undoCount;
  const size_t presses = frame.Presses().size();
  DocCanvas other(50, 50);
  for (CanvData* from : {canvas.get(), other.get(), canvas.get()}) {
    MessageLog log;
    EXPECT_EQ(PasteEnd(from), 0);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{DocText(IDS_NO_MEMORY)});
    ASSERT_NE(g_SelMgr.floatImage, nullptr) << "the placed text is kept";
    EXPECT_EQ(g_SelMgr.floatPlaced, 1);
    EXPECT_EQ(g_SelMgr.floatCommitted, 0);
    EXPECT_EQ(g_SelMgr.draftCanvas, canvas.get());
    EXPECT_EQ(g_SelMgr.floatWidth, 30001);
    EXPECT_EQ(CanvLayerCount(canvas.get()), layers);
    EXPECT_EQ(CanvLayerCount(other.get()), 1);
    EXPECT_EQ(canvas->undoCount, undo);
  }
  g_SelMgr.floatWidth = 50;
  MessageLog log;
  EXPECT_EQ(PasteEnd(other.get()), 1);
  EXPECT_TRUE(log.Messages().empty());
  EXPECT_EQ(g_SelMgr.floatImage, nullptr);
  EXPECT_EQ(CanvLayerCount(canvas.get()), layers + 1);
  EXPECT_EQ(CanvLayerCount(other.get()), 1);
  EXPECT_EQ(frame.Presses().size(), presses) << "a change of tool or canvas picks its own tool";
  g_TextSet = savedText;
}

TEST_F(PasteTest, DecoratedTextIsLaidOutAnewAtTheBoxSize) {
  const c_TextSet savedText = g_TextSet;
  frame.RenderStickers(FakeSticker);
  g_TextSet.shadowOn = 1;
  g_TextSet.shadowBlur = 0;
  g_TextSet.shadowR = 0;
  g_TextSet.shadowG = 0;
  g_TextSet.shadowB = 200;
  g_TextSet.frameR = 0;
  g_TextSet.frameG = 150;
  g_TextSet.frameB = 0;
  g_AppState.paint.CurColor = CurColorRec{};
  g_AppState.paint.CurColor.r = 255;
  g_AppState.paint.PenKind = 0;
  Place(20, 30, 50, 20, {0, 0, 0}, 255, 100, 40);
  g_SelMgr.PasteMode = kPasteSticker;
  g_SelMgr.shadowX = -4;
  g_SelMgr.shadowY = 6;
  PasteCommit(canvas.get(), CMD_PASTE_MENU_PASTE, 0);
  EXPECT_EQ(g_TextSet.stickerWidth, 100);
  EXPECT_EQ(g_TextSet.stickerHeight, 40);
  ASSERT_EQ(CanvLayerCount(canvas.get()), 2);
  const PlaneData& layer = canvas.Plane(1, kPlaneColor);
  EXPECT_EQ(layer.x, 20);
  EXPECT_EQ(layer.y, 30);
  EXPECT_EQ(layer.width, 104);
  EXPECT_EQ(layer.height, 46);
  EXPECT_EQ(canvas.GetColor(1, 4, 0), (Bgr{0, 0, 255})) << "the text 4 right of the float, in the brush colour";
  EXPECT_EQ(canvas.GetColor(1, 0, 6), (Bgr{200, 0, 0})) << "its shadow at the float's x, 6 down";
  EXPECT_EQ(canvas.GetColor(1, 4 + 99, 39), (Bgr{0, 150, 0})) << "the frame in its colour";
  EXPECT_EQ(canvas.GetValue(1, kPlaneAlpha, 50, 20), 0) << "no ink, no paint";
  EXPECT_EQ(g_AppState.paint.CurColor.r, 255) << "the paint settings are put back";
  EXPECT_EQ(g_stickerShadow, 0) << "the letters are rendered without the renderer's blur passes";
  g_TextSet = savedText;
}

// A placed decorated text is committed from the settings it was made with,
// whatever the text dialog changed meanwhile; with its shadow off it lies
// where its preview showed it, not moved by the shadow offset.
TEST_F(PasteTest, DecoratedTextKeepsItsSettingsAndItsPlace) {
  const c_TextSet savedText = g_TextSet;
  frame.RenderStickers(FakeSticker);
  g_AppState.paint.CurColor = CurColorRec{};
  g_AppState.paint.CurColor.r = 255;
  g_AppState.paint.PenKind = 0;
  for (int shadowOn : {1, 0}) {
    std::strcpy(g_TextSet.text, "first");
    g_TextSet.shadowOn = shadowOn;
    g_TextSet.shadowBlur = 0;
    Place(20, 30, 50, 20, {0, 0, 0}, 255, 100, 40);
    g_SelMgr.PasteMode = kPasteSticker;
    g_SelMgr.shadowX = -4;
    g_SelMgr.shadowY = 6;
    PasteKeepTextSettings();
    std::strcpy(g_TextSet.text, "second");
    g_TextSet.shadowOn = 1;
    g_TextSet.shadowBlur = 5;
    const int layers = CanvLayerCount(canvas.get());
    PasteCommit(canvas.get(), CMD_PASTE_MENU_PASTE, 0);
    ASSERT_EQ(CanvLayerCount(canvas.get()), layers + 1);
    EXPECT_EQ(g_stickerText, "first") << shadowOn;
    EXPECT_STREQ(g_TextSet.text, "second") << "the program's settings stay as the dialog left them";
    const int layer = layers;
    const PlaneData& plane = canvas.Plane(layer, kPlaneColor);
    EXPECT_EQ(plane.width, shadowOn ? 104 : 100) << shadowOn;
    EXPECT_EQ(plane.height, shadowOn ? 46 : 40) << shadowOn;
    const int textX = shadowOn ? 4 : 0;
    EXPECT_EQ(canvas.GetColor(layer, textX, 0), (Bgr{0, 0, 255})) << shadowOn;
  }
  g_TextSet = savedText;
}

// The moved float's corner lands on the grid, whatever the grab offset.
TEST_F(PasteTest, TheMovedFloatSnapsToTheGrid) {
  canvas->grid[kGridSnap] = canvas->grid[kGridShown] = 1;
  canvas->grid[kGridStepX] = canvas->grid[kGridStepY] = 8;
  Place(10, 10, 40, 30, {0, 0, 0}, 255);
  {
    ScriptedInput input({{20, 21}, {20, 21}, {50, 45}});
    EXPECT_EQ(PasteMove(canvas.get()), 1);
  }
  EXPECT_EQ(g_SelMgr.floatX, 40);
  EXPECT_EQ(g_SelMgr.floatY, 40);
}

// A commit into the current plane is taken back by one Undo.
TEST_F(PasteTest, CommitIntoThePlaneIsUndone) {
  for (int id : {1, 2}) {
    Place(30, 40, 20, 10, {0, 0, 255}, 255);
    ASSERT_EQ(PasteCommit(canvas.get(), id, 0), 1);
    ASSERT_EQ(canvas.GetColor(0, 35, 45), (Bgr{0, 0, 255})) << id;
    g_CanvUndo.CanvUndoStep(canvas.get(), 0);
    EXPECT_EQ(canvas.GetColor(0, 35, 45), (Bgr{255, 255, 255})) << id;
  }
}

}  // namespace
