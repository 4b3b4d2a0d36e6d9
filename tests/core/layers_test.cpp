// Planes and layers: the table's rules, adding, deleting and moving layers,
// undo depth and recording, freeing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"

namespace {

// The word comes from the string table and not from a literal, so the expectations hold whatever
// its wording.
std::string LayerName(int n) { return std::string(DocText(IDS_LAYER_NAME)) + std::to_string(n); }

// Names the layers "L0", "L1", ... so that their order is visible.
void NameLayers(DocCanvas& doc, int count) {
  for (int l = 0; l < count; ++l) PlaneSetName(&doc.Plane(l, 0), ("L" + std::to_string(l)).c_str());
}

std::vector<std::string> Names(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

}  // namespace

// The table holds a * b / 255 rounded to the nearest whole number: 1 * 128 / 255 = 0.502 gives 1,
// 100 * 200 / 255 = 78.4 gives 78, and 1 * 1 / 255 gives 0. A factor of 255 leaves the other one
// unchanged.
TEST(MulTable, ProductsRoundToNearest) {
  struct Case {
    int a, b, product;
  } cases[] = {{0, 77, 0}, {255, 77, 77}, {128, 128, 64}, {1, 128, 1}, {128, 255, 128}, {1, 1, 0}, {255, 1, 1},
               {255, 255, 255}, {127, 2, 1}, {100, 200, 78}};
  for (const Case& c : cases) {
    EXPECT_EQ(MulTable[c.a][c.b], c.product) << c.a << " x " << c.b;
    EXPECT_EQ(MulTable[c.b][c.a], c.product) << c.b << " x " << c.a;
  }
  // Weighing old and new by w and 255 - w never leaves 0..255.
  for (int w = 0; w < 256; ++w) EXPECT_EQ(MulTable[255 - w][255] + MulTable[w][255], 255) << w;
}

TEST(Layers, ANewCanvasHasOneLayerAndAddedLayersAreWhiteAndTransparent) {
  DocCanvas doc(8, 6);
  EXPECT_EQ(CanvLayerCount(doc.get()), 1);
  // Cleared first, so that the 1 below comes from LayerAdd.
  doc->modified = 0;
  const int index = LayerAdd(doc.get(), 3, -2, 5, 4);
  // Each layer owns 8 slots of the plane table, so the first layer above the base starts at 8.
  ASSERT_EQ(index, 8);
  EXPECT_EQ(doc->modified, 1);
  EXPECT_EQ(CanvLayerCount(doc.get()), 2);
  const PlaneData& colour = doc.Plane(1, 0);
  const PlaneData& alpha = doc.Plane(1, 1);
  EXPECT_EQ(colour.name, LayerName(1));
  EXPECT_STREQ(alpha.name, "0T");
  EXPECT_EQ(colour.x, 3);
  EXPECT_EQ(alpha.y, -2);
  EXPECT_EQ(colour.image->width, 5);
  EXPECT_EQ(alpha.image->height, 4);
  EXPECT_EQ(colour.blendMode, BlendNormal);
  EXPECT_EQ(colour.layerFlag, 1);
  EXPECT_EQ(colour.dispKind, kDispComposite);
  EXPECT_EQ(alpha.dispKind, kDispPlaneRed);
  EXPECT_EQ(alpha.bits, 8);
  EXPECT_EQ(doc.GetColor(1, 4, 3), (Bgr{255, 255, 255}));
  EXPECT_EQ(doc.GetValue(1, 1, 4, 3), 0);
  EXPECT_EQ(doc.Plane(1, 2).image, nullptr);
}

TEST(Layers, ANewLayerTakesTheSmallestFreeNumberIgnoringCase) {
  DocCanvas doc(4, 4);
  doc.AddLayer(0, 0, 1, 1, {0, 0, 0}, 255);
  doc.AddLayer(0, 0, 1, 1, {0, 0, 0}, 255);
  PlaneSetName(&doc.Plane(1, 0), LayerName(1).c_str());
  PlaneSetName(&doc.Plane(2, 0), LayerName(3).c_str());
  // Numbers 1 and 3 are taken, so the gap at 2 is filled before 4 is used. The index is 3 * 8.
  ASSERT_EQ(LayerAdd(doc.get(), 0, 0, 1, 1), 24);
  EXPECT_EQ(doc.Plane(3, 0).name, LayerName(2));
  // A name that differs only in letter case counts as taken.
  std::string upper = LayerName(4);
  // std::toupper is defined for the values of unsigned char; a char outside ASCII can be negative,
  // hence the inner cast.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  PlaneSetName(&doc.Plane(3, 0), upper.c_str());
  ASSERT_EQ(LayerAdd(doc.get(), 0, 0, 1, 1), 32);
  // Renaming layer 3 set number 2 free, so it is the smallest again.
  EXPECT_EQ(doc.Plane(4, 0).name, LayerName(2));
}

// The base counts as one of the 128 layers, so the loop adds 127. A full table has to be noticed
// before anything is written: the result is -1 and modified stays 0.
TEST(Layers, The129thLayerFailsWithoutTouchingTheTable) {
  DocCanvas doc(2, 2);
  for (int l = 1; l < kLayerMax; ++l) ASSERT_EQ(LayerAdd(doc.get(), 0, 0, 1, 1), l * 8);
  EXPECT_EQ(CanvLayerCount(doc.get()), 128);
  doc->modified = 0;
  EXPECT_EQ(LayerAdd(doc.get(), 0, 0, 1, 1), -1);
  EXPECT_EQ(doc->modified, 0);
  EXPECT_EQ(CanvLayerCount(doc.get()), 128);

  // Deleting one of 128 layers empties the top slot.
  LayerDelete(doc.get(), 5);
  EXPECT_EQ(CanvLayerCount(doc.get()), 127);
  // The layers above the deleted one move down a slot, so without clearing, slot 127 would still
  // point at the images that now belong to layer 126.
  EXPECT_EQ(doc.Plane(127, 0).image, nullptr);
  EXPECT_EQ(doc.Plane(127, 1).image, nullptr);
  EXPECT_STREQ(doc.Plane(127, 0).name, "");
}

// At 24 bits the colour image alone would need 40000 * 40000 * 3 = 4.8 billion bytes. The failure
// has to leave slot 8 empty, so that no half-made layer stays in the table.
TEST(Layers, AnImageThatCannotBeMadeAddsNoLayer) {
  DocCanvas doc(2, 2);
  EXPECT_EQ(LayerAdd(doc.get(), 0, 0, 40000, 40000), -1);
  EXPECT_EQ(CanvLayerCount(doc.get()), 1);
  EXPECT_EQ(doc.Plane(1, 0).image, nullptr);
}

TEST(LayerDelete, TheLayersAboveMoveDown) {
  DocCanvas doc(4, 4);
  for (int l = 1; l < 4; ++l) doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
  NameLayers(doc, 4);
  // Comparing this pointer later shows that the image itself changes its slot and is not replaced
  // by another.
  c_Vms* formerThree = doc.Plane(3, 0).image;
  LayerDelete(doc.get(), 2);
  EXPECT_EQ(doc.LayerNames(), Names({"L0", "L1", "L3"}));
  EXPECT_EQ(doc.Plane(2, 0).image, formerThree);
  EXPECT_EQ(doc.Plane(3, 0).image, nullptr);
  LayerDelete(doc.get(), 7);  // no such layer
  EXPECT_EQ(CanvLayerCount(doc.get()), 3);
}

TEST(LayerDelete, TheBaseLayerIsRefusedWithAMessageAndNothingChanges) {
  DocCanvas doc(4, 4);
  doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
  // This gives the history one step to lose: a delete that goes through empties it, while a
  // refused one has to leave the count at 1.
  g_CanvUndo.CanvUndoSave(doc.get(), 8, 1);
  MessageLog log;
  LayerDelete(doc.get(), 0);
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_EQ(log.Messages()[0], "ベースレイヤは削除できません");
  EXPECT_EQ(CanvLayerCount(doc.get()), 2);
  EXPECT_EQ(doc->undoCount, 1);
  EXPECT_EQ(doc->undoPos, 1);
}

TEST(LayerDelete, TheCurrentPlaneStaysOnTheUsersLayer) {
  struct Case {
    int current, deleted, expected;
  } cases[] = {
      {3 * 8 + 1, 1, 2 * 8 + 1},  // above the deleted layer: follows it down
      {2 * 8 + 2, 2, 1 * 8},      // on the deleted layer: the colour plane of the layer below
      {1 * 8, 3, 1 * 8},          // below: unchanged
      {3 * 8, 3, 2 * 8},          // the top layer deleted
  };
  // curPlane is layer * 8 + plane. With 25 current, deleting layer 1 gives 17, the same plane one
  // layer lower. When the current layer itself goes, the plane number is dropped as well, so 18
  // becomes 8.
  for (const Case& c : cases) {
    DocCanvas doc(4, 4);
    for (int l = 1; l < 4; ++l) {
      doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
      doc.AddMask(l, 0);
    }
    doc->curPlane = c.current;
    LayerDelete(doc.get(), c.deleted);
    EXPECT_EQ(doc->curPlane, c.expected) << "current " << c.current << ", deleted " << c.deleted;
  }
}

// Plane 17 lies in layer 2 and goes with it, which leaves -1. Unlike curPlane, the remembered
// plane does not fall back to the layer below.
TEST(LayerDelete, TheRememberedPlaneIsDroppedWithItsLayerOrFollowsIt) {
  DocCanvas doc(4, 4);
  for (int l = 1; l < 4; ++l) doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
  doc->rememberedPlane = 2 * 8 + 1;
  LayerDelete(doc.get(), 2);
  EXPECT_EQ(doc->rememberedPlane, -1);
  doc->rememberedPlane = 2 * 8;  // the former layer 3
  LayerDelete(doc.get(), 1);
  EXPECT_EQ(doc->rememberedPlane, 8);
}

// The document's list of steps and the steps held by the images have to be emptied together, or
// one would speak of steps the other lacks. The loop therefore looks into the images of the layers
// that stayed.
TEST(LayerDelete, EmptiesTheHistoryAndGivesEveryPlane100Levels) {
  DocCanvas doc(4, 4);
  doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
  doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
  g_CanvUndo.CanvUndoSave(doc.get(), 0, 1);
  g_CanvUndo.CanvUndoSave(doc.get(), 16, 1);
  LayerDelete(doc.get(), 1);
  EXPECT_EQ(doc->undoCount, 0);
  EXPECT_EQ(doc->undoPos, 0);
  for (int l = 0; l < 2; ++l)
    for (int p = 0; p < 2; ++p) {
      EXPECT_EQ(doc.Plane(l, p).image->store->UndoDepth(), 100);
      EXPECT_EQ(doc.Plane(l, p).image->store->CanStep(0), 0);
    }
}

// The target is the place the layer has after the move. From 3 to 1, layers 1 and 2 go up one;
// from 1 to 3, layers 2 and 3 go down one.
TEST(LayerMove, TheLayersBetweenCloseTheGap) {
  struct Case {
    int from, to;
    std::vector<std::string> order;
  } cases[] = {{3, 1, Names({"L0", "L3", "L1", "L2"})},
               {1, 3, Names({"L0", "L2", "L3", "L1"})},
               {2, 3, Names({"L0", "L1", "L3", "L2"})}};
  for (const Case& c : cases) {
    DocCanvas doc(4, 4);
    for (int l = 1; l < 4; ++l) doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
    NameLayers(doc, 4);
    EXPECT_EQ(LayerMove(doc.get(), c.from, c.to), 1);
    EXPECT_EQ(doc.LayerNames(), c.order) << c.from << " to " << c.to;
  }
}

TEST(LayerMove, RefusedAndEmptyMovesChangeNothing) {
  DocCanvas doc(4, 4);
  for (int l = 1; l < 4; ++l) doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
  NameLayers(doc, 4);
  {
    MessageLog log;
    EXPECT_EQ(LayerMove(doc.get(), 0, 2), 0);
    EXPECT_EQ(LayerMove(doc.get(), 2, 0), 0);
    EXPECT_EQ(log.Messages(), std::vector<std::string>(2, DocText(IDS_BASE_LAYER_MOVE)));
  }
  MessageLog quiet;
  // The same place, targets below zero, a target past the top layer 3 and a source that does not
  // exist are refused silently, unlike the moves that involve the base.
  const int moves[][2] = {{2, 2}, {-1, 2}, {2, -3}, {2, 4}, {5, 1}};
  for (const auto& m : moves) EXPECT_EQ(LayerMove(doc.get(), m[0], m[1]), 0) << m[0] << " to " << m[1];
  EXPECT_TRUE(quiet.Messages().empty());
  EXPECT_EQ(doc.LayerNames(), Names({"L0", "L1", "L2", "L3"}));
}

TEST(LayerMove, TheCurrentPlaneAndTheHistoryFollowTheirLayers) {
  DocCanvas doc(4, 4);
  for (int l = 1; l < 4; ++l) {
    doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
    doc.AddMask(l, 0);
  }
  // An edit of layer 3's colour, then an edit of layer 1's mask.
  g_CanvUndo.CanvUndoSave(doc.get(), 24, 1);
  doc.SetColor(3, 0, 0, {1, 2, 3});
  // Each save comes before its edit, since the state at the save is what undo brings back.
  g_CanvUndo.CanvUndoSave(doc.get(), 10, 1);
  doc.SetValue(1, 2, 0, 0, 99);
  doc->curPlane = 3 * 8 + 2;
  ASSERT_EQ(LayerMove(doc.get(), 3, 1), 1);
  // The layer that was 3 is now 1, the one that was 1 is now 2.
  EXPECT_EQ(doc->curPlane, 1 * 8 + 2);
  // Steps are listed by plane index, so the move has to rewrite them: 24 (layer 3, plane 0)
  // becomes 8, and 10 (layer 1, plane 2) becomes 18. With the old numbers undo would step the
  // images of other layers.
  EXPECT_EQ(doc->undoHistory[0], 8);
  EXPECT_EQ(doc->undoHistory[1], 18);
  // Undo steps the planes the edits were made on, wherever they are now.
  g_CanvUndo.CanvUndoRedo(doc.get(), 0, 0);
  EXPECT_EQ(doc.GetValue(2, 2, 0, 0), 0);
  g_CanvUndo.CanvUndoRedo(doc.get(), 0, 0);
  EXPECT_EQ(doc.GetColor(1, 0, 0), (Bgr{0, 0, 0}));
  // LayerAfterMove takes a layer, then the move's source and target, and gives the layer's new
  // number. Layer 0 lies outside the range from 1 to 3 and stays.
  EXPECT_EQ(LayerAfterMove(2, 3, 1), 3);
  EXPECT_EQ(LayerAfterMove(3, 1, 3), 2);
  EXPECT_EQ(LayerAfterMove(0, 1, 3), 0);
}

TEST(Layers, UndoDepthAndRecordingApplyToEveryPlaneOfTheLayer) {
  DocCanvas doc(4, 4);
  const int layer = doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
  doc.AddMask(layer, 0);
  LayerSetUndoDepth(doc.get(), 7, layer);
  LayerEnableUndo(doc.get(), 0, layer);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(doc.Plane(layer, p).image->store->UndoDepth(), 7);
    EXPECT_FALSE(doc.Plane(layer, p).image->store->SaveEnabled());
  }
  LayerEnableUndo(doc.get(), 1, layer);
  EXPECT_TRUE(doc.Plane(layer, 2).image->store->SaveEnabled());
  LayerEnableUndo(doc.get(), 1, 9);  // no such layer: nothing happens
}

TEST(Layers, FreeingReleasesEveryImageAndTheSelectionMask) {
  DocCanvas doc(4, 4);
  doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
  doc.AddMask(1, 0);
  doc.Plane(1, 0).imageDbl = g_Vms.VmsCreate(2, 2, 24, 0, 1);
  doc->selMask = g_Vms.VmsCreate(4, 4, 8, 0, 1);
  // The slots can still be read after the release, and their null pointers mark them as empty. The
  // base goes too, so the count falls to 0.
  CanvFreeLayers(doc.get());
  for (int l = 0; l < 2; ++l)
    for (int p = 0; p < 3; ++p) EXPECT_EQ(doc.Plane(l, p).image, nullptr);
  EXPECT_EQ(doc.Plane(1, 0).imageDbl, nullptr);
  EXPECT_EQ(doc->selMask, nullptr);
  EXPECT_EQ(CanvLayerCount(doc.get()), 0);
}

TEST(Layers, ClearingTheHighPrecisionImageZeroesIt) {
  DocCanvas doc(3, 2);
  PlaneClearDbl(doc.get());  // none: nothing happens
  // Filled with 200, so that zeros afterwards come from the clearing.
  c_Vms* dbl = g_Vms.VmsCreate(3, 2, 24, 200, 1);
  doc.Plane(0, 0).imageDbl = dbl;
  PlaneClearDbl(doc.get());
  int r, g, b;
  g_Vms.VmsGetPixelRGB(dbl, 2, 1, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);
}

#ifdef _WIN32
TEST(Layers, NamesAndMessagesComeFromTheStringTable) {
  EXPECT_STREQ(DocText(IDS_LAYER_NAME), "レイヤー");
  DocCanvas doc(2, 2);
  EXPECT_STREQ(doc.Plane(0, 0).name, "ベースレイヤー");
  ASSERT_EQ(LayerAdd(doc.get(), 0, 0, 1, 1), 8);
  EXPECT_STREQ(doc.Plane(1, 0).name, "レイヤー1");
  EXPECT_STREQ(DocText(IDS_BASE_LAYER_MOVE), "ベースレイヤーを移動させることはできません。");
  // The names are read at IDS_BLEND_HIDDEN + m, so the string ids have to run without a gap in the
  // order of the blend modes.
  const char* modes[kBlendModeCount] = {"表示しない", "重ねる", "乗算", "明るいほう", "暗いほう", "明度",
                                        "色相と彩度", "ハイライト", "差の絶対値", "オーバーレイ"};
  for (int m = 0; m < kBlendModeCount; ++m) EXPECT_STREQ(DocText(IDS_BLEND_HIDDEN + m), modes[m]) << m;
}
#endif
