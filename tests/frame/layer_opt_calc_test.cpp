// The layer options dialog's state: the opacity against the transparency,
// the drag bar, what opening does to the canvas, and what OK and Cancel
// leave of the layer's record.
#include <gtest/gtest.h>

#include <cstring>

#include "core/model/canv_data.h"
#include "frame/dialogs/layer_opt_calc.h"
#include "tests/core/doc_fixture.h"

namespace {

// Both directions round to the nearest whole number. 127 of 255 is 49.8 percent and 128 is 50.2,
// so both give 50, while 1 (0.39 percent) gives 0. Going back, 50 percent is 127.5 and becomes
// 128, so a trip through percent does not always return the starting value.
TEST(LayerOptScale, OpacityAndTransparencyRound) {
  struct Case {
    int transparency, percent;
  } cases[] = {{0, 0}, {255, 100}, {1, 0}, {128, 50}, {127, 50}, {3, 1}};
  for (const Case& c : cases) EXPECT_EQ(LayerOptPercentOf(c.transparency), c.percent) << c.transparency;
  struct Back {
    int percent, transparency;
  } backs[] = {{50, 128}, {0, 0}, {100, 255}, {1, 3}};
  for (const Back& b : backs) EXPECT_EQ(LayerOptTransparencyOf(b.percent), b.transparency) << b.percent;
}

// The knob runs from x 4 to width - 5, so a 109 pixel bar has 100 steps and opacity 50 sits at 4 +
// 50 = 54. A bar too narrow for any travel keeps the knob at 4.
TEST(LayerOptBar, KnobAndDragOnAnyWidth) {
  struct Case {
    int width, opacity, knob;
  } cases[] = {{109, 0, 4}, {109, 100, 104}, {109, 50, 54}, {5, 100, 4}, {0, 50, 4}};
  for (const Case& c : cases) EXPECT_EQ(LayerOptKnobX(c.opacity, c.width), c.knob) << c.width << " " << c.opacity;
  struct Drag {
    // Positions outside the travel clamp to 0 or 100. At width 9 there is no travel left, yet a
    // point right of x 4 must still give 100 without a division by zero.
    int width, x, opacity;
  } drags[] = {{109, 4, 0}, {109, 104, 100}, {109, 54, 50}, {109, -30, 0}, {109, 500, 100}, {9, 5, 100}, {3, 3, 0}};
  for (const Drag& d : drags) EXPECT_EQ(LayerOptOpacityAt(d.x, d.width), d.opacity) << d.width << " " << d.x;
}

class LayerOptSessionTest : public ::testing::Test {
 protected:
  LayerOptSessionTest() : doc(40, 30) { layer = doc.AddLayer(2, 3, 10, 10, {9, 9, 9}, 255); }
  DocCanvas doc;
  int layer;
  int32_t dim = 0;
  LayerOptSession s = {};
};

// Percent is coarser than the stored 0..255, so a session that changes nothing must not write its
// rounded value back. A stored 1 shows as opacity 100, and typing 100 again leaves it at 1 instead
// of 0. Typing 90 over a stored 200 is a change: 10 percent transparency is 25.5, stored as 26.
TEST_F(LayerOptSessionTest, TheOpacityReachesTheRecordOnlyWhenChanged) {
  struct Case {
    int transparency;
    int shownOpacity;
    int typed;  // -1: not typed
    int stored;
  } cases[] = {{0, 100, -1, 0}, {0, 100, 50, 128}, {1, 100, -1, 1}, {1, 100, 100, 1}, {200, 22, 90, 26}};
  for (const Case& c : cases) {
    doc.Plane(layer, 0).transparency = c.transparency;
    ASSERT_TRUE(LayerOptBegin(&s, doc.get(), layer * kPlanesPerLayer, &dim));
    EXPECT_EQ(s.opacity, c.shownOpacity);
    if (c.typed >= 0) LayerOptSetOpacity(&s, c.typed);
    // The record holds 0..255 while the dialog is open.
    EXPECT_EQ(doc.Plane(layer, 0).transparency, c.stored) << c.transparency << " " << c.typed;
    LayerOptEnd(&s, true, &dim);
    EXPECT_EQ(doc.Plane(layer, 0).transparency, c.stored);
  }
}

TEST_F(LayerOptSessionTest, OpeningDimsAndOkKeepsTheEdits) {
  doc->curPlane = 0;
  doc->modified = 0;
  // The plane index is layer * kPlanesPerLayer plus the plane within the layer. Plane 3 is passed
  // to show that the session works on the whole layer, whichever of its planes was named.
  ASSERT_TRUE(LayerOptBegin(&s, doc.get(), layer * kPlanesPerLayer + 3, &dim));
  EXPECT_EQ(doc->curPlane, layer * kPlanesPerLayer) << "the layer's colour plane is current meanwhile";
  EXPECT_EQ(dim, 1);
  LayerOptSetName(&s, "新しい名前");
  LayerOptSetX(&s, 1000);  // beyond the canvas: the width
  LayerOptSetY(&s, -5);
  LayerOptEnd(&s, true, &dim);
  EXPECT_STREQ(doc.Plane(layer, 0).name, "新しい名前");
  EXPECT_EQ(doc.Plane(layer, 0).x, 40);
  EXPECT_EQ(doc.Plane(layer, 0).y, 0);
  EXPECT_EQ(doc.Plane(layer, 1).x, 40) << "the alpha plane moves with the layer";
  EXPECT_EQ(doc->curPlane, 0);
  EXPECT_EQ(dim, 0);
  EXPECT_EQ(doc->modified, 1);
}

// The setters write straight into the live record, so Cancel depends on what LayerOptBegin saved.
// The blend mode is changed here without a setter, which shows that the restore does not rely on
// tracking edits.
TEST_F(LayerOptSessionTest, CancelRestoresEveryByteOfTheRecord) {
  doc->modified = 0;
  PlaneData before[kPlanesPerLayer];
  std::memcpy(before, doc->planes[layer], sizeof(before));
  // Starting from 1 shows that the end of a session puts back the earlier dim value and does not
  // simply clear it.
  dim = 1;
  ASSERT_TRUE(LayerOptBegin(&s, doc.get(), layer * kPlanesPerLayer, &dim));
  LayerOptSetName(&s, "x");
  LayerOptSetOpacity(&s, 10);
  doc.Plane(layer, 0).blendMode = BlendMultiply;
  LayerOptSetX(&s, 7);
  LayerOptSetY(&s, 8);
  LayerOptEnd(&s, false, &dim);
  // The comparison spans the records of all the layer's planes, because moving the layer also
  // moves planes other than the colour one.
  EXPECT_EQ(std::memcmp(before, doc->planes[layer], sizeof(before)), 0);
  EXPECT_EQ(doc->modified, 0);
  EXPECT_EQ(dim, 1);
}

// A refused LayerOptBegin must leave dim untouched, since no LayerOptEnd follows to put it back.
TEST_F(LayerOptSessionTest, NoLayerNoSession) {
  EXPECT_FALSE(LayerOptBegin(&s, doc.get(), 5 * kPlanesPerLayer, &dim));
  EXPECT_FALSE(LayerOptBegin(&s, doc.get(), -1, &dim));
  EXPECT_FALSE(LayerOptBegin(&s, nullptr, 0, &dim));
  EXPECT_EQ(dim, 0);
}

}  // namespace
