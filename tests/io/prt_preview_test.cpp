// The page preview's picture: the composite sampled as nearest resizing of
// the whole composite would sample it, fitted into the preview and never
// enlarged.
#include <gtest/gtest.h>

#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/vms/vms.h"
#include "io/print/prt_preview.h"
#include "tests/core/doc_fixture.h"

namespace {

// Both tests build a small document, let PrtMakePreview turn it into a picture within a given
// width and height, and read that picture back. The first takes its expected pixels from another
// route, CanvComposite followed by ResizeNearest, and the second checks the size limit and the
// null document.
TEST(PrtPreviewPicture, SamplesTheCompositeAsNearestResizingDoes) {
  DocCanvas doc(37, 23);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) doc.SetColor(0, x, y, {x * 6, y * 11, (x + y) % 256});
  doc.AddLayer(5, 3, 20, 9, {0, 0, 255}, 128);

  c_Vms* preview = PrtMakePreview(doc.get(), 10, 30);
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->width, 10);
  // The width is the tighter limit: 23 * 10 / 37 is 6.2, so 6 rows, well under the 30 allowed.
  ASSERT_EQ(preview->height, 6);
  DibRec* whole = CanvComposite(doc.get(), 0, 0, 36, 22, 0, 0);
  DibRec* expected = g_DibRec.Create(10, 6, 32);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(g_DibRec.ResizeNearest(whole, expected), 1);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      // No channel can be -1, so a read that sets nothing fails the comparison.
      Bgr got{-1, -1, -1};
      g_Vms.VmsGetPixelRGB(preview, x, y, &got.r, &got.g, &got.b);
      EXPECT_EQ(got, DibPixel(expected, x, y)) << x << "," << y;
    }
  }
  g_DibRec.Free(&expected);
  g_DibRec.Free(&whole);
  g_Vms.VmsFree(&preview);
}

TEST(PrtPreviewPicture, ASmallPictureKeepsItsSize) {
  DocCanvas doc(5, 4, {10, 20, 30});
  c_Vms* preview = PrtMakePreview(doc.get(), 302, 462);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->width, 5);
  EXPECT_EQ(preview->height, 4);
  int r = 0, g = 0, b = 0;
  g_Vms.VmsGetPixelRGB(preview, 4, 3, &r, &g, &b);
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{10, 20, 30}));
  g_Vms.VmsFree(&preview);
  EXPECT_EQ(PrtMakePreview(nullptr, 10, 10), nullptr);
}

}  // namespace
