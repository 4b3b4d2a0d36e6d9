// The layer and plane operations that no command reaches: a layer from the
// selection, merging, duplicating, flattening, mask planes.
#include <gtest/gtest.h>

#include <string>

#include "core/dib/dib_rec.h"
#include "core/doc/canv_undo.h"
#include "core/doc/composite.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/plat/plat.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"

// The source layer covers canvas (2, 2) to (5, 5), and the selection box runs from (4, 1) to (6,
// 3) with both ends included, so it hangs over the top and right edges of the source. The new
// layer gets the size of the box, and pixels outside the source come out white with alpha 0. A
// mask value counts against a pixel: the source alpha is scaled by 255 minus the mask.
TEST(LayerNewFromSel, TakesTheCurrentLayersPixelsOfTheBoxCutByTheMask) {
  DocCanvas doc(10, 8);
  const int source = doc.AddLayer(2, 2, 4, 4, {10, 20, 30}, 200);
  doc->curPlane = PlaneIndexOf(source, 0);
  SelShape& sel = doc->selShapes[0];
  sel.kind = kSelKindRect;
  sel.left = 6, sel.right = 4, sel.top = 3, sel.bottom = 1;  // corners in any order
  doc->selMask = g_Vms.VmsCreate(10, 8, 8, 0, 1);
  // Mask 100 leaves 155, and 155 * 200 / 255 = 121.6, so this pixel ends with alpha 122. Where the
  // mask is 0 the alpha stays whole.
  g_Vms.VmsSetPixel(doc->selMask, 5, 3, 100);

  const int index = LayerNewFromSel(doc.get());
  // A plane index is layer * 8 + plane, so 16 is the colour plane of layer 2, above the base and
  // the source.
  ASSERT_EQ(index, 16);
  const PlaneData& colour = doc.Plane(2, 0);
  EXPECT_STREQ(colour.name, "LAYER3");
  EXPECT_STREQ(doc.Plane(2, 1).name, "1T");
  EXPECT_EQ(colour.layerFlag, 0);
  EXPECT_EQ(colour.blendMode, BlendNormal);
  EXPECT_EQ(colour.x, 4);
  EXPECT_EQ(colour.y, 1);
  EXPECT_EQ(colour.image->width, 3);
  EXPECT_EQ(colour.image->height, 3);
  EXPECT_EQ(doc.Plane(2, 2).image, nullptr);
  // Canvas (4, 2) lies in the source layer, (6, 1) outside it.
  EXPECT_EQ(doc.GetColor(2, 0, 1), (Bgr{10, 20, 30}));
  EXPECT_EQ(doc.GetValue(2, 1, 0, 1), 200);
  EXPECT_EQ(doc.GetColor(2, 2, 0), (Bgr{255, 255, 255}));
  EXPECT_EQ(doc.GetValue(2, 1, 2, 0), 0);
  EXPECT_EQ(doc.GetValue(2, 1, 1, 2), MulTable[155][200]);  // canvas (5, 3): mask 100
  EXPECT_TRUE(colour.image->store->SaveEnabled());
}

// Layers 1 and 2 go into the base and layer 3 drops to place 1. Layer 3 is opaque at (0, 0), so a
// 9 in the base there would show that the merge had gone too far.
TEST(LayerMergeToBase, CompositesIntoTheBaseAndKeepsTheRest) {
  DocCanvas doc(4, 2, {0, 0, 0}, 0);
  doc.AddLayer(0, 0, 4, 2, {255, 255, 255}, 128);
  doc.AddLayer(1, 0, 2, 1, {0, 0, 255}, 255, BlendDifference);
  doc.AddLayer(0, 0, 1, 1, {9, 9, 9}, 255);
  PlaneSetName(&doc.Plane(3, 0), "top");
  // An alpha plane is current here, because the merge goes by the layer that holds the current
  // plane.
  doc->curPlane = PlaneIndexOf(2, 1);
  doc->modified = 0;
  uint8_t* exif = static_cast<uint8_t*>(PlatGlobalAlloc(16));
  doc->exifBlock = exif;
  doc->exifSize = 16;

  ASSERT_EQ(LayerMergeToBase(doc.get()), 1);
  EXPECT_EQ(CanvLayerCount(doc.get()), 2);
  EXPECT_STREQ(doc.Plane(1, 0).name, "top");
  EXPECT_EQ(doc.Plane(1, 0).blendMode, BlendNormal);
  EXPECT_EQ(doc->curPlane, 0);
  EXPECT_EQ(doc->modified, 1);
  EXPECT_EQ(doc->exifBlock, exif);
  EXPECT_EQ(doc->exifSize, 16);
  // The base kept its own colour under the merged layers (it was read raw)
  // and its own alpha.
  EXPECT_EQ(doc.GetColor(0, 0, 0), (Bgr{128, 128, 128}));
  EXPECT_EQ(doc.GetColor(0, 1, 0), (Bgr{128, 128, 127}));  // |(0, 0, 255) - 128|
  EXPECT_EQ(doc.GetValue(0, 1, 0, 0), 0);
  PlatGlobalFreePtr(&doc->exifBlock);

  doc->curPlane = 0;
  // With the base current there is nothing to merge down, so the result is 0.
  EXPECT_EQ(LayerMergeToBase(doc.get()), 0);
}

TEST(LayerDuplicate, CopiesTheColourAndAlphaIntoImagesOfItsOwn) {
  DocCanvas doc(4, 4);
  const int source = doc.AddLayer(1, 1, 2, 2, {1, 2, 3}, 99, BlendDarker, 40);
  doc.AddMask(source, 7);
  const int index = LayerDuplicate(doc.get(), PlaneIndexOf(source, 1));
  ASSERT_EQ(index, 16);
  EXPECT_EQ(doc.Plane(2, 0).name, std::string(DocText(IDS_LAYER_NAME)) + "3");
  EXPECT_STREQ(doc.Plane(2, 1).name, "1T");
  EXPECT_EQ(doc.Plane(2, 0).blendMode, BlendDarker);
  EXPECT_EQ(doc.Plane(2, 0).transparency, 40);
  EXPECT_EQ(doc.Plane(2, 0).x, 1);
  EXPECT_EQ(doc.Plane(2, 2).image, nullptr);  // masks are not copied
  EXPECT_EQ(doc.GetColor(2, 1, 1), (Bgr{1, 2, 3}));
  EXPECT_EQ(doc.GetValue(2, 1, 1, 1), 99);
  // A write to the copy would show up in the source if the two layers shared an image.
  doc.SetColor(2, 0, 0, {50, 50, 50});
  EXPECT_EQ(doc.GetColor(source, 0, 0), (Bgr{1, 2, 3}));
  EXPECT_EQ(LayerDuplicate(doc.get(), 5 * 8), -1);
}

TEST(LayerAddFlattened, HoldsTheCompositeOpaqueOrWithTheCombinedAlpha) {
  for (int withAlpha : {0, 1}) {
    DocCanvas doc(3, 2, {200, 0, 0}, 0);
    doc.AddLayer(1, 0, 2, 2, {0, 0, 100}, 128);
    // Both references are composed before the call, because the flattened layer lands on top and
    // would otherwise be part of the composite it is compared with. The corners are inclusive: (0,
    // 0) to (2, 1) is the whole 3 x 2 canvas.
    DibRec* expected = CanvComposite(doc.get(), 0, 0, 2, 1, 0, 0);
    DibRec* alpha = CanvCompositeAlpha(doc.get(), 0, 0, 2, 1);
    const int index = LayerAddFlattened(doc.get(), withAlpha);
    ASSERT_EQ(index, 16);
    EXPECT_STREQ(doc.Plane(2, 0).name, "fixed layer");
    EXPECT_EQ(doc.Plane(2, 0).blendMode, BlendNormal);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(doc.GetColor(2, x, y), DibPixel(expected, x, y));
        EXPECT_EQ(doc.GetValue(2, 1, x, y), withAlpha ? DibValue(alpha, x, y) : 255);
      }
    g_DibRec.Free(&expected);
    g_DibRec.Free(&alpha);
  }
}

// A layer has 8 plane slots: colour, alpha and six for masks. The third argument picks the letter,
// 1 for T and 0 for M, and the fourth is the value the plane is filled with. Each letter counts
// its digits by itself.
TEST(PlaneAdd, NamesMasksByTheFirstFreeDigitOfTheirLetter) {
  DocCanvas doc(4, 4);
  const int layer = doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
  const int base = PlaneIndexOf(layer, 0);
  EXPECT_EQ(PlaneAdd(doc.get(), base, 1, 33), base + 2);
  EXPECT_STREQ(doc.Plane(layer, 2).name, "1T");  // the alpha plane is 0T
  EXPECT_EQ(PlaneAdd(doc.get(), base, 0, 0), base + 3);
  EXPECT_STREQ(doc.Plane(layer, 3).name, "0M");
  EXPECT_EQ(PlaneAdd(doc.get(), base + 1, 0, 0), base + 4);
  EXPECT_STREQ(doc.Plane(layer, 4).name, "1M");
  EXPECT_EQ(doc.GetValue(layer, 2, 1, 1), 33);
  EXPECT_EQ(doc.Plane(layer, 2).dispKind, kDispPlaneRed);
  EXPECT_EQ(doc.Plane(layer, 2).image->store->UndoDepth(), kLayerUndoDepth);
  EXPECT_TRUE(doc.Plane(layer, 2).image->store->SaveEnabled());
  EXPECT_EQ(PlaneAdd(doc.get(), base, 0, 0), base + 5);
  EXPECT_EQ(PlaneAdd(doc.get(), base, 0, 0), base + 6);
  EXPECT_EQ(PlaneAdd(doc.get(), base, 0, 0), base + 7);
  // Slots 2 to 7 are taken now, so a seventh mask is refused.
  EXPECT_EQ(PlaneAdd(doc.get(), base, 0, 0), -1);
  EXPECT_EQ(PlaneAdd(doc.get(), 5 * 8, 0, 0), -1);
}

TEST(PlaneDelete, RemovesAMaskAndTheCurrentPlaneStaysOnItsPlane) {
  DocCanvas doc(4, 4);
  const int layer = doc.AddLayer(0, 0, 2, 2, {0, 0, 0}, 255);
  for (int value : {2, 3, 4}) doc.AddMask(layer, value);
  doc->curPlane = PlaneIndexOf(layer, 4);
  // A step is saved first, so that the undoCount of 0 below is the work of the deletion.
  g_CanvUndo.CanvUndoSave(doc.get(), 0, 0);
  EXPECT_EQ(PlaneDelete(doc.get(), PlaneIndexOf(layer, 1)), -1);  // the alpha plane stays
  EXPECT_EQ(PlaneDelete(doc.get(), PlaneIndexOf(layer, 6)), -1);  // no such plane
  // The result is the plane's number within its layer, 3, and not its table index 8 + 3 = 11.
  // Plane 4 slides into the gap and curPlane follows it.
  EXPECT_EQ(PlaneDelete(doc.get(), PlaneIndexOf(layer, 3)), 3);
  EXPECT_EQ(doc.GetValue(layer, 2, 0, 0), 2);
  EXPECT_EQ(doc.GetValue(layer, 3, 0, 0), 4);
  EXPECT_EQ(doc.Plane(layer, 4).image, nullptr);
  EXPECT_EQ(doc->curPlane, PlaneIndexOf(layer, 3));
  EXPECT_EQ(doc->undoCount, 0);
  // This time the current plane itself goes and none lies above it, so curPlane falls back to the
  // plane below.
  EXPECT_EQ(PlaneDelete(doc.get(), PlaneIndexOf(layer, 3)), 3);
  EXPECT_EQ(doc->curPlane, PlaneIndexOf(layer, 2));
}
