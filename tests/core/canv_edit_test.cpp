// The canvas edit helpers and the extraction of the selection.
#include <gtest/gtest.h>

#include <string>

#include "core/doc/canv_edit.h"
#include "core/doc/canv_extract.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"

namespace {
const Bgr kWhite{255, 255, 255};
const Bgr kBlack{0, 0, 0};
const Bgr kColour{10, 20, 30};
}  // namespace

// Each case starts from a fresh 3 by 2 layer at canvas (1, 1) with alpha 90, a value that none of
// the cases expects, so a clear that forgot the alpha plane would show.
TEST(CanvEdit, ClearImageMakesTheCurrentLayerBlank) {
  c_Vms* texture = g_Vms.VmsCreate(2, 1, 32, 0, 1);
  // The arguments come as red, green, blue while Bgr lists blue first, so this texel is {3, 2, 1}
  // in the table. Column 0 is never written and is expected to read as black.
  g_Vms.VmsSetPixelRGB(texture, 1, 0, 1, 2, 3);
  struct Case {
    int type;
    bool withTexture;
    // These are layer coordinates. Layer pixel (1, 1) lies at canvas column 2, so the expected
    // texel 1 holds only if the pattern starts at the layer's edge and not at the canvas edge.
    Bgr at0, at1;  // layer pixels (0, 1) and (1, 1)
    int alpha;
  };
  const Case cases[] = {
      {0, false, kWhite, kWhite, 255},
      {1, false, kBlack, kBlack, 255},
      {2, true, kBlack, {3, 2, 1}, 255},  // the pattern repeated from column 0
      {2, false, kWhite, kWhite, 255},
      {3, false, kColour, kColour, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    DocCanvas doc(6, 4);
    const int layer = doc.AddLayer(1, 1, 3, 2, kColour, 90);
    doc->curPlane = PlaneIndexOf(layer, kPlaneColor);
    g_AppState.paint.patternImage = c.withTexture ? texture : nullptr;
    ClearImage(doc.get(), c.type);
    EXPECT_EQ(doc.GetColor(layer, 0, 1), c.at0);
    EXPECT_EQ(doc.GetColor(layer, 1, 1), c.at1);
    if (c.withTexture) {
      // Column 2 wraps to texel 2 % 2 = 0, which is black again.
      EXPECT_EQ(doc.GetColor(layer, 2, 0), kBlack);
    }
    EXPECT_EQ(doc.GetValue(layer, kPlaneAlpha, 2, 1), c.alpha);
    EXPECT_EQ(doc->modified, 1);
    // Only the current layer changes.
    EXPECT_EQ(doc.GetColor(0, 0, 0), kWhite);
  }
  // The app state outlives the test, so it must not keep a pointer to the texture that is freed
  // next.
  g_AppState.paint.patternImage = nullptr;
  g_Vms.VmsFree(&texture);
}

TEST(CanvEdit, PlaneClearsAndInversions) {
  DocCanvas doc(4, 3);
  const int layer = doc.AddLayer(0, 0, 2, 2, kColour, 200);
  const int mask = doc.AddMask(layer, 40);
  doc.SetValue(layer, mask, 1, 1, 250);
  doc->curPlane = PlaneIndexOf(layer, mask);

  // Inverting a mask twice gives it back.
  CanvInvertPlane(doc.get());
  // Inversion is 255 - v: 40 becomes 215 and 250 becomes 5.
  EXPECT_EQ(doc.GetValue(layer, mask, 0, 0), 215);
  EXPECT_EQ(doc.GetValue(layer, mask, 1, 1), 5);
  // This call names the mask by its index within the current layer, while CanvInvertPlane follows
  // curPlane. Both reach the same plane here, so the second inversion undoes the first.
  CanvInvertMaskPlane(doc.get(), mask);
  EXPECT_EQ(doc.GetValue(layer, mask, 0, 0), 40);
  EXPECT_EQ(doc.GetValue(layer, mask, 1, 1), 250);
  EXPECT_EQ(doc.GetColor(layer, 0, 0), kColour);

  // On the colour plane the colours invert and the masks stay.
  doc->curPlane = PlaneIndexOf(layer, kPlaneColor);
  CanvInvertPlane(doc.get());
  EXPECT_EQ(doc.GetColor(layer, 1, 0), (Bgr{245, 235, 225}));
  EXPECT_EQ(doc.GetValue(layer, mask, 0, 0), 40);

  // The mask is cleared although curPlane names the colour plane: the index argument decides, and
  // curPlane only supplies the layer.
  CanvClearPlane(doc.get(), mask);
  EXPECT_EQ(doc.GetValue(layer, mask, 1, 1), 0);
  CanvClearAlpha(doc.get());
  EXPECT_EQ(doc.GetValue(layer, kPlaneAlpha, 1, 1), 0);
  EXPECT_EQ(doc.GetValue(0, kPlaneAlpha, 1, 1), 255);
  // A plane the layer lacks is left alone.
  doc->modified = 0;
  // The layer has colour, alpha and one mask, so indices 5 and 6 name no image. The modified flag
  // was zeroed just before, so a call that marked the canvas without changing a plane would be
  // caught.
  CanvClearPlane(doc.get(), 5);
  CanvInvertMaskPlane(doc.get(), 6);
  EXPECT_EQ(doc->modified, 0);
}

TEST(CanvEdit, PathsMatchIgnoringCaseButNeverTheUntitledName) {
  DocCanvas doc(2, 2);
  const std::string untitled = DocText(IDS_UNTITLED);
  std::snprintf(doc->path, sizeof(doc->path), "%s", untitled.c_str());
  // The two strings are identical, yet the answer is no: an untitled canvas has no file behind it,
  // so it must not count as an open document.
  EXPECT_FALSE(CanvHasPath(doc.get(), untitled.c_str()));
  std::snprintf(doc->path, sizeof(doc->path), "C:\\Pictures\\Photo.JPG");
  struct Case {
    const char* path;
    bool open;
  };
  // Letter case is ignored over the whole path, drive letter included, but the lengths must agree:
  // the stored path is a mere prefix of the one ending in JPG2, and that is no match.
  const Case cases[] = {{"C:\\Pictures\\Photo.JPG", true},
                        {"c:\\pictures\\photo.jpg", true},
                        {"C:\\Pictures\\Photo.JPG2", false},
                        {"D:\\Pictures\\Photo.JPG", false}};
  for (const Case& c : cases) EXPECT_EQ(CanvHasPath(doc.get(), c.path), c.open) << c.path;
}

TEST(CanvExtract, TheSelectionComesOutWithItsAlphaWeighedByTheMask) {
  DocCanvas doc(8, 6);
  const int layer = doc.AddLayer(2, 1, 3, 3, kColour, 200);
  doc->curPlane = PlaneIndexOf(layer, kPlaneColor);
  SelShape& sel = doc->selShapes[kSelCommitted];
  sel.kind = kSelKindRect;
  // The edges are given in reverse, left 5 and right 1. The extraction has to order them and count
  // both ends: columns 1 to 5 make a width of 5, rows 0 to 2 a height of 3.
  sel.left = 5, sel.right = 1, sel.top = 0, sel.bottom = 2;
  doc->selMask = g_Vms.VmsCreate(8, 6, 8, 0, 1);
  // The mask says how far a pixel lies outside the selection, so 100 leaves a weight of 255 - 100
  // = 155. The other mask pixels stay 0, fully selected.
  g_Vms.VmsSetPixel(doc->selMask, 3, 1, 100);

  c_Vms* colour = nullptr;
  c_Vms* alpha = nullptr;
  // Both images are handed to the caller, who frees them. Their pixel (0, 0) is canvas (1, 0), the
  // ordered top left corner.
  CanvExtractSel(doc.get(), &colour, &alpha);
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(colour->width, 5);
  EXPECT_EQ(colour->height, 3);
  Bgr c{-1, -1, -1};
  g_Vms.VmsGetPixelRGB(colour, 1, 1, &c.r, &c.g, &c.b);  // canvas (2, 1)
  EXPECT_EQ(c, kColour);
  g_Vms.VmsGetPixelRGB(colour, 0, 0, &c.r, &c.g, &c.b);  // outside the layer
  EXPECT_EQ(c, kBlack);
  int v = -1;
  g_Vms.VmsGetPixel(alpha, 1, 1, &v);
  EXPECT_EQ(v, 200);
  // Canvas (3, 1), the pixel with mask value 100: the layer's alpha 200 times the weight 155.
  g_Vms.VmsGetPixel(alpha, 2, 1, &v);
  EXPECT_EQ(v, MulTable[200][155]);
  g_Vms.VmsGetPixel(alpha, 0, 0, &v);
  EXPECT_EQ(v, 0);
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);

  // Without a selection: the whole canvas.
  sel.kind = kSelKindNone;
  CanvExtractSel(doc.get(), &colour, &alpha);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->width, 8);
  EXPECT_EQ(colour->height, 6);
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);

  // On a mask plane, and for an empty rectangle: nothing.
  doc->curPlane = PlaneIndexOf(layer, kPlaneAlpha);
  // Deliberately bad non-null pointers, never to be read or freed: they prove that the call itself
  // stores null when there is nothing to extract.
  colour = alpha = reinterpret_cast<c_Vms*>(uintptr_t{1});
  CanvExtractSel(doc.get(), &colour, &alpha);
  EXPECT_EQ(colour, nullptr);
  EXPECT_EQ(alpha, nullptr);
  doc->curPlane = PlaneIndexOf(layer, kPlaneColor);
  // Left 4 lies beyond right 3. Unlike the reversed selection above, a reversed rectangle passed
  // here directly counts as empty.
  CanvExtractRect(doc.get(), 4, 0, 3, 5, &colour, &alpha);
  EXPECT_EQ(colour, nullptr);
  EXPECT_EQ(alpha, nullptr);
}
