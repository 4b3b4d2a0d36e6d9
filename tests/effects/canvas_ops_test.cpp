// What the corrections of the whole canvas compute: the geometry of a
// canvas with changed sides, the alpha cut inside the selection, the
// mirrors of every plane and the channel copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/doc/canv_undo.h"
#include "core/doc/mul_table.h"
#include "core/doc/new_canv_req.h"
#include "core/model/app_state.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "effects/canvas/canvas_ops.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tools/select/sel_mask.h"

namespace {

// These tests call the canvas operations directly on a DocCanvas and compare pixels, plane
// positions and return values with numbers worked out by hand. The resize tests only compute a
// request and leave the canvas as it is, while the cut, mirror and channel tests change its
// planes. Those working through CanvasOpsTest depend on shared state: the current plane chooses
// the layer, the selection mask limits the effect and the global paint opacity sets the strength
// of a cut. Undo is checked by stepping g_CanvUndo back once after an operation.
CanvSideSetting Grow(int amount) { return {1, amount, 0}; }
CanvSideSetting Shrink(int amount) { return {1, amount, 1}; }
constexpr CanvSideSetting kOff = {0, 8, 0};

TEST(CanvResize, LayersCoveringTheCanvasTakeTheNewSizeOthersMoveWithTheEdges) {
  DocCanvas canvas(640, 480);
  canvas.AddLayer(10, 10, 100, 100, {0, 0, 0}, 255);
  canvas.AddLayer(0, 0, 640, 480, {0, 0, 0}, 255);  // covers the canvas like the base
  struct Case {
    const char* what;
    // The order is left, right, top, bottom, the same as the kSide indices used by the cases.
    CanvSideSetting sides[4];
    // For example, left grow 8 with bottom shrink 8 gives 640 + 8 = 648 by 480 - 8 = 472 and a
    // shift of 8, 0. Right and bottom change the size but never the shift.
    int base[4];    // width, height, shift x, shift y of layer 0
    // The layer keeps its 100 by 100 size and only its position follows the left and top edges.
    // With left shrink 30, x becomes 10 - 30 = -20, so a layer may start outside the canvas.
    int small[4];   // x, y, width, height of layer 1
  } cases[] = {
      {"no side on: the same canvas", {kOff, kOff, kOff, kOff}, {640, 480, 0, 0}, {10, 10, 100, 100}},
      {"left grow 8, bottom shrink 8", {Grow(8), kOff, kOff, Shrink(8)}, {648, 472, 8, 0}, {18, 10, 100, 100}},
      {"top shrink, right grow", {kOff, Grow(20), Shrink(5), kOff}, {660, 475, 0, -5}, {10, 5, 100, 100}},
      {"left shrink moves left", {Shrink(30), kOff, kOff, kOff}, {610, 480, -30, 0}, {-20, 10, 100, 100}},
  };
  for (const Case& c : cases) {
    NewCanvReq req = {};
    ASSERT_EQ(CanvResizeCompute(canvas.get(), c.sides, &req), 1) << c.what;
    EXPECT_EQ(req.layerCount, 3);
    EXPECT_EQ((std::vector<int>{req.width[0], req.height[0], req.shiftX[0], req.shiftY[0]}),
              std::vector<int>(c.base, c.base + 4))
        << c.what;
    EXPECT_EQ((std::vector<int>{req.x[1], req.y[1], req.width[1], req.height[1]}), std::vector<int>(c.small, c.small + 4))
        << c.what;
    // A small layer moves through its position, so its pixels are not shifted inside the plane as
    // well; doing both would move it twice.
    EXPECT_EQ(req.shiftX[1], 0);
    EXPECT_EQ((std::vector<int>{req.width[2], req.height[2], req.x[2]}), (std::vector<int>{c.base[0], c.base[1], 0}))
        << "a full-size layer follows the canvas";
    EXPECT_EQ(req.bits[0], 24);
    EXPECT_EQ(req.planes[0], 1);
  }
}

TEST(CanvResize, AnyLayerFallingBelowOnePixelStopsEverything) {
  DocCanvas canvas(200, 100);
  canvas.AddLayer(50, 10, 20, 20, {0, 0, 0}, 255);
  MessageLog log;
  NewCanvReq req = {};
  // A marker value that shows whether a refused computation wrote to the request.
  req.layerCount = 77;
  // The small layer keeps its size, but its own width less 30 is below 1.
  const CanvSideSetting sides[4] = {Shrink(30), kOff, kOff, kOff};
  EXPECT_EQ(CanvResizeCompute(canvas.get(), sides, &req), 0);
  EXPECT_EQ(log.Messages(), std::vector<std::string>{DocText(IDS_SIZE_BELOW_ONE)});
  EXPECT_EQ(req.layerCount, 77) << "the request is not touched";
  // 100 - 50 - 50 leaves a height of 0, the first value below the allowed minimum of 1.
  const CanvSideSetting exact[4] = {kOff, kOff, Shrink(50), Shrink(50)};
  EXPECT_EQ(CanvResizeCompute(canvas.get(), exact, &req), 0) << "a height of 0";
}

class CanvasOpsTest : public ::testing::Test {
 protected:
  CanvasOpsTest() : canvas(40, 30) {
    layer = canvas.AddLayer(0, 0, 40, 30, {10, 20, 30}, 200);
    // Plane indices run through all layers with kPlanesPerLayer slots each, so this is the colour
    // plane of the added layer. Without it the operations would not work on the layer that the
    // tests inspect.
    canvas->curPlane = layer * kPlanesPerLayer;
  }
  // The opacity is global and outlives the fixture, so it is put back in TearDown for the tests
  // that follow.
  void SetUp() override { savedOpacity = g_AppState.paint.opacity; }
  void TearDown() override {
    g_AppState.paint.opacity = savedOpacity;
    SelMaskFree(canvas.get());
  }
  // Selects a rectangle whose right and bottom edges are included: 5, 5, 14, 9 covers 10 by 5
  // pixels. The box and the mask are both set up, and in the mask 0 means fully selected while
  // larger values select less.
  void SelectRect(int l, int t, int r, int b) {
    canvas.CommitBox(kSelKindRect, l, t, r, b);
    SelMaskAlloc(canvas.get(), 1);
    SelMaskFill(canvas.get(), 1);
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) SelMaskSetPixel(canvas.get(), x, y, 0);
  }
  DocCanvas canvas;
  int layer = 0;
  int32_t savedOpacity = 0;
};

TEST_F(CanvasOpsTest, CutClearsTheSelectedAlphaByTheOpacity) {
  SelectRect(5, 5, 14, 9);
  canvas.SetValue(layer, kPlaneAlpha, 6, 6, 0);  // transparent already
  SelMaskSetPixel(canvas.get(), 14, 9, 100);     // a softened edge pixel
  struct Case {
    // A fully selected pixel becomes 255 less the opacity whatever its alpha was, so opacity 128
    // leaves 127 both where it was 200 and where it was 0.
    int opacity, inside;
  } cases[] = {{255, 0}, {128, 127}};
  for (const Case& c : cases) {
    // The previous round has already cut this plane, so it is filled again before the next
    // opacity.
    canvas.FillValue(layer, kPlaneAlpha, 200);
    canvas.SetValue(layer, kPlaneAlpha, 6, 6, 0);
    g_AppState.paint.opacity = c.opacity;
    EXPECT_EQ(SelClearAlpha(canvas.get()), 1);
    EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 5, 5), c.inside);
    EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 6, 6), c.inside) << "also where it was transparent";
    // A partly selected pixel keeps its alpha scaled by the mask value, about 200 * 100 / 255 =
    // 78, and the opacity has no part in it.
    EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 14, 9), MulTable[100][200]);
    // x = 4 and x = 15 are the pixels just beside the box of 5..14, so a box one pixel too wide
    // would show here.
    EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 4, 5), 200) << "outside the box";
    EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 15, 9), 200);
  }
  EXPECT_EQ(canvas.GetColor(layer, 5, 5), (Bgr{10, 20, 30})) << "the colours stay";
  EXPECT_EQ(canvas->curPlane, layer * kPlanesPerLayer);
}

// The Cut's alpha cut is undone in one step, also while a mask plane of the
// layer is the current plane.
TEST_F(CanvasOpsTest, CutIsUndoneWhicheverPlaneIsCurrent) {
  const int mask = canvas.AddMask(layer, 40);
  SelectRect(5, 5, 14, 9);
  g_AppState.paint.opacity = 255;
  // The cut writes the alpha plane, which is current in neither round. An undo step recorded for
  // the current plane instead would leave the alpha at 0.
  for (int current : {PlaneIndexOf(layer, kPlaneColor), PlaneIndexOf(layer, mask)}) {
    canvas.FillValue(layer, kPlaneAlpha, 200);
    canvas->curPlane = current;
    EXPECT_EQ(SelCutAlpha(canvas.get()), 1);
    EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 6, 6), 0);
    EXPECT_EQ(canvas->modified, 1);
    g_CanvUndo.CanvUndoStep(canvas.get(), 0);
    EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 6, 6), 200) << current;
    // Neither the cut nor the undo may leave another plane selected.
    EXPECT_EQ(canvas->curPlane, current);
  }
}

TEST(CanvasMirror, EveryPlaneAndLayerPositionIsMirrored) {
  DocCanvas canvas(50, 40);
  const int small = canvas.AddLayer(5, 3, 10, 8, {0, 0, 0}, 255);
  canvas.SetColor(small, 0, 0, {1, 2, 3});
  canvas.SetValue(small, kPlaneAlpha, 0, 0, 9);
  canvas.SetColor(0, 0, 0, {4, 5, 6});
  EXPECT_EQ(CanvFlipH(canvas.get()), 1);
  // A layer 10 wide at x 5 ends 35 pixels from the right edge, so its mirrored x is 35. Colour and
  // alpha planes each hold their own position and have to move together.
  EXPECT_EQ(canvas.Plane(small, kPlaneColor).x, 50 - 10 - 5);
  EXPECT_EQ(canvas.Plane(small, kPlaneAlpha).x, 35);
  // Inside the layer, column 0 goes to 10 - 1 - 0 = 9. The base is 50 wide, so there it goes to
  // 49.
  EXPECT_EQ(canvas.GetColor(small, 9, 0), (Bgr{1, 2, 3}));
  EXPECT_EQ(canvas.GetValue(small, kPlaneAlpha, 9, 0), 9);
  EXPECT_EQ(canvas.GetColor(0, 49, 0), (Bgr{4, 5, 6}));
  EXPECT_EQ(CanvFlipV(canvas.get()), 1);
  EXPECT_EQ(canvas.Plane(small, kPlaneColor).y, 40 - 8 - 3);
  EXPECT_EQ(canvas.Plane(small, kPlaneColor).x, 35);
  // After both mirrors the corner pixel is at the opposite corner: column 9, and row 8 - 1 - 0 =
  // 7.
  EXPECT_EQ(canvas.GetColor(small, 9, 7), (Bgr{1, 2, 3}));
  EXPECT_EQ(canvas.GetValue(small, kPlaneAlpha, 9, 7), 9);
}

TEST_F(CanvasOpsTest, EntriesFollowThePlanesOfTheLayer) {
  canvas.AddMask(layer, 0);  // plane 2: mask 1
  canvas.AddMask(layer, 0);  // plane 3: mask 2
  ChEntry entries[kChEntryMax];
  const int count = ChCopyEntries(canvas.get(), entries);
  std::vector<int> codes;
  for (int i = 0; i < count; ++i) codes.push_back(entries[i].code);
  // The five fixed channels come first, then one entry for each mask the layer has, and the
  // selection last.
  EXPECT_EQ(codes, (std::vector<int>{kChRed, kChGreen, kChBlue, kChValue, kChAlpha, kChMask1, kChMask1 + 1, kChArea}));
  EXPECT_EQ(std::string(entries[5].text), std::string(DocText(IDS_CH_MASK)) + "1");
  EXPECT_EQ(ChCopyCode(entries, count, entries[2].text), kChBlue);
  EXPECT_EQ(ChCopyCode(entries, count, entries[6].text), kChMask1 + 1);
  EXPECT_EQ(ChCopyCode(entries, count, "nothing"), -1);
  EXPECT_EQ(ChCopyApply(canvas.get(), kChMask1 + 4, kChRed, 0, 0), 0) << "a mask the layer lacks";
}

TEST(ChCopyCode, MaskNamesIgnoreTheCaseOfLatinLettersOnly) {
  // "アルファ2" in code page 932: the trail byte of "フ" is 0x74, a Latin "t".
  const ChEntry entries[] = {{"Red", kChRed}, {"Alpha1", kChMask1}, {"\x83\x41\x83\x8b\x83\x74\x83\x40" "2", kChMask1 + 1}};
  struct Case {
    const char* choice;
    int code;
  } cases[] = {
      {"Red", kChRed},
      {"RED", -1},  // the fixed names compare exactly
      {"ALPHA1", kChMask1},
      {"\x83\x41\x83\x8b\x83\x74\x83\x40" "2", kChMask1 + 1},
      {"\x83\x41\x83\x8b\x83\x54\x83\x40" "2", -1},  // "ト" is not "フ" raised
      {"Alpha", -1},
      {"", -1},
  };
  // Folding case byte by byte would turn the trail byte 0x54 into 0x74 and match the fifth choice
  // with the second mask. A name without its number and an empty choice find nothing.
  for (const Case& c : cases) EXPECT_EQ(ChCopyCode(entries, 3, c.choice), c.code) << c.choice;
  EXPECT_EQ(ChCopyCode(entries, 3, nullptr), -1);
}

TEST_F(CanvasOpsTest, ChannelsCopyInvertedAndInsideTheSelection) {
  canvas.SetColor(layer, 2, 2, {40, 80, 200});
  struct Case {
    const char* what;
    int source, target, invert;
    int x, y;
    int want;  // the target value at (x, y); -1 for the colour check below
  } cases[] = {
      {"red onto the alpha", kChRed, kChAlpha, 0, 2, 2, 200},
      {"inverted", kChRed, kChAlpha, 1, 2, 2, 55},
      {"brightness onto green", kChValue, kChGreen, 0, 2, 2, 200},
      {"the first entry onto itself inverted", kChRed, kChRed, 1, 2, 2, 55},
  };
  for (const Case& c : cases) {
    // Two of the cases overwrite a colour channel, so the pixel is set again to keep red at 200
    // for each round. Inverted it is 255 - 200 = 55, and the brightness is the largest channel,
    // also 200.
    canvas.SetColor(layer, 2, 2, {40, 80, 200});
    EXPECT_EQ(ChCopyApply(canvas.get(), c.source, c.target, c.invert, 0), 1) << c.what;
    const Bgr p = canvas.GetColor(layer, c.x, c.y);
    const int got = c.target == kChAlpha ? canvas.GetValue(layer, kPlaneAlpha, c.x, c.y)
                    : c.target == kChGreen ? p.g
                                           : p.r;
    EXPECT_EQ(got, c.want) << c.what;
  }
  // Blue onto the brightness: hue and saturation kept, the value is blue.
  canvas.SetColor(layer, 3, 3, {100, 50, 200});
  // Blue is 100 and the old brightness 200, so every channel is about halved: red 100, green near
  // 25, blue near 50. For green and blue the test asks only for their order.
  ChCopyApply(canvas.get(), kChBlue, kChValue, 0, 0);
  const Bgr v = canvas.GetColor(layer, 3, 3);
  EXPECT_EQ(std::max({v.r, v.g, v.b}), 100);
  EXPECT_EQ(v.r, 100);
  EXPECT_LT(v.g, v.b);
}

// One Undo brings back what a copy overwrote: a colour, the alpha or a mask.
TEST_F(CanvasOpsTest, ChannelCopyIsUndoneInOneStep) {
  const int mask = canvas.AddMask(layer, 0);
  // Planes 0 and 1 are colour and alpha, so mask 1 is plane 2 and its code is kChMask1 + 2 - 2.
  const int maskCode = kChMask1 + mask - 2;
  canvas.SetColor(layer, 2, 2, {40, 80, 200});
  canvas.SetValue(layer, mask, 2, 2, 9);
  struct Case {
    const char* what;
    int target;
  } cases[] = {{"onto green", kChGreen}, {"onto the alpha", kChAlpha}, {"onto a mask", maskCode},
               {"onto the brightness", kChValue}};
  for (const Case& c : cases) {
    // The source is inverted, so red 200 arrives as 55, which differs from the old 80, 200 and 9
    // and makes a missing undo visible. Nothing is reset between rounds: each copy starts from
    // what the last undo restored.
    EXPECT_EQ(ChCopyApply(canvas.get(), kChRed, c.target, 1, 0), 1) << c.what;
    g_CanvUndo.CanvUndoStep(canvas.get(), 0);
    EXPECT_EQ(canvas.GetColor(layer, 2, 2), (Bgr{40, 80, 200})) << c.what;
    EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 2, 2), 200) << c.what;
    EXPECT_EQ(canvas.GetValue(layer, mask, 2, 2), 9) << c.what;
  }
}

TEST_F(CanvasOpsTest, InsideTheSelectionOnlyAndOntoTheSelectionItself) {
  SelectRect(0, 0, 9, 9);
  canvas.FillValue(layer, kPlaneAlpha, 77);
  ChCopyApply(canvas.get(), kChRed, kChAlpha, 0, 1);
  // The layer was filled with red 30, which is what the copy brings into the alpha inside the
  // rectangle.
  EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 5, 5), 30);
  EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 20, 20), 77) << "outside the rectangle the target stays";

  // Onto the selection: the old one is dropped and the source becomes the
  // mask, a mask-only selection.
  canvas.SetColor(layer, 30, 20, {0, 0, 0});
  ChCopyApply(canvas.get(), kChRed, kChArea, 0, 1);
  // Not a possible mask value, so a read that stores nothing cannot pass.
  int value = -1;
  SelMaskGetPixel(canvas.get(), 20, 20, &value);
  // This pixel lies outside the old rectangle and still takes the red value, so the old selection
  // does not limit a copy onto the selection itself.
  EXPECT_EQ(value, 30);
  SelMaskGetPixel(canvas.get(), 30, 20, &value);
  EXPECT_EQ(value, 0) << "black is selected";
  EXPECT_EQ(canvas->selShapes[kSelCommitted].kind, kSelKindWand);
}

}  // namespace
