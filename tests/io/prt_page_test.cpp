// The print rectangle on an A4 page at 600 dpi: its defaults, centring, fit
// to the page, units, the aspect kept while typing, a box dragged in the
// preview, and where the normal print and the labels of a sheet go.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "io/print/prt_page.h"

namespace {

// A4 portrait at 600 dpi: the printable area and a margin of 100 pixels.
constexpr PrtCaps kA4 = {4760, 6814, 600, 600, 4960, 7016, 100, 100};
constexpr PrtCaps kA4Landscape = {6814, 4760, 600, 600, 7016, 4960, 100, 100};

// The four values as the panel shows them: "%5.2f" each.
std::string Shown(const PrtRect& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%5.2f %5.2f %5.2f %5.2f", r.width, r.height, r.left, r.top);
  return text;
}

TEST(PrtRectangle, DefaultsTo100MillimetresCentredByThePicturesAspect) {
  const PrtRect r = PrtDefaultRect(kA4, 400, 300);
  EXPECT_EQ(r.unit, kPrtMm);
  EXPECT_EQ(Shown(r), "100.00 75.00 50.75 106.72");
  // A picture of no width counts as one pixel wide.
  EXPECT_EQ(Shown(PrtDefaultRect(kA4, 0, 1)), "100.00 100.00 50.75 94.22");
}

TEST(PrtRectangle, CentresAndFitsInTheCurrentUnit) {
  PrtRect inch = {kPrtInch, 4.0f, 3.0f, 0.0f, 0.0f};
  PrtCentre(&inch, kA4);
  EXPECT_EQ(Shown(inch), " 4.00  3.00  1.96  4.17");

  const struct {
    const char* name;
    PrtCaps caps;
    int w, h;
    int32_t unit;
    const char* shown;
  } fits[] = {
      // The width fills the printable width; the rectangle is centred down.
      {"landscape picture, portrait page", kA4, 400, 300, kPrtMm, "201.51 151.13  0.00 68.66"},
      {"portrait picture, landscape page", kA4Landscape, 300, 400, kPrtMm, "151.13 201.51 68.66  0.00"},
      {"in inches", kA4, 400, 300, kPrtInch, " 7.93  5.95  0.00  2.70"},
  };
  for (const auto& f : fits) {
    PrtRect r = {f.unit, 1.0f, 1.0f, 5.0f, 5.0f};
    PrtFitToPage(&r, f.caps, f.w, f.h);
    EXPECT_EQ(Shown(r), f.shown) << f.name;
  }
}

TEST(PrtRectangle, UnitsConvertBothWays) {
  PrtRect r = {kPrtMm, 100.0f, 75.0f, 50.75f, 106.72f};
  PrtConvertUnit(&r, kPrtInch);
  EXPECT_EQ(r.unit, kPrtInch);
  EXPECT_EQ(Shown(r), " 3.94  2.95  2.00  4.20");
  EXPECT_FLOAT_EQ(r.width, 3.937008f);
  PrtConvertUnit(&r, kPrtInch);  // the current unit changes nothing
  EXPECT_FLOAT_EQ(r.width, 3.937008f);
  PrtConvertUnit(&r, kPrtMm);
  EXPECT_EQ(Shown(r), "100.00 75.00 50.75 106.72");
}

TEST(PrtRectangle, TheOtherSideFollowsTheAspectAndStaysAtLeastOne) {
  EXPECT_FLOAT_EQ(PrtHeightForWidth(200.0f, 400, 300), 150.0f);
  EXPECT_FLOAT_EQ(PrtWidthForHeight(150.0f, 400, 300), 200.0f);
  EXPECT_FLOAT_EQ(PrtHeightForWidth(0.5f, 400, 300), 1.0f);
  EXPECT_FLOAT_EQ(PrtWidthForHeight(0.1f, 400, 300), 1.0f);
  EXPECT_FLOAT_EQ(PrtHeightForWidth(10.0f, 0, 5), 50.0f);  // no width counts as one pixel
}

TEST(PrtRectangle, AKeptRectangleMustStillFitThePicture) {
  EXPECT_TRUE(PrtRectMatchesPicture(PrtDefaultRect(kA4, 400, 300), 400, 300));
  EXPECT_TRUE(PrtRectMatchesPicture(PrtDefaultRect(kA4, 400, 300), 800, 600));
  EXPECT_TRUE(PrtRectMatchesPicture({kPrtInch, 3.333f, 2.5f, 0, 0}, 4, 3));
  EXPECT_FALSE(PrtRectMatchesPicture(PrtDefaultRect(kA4, 400, 300), 300, 400));
  EXPECT_FALSE(PrtRectMatchesPicture({kPrtMm, 100.0f, 1.0f, 0, 0}, 4000, 3));  // a height held at 1
  EXPECT_FALSE(PrtRectMatchesPicture({kPrtMm, 0.0f, 0.0f, 0, 0}, 4, 3));
}

TEST(PrtRectangle, ADraggedBoxIsNormalisedAndThePictureFillsItFromItsCorner) {
  // The page shows 302 by 432 in a 302 by 462 preview.
  const struct {
    const char* name;
    int32_t unit;
    int x0, y0, x1, y1;
    const char* shown;
  } cases[] = {
      // 2365 by 3155 page pixels from (788, 1577): the width decides.
      {"bottom-right to top-left", kPrtMm, 200, 300, 50, 100, "100.12 75.06 33.36 66.76"},
      {"top-left to bottom-right", kPrtMm, 50, 100, 200, 300, "100.12 75.06 33.36 66.76"},
      {"a tall box in inches", kPrtInch, 30, 10, 10, 300, " 0.53  0.40  0.26  0.26"},
  };
  for (const auto& c : cases) {
    PrtRect r = {c.unit, 0, 0, 0, 0};
    PrtRectFromDrag(&r, kA4, 302, 462, c.x0, c.y0, c.x1, c.y1, 400, 300);
    EXPECT_EQ(Shown(r), c.shown) << c.name;
  }
}

TEST(PrtPlacement, TheNormalPrintGoesWhereTheRectangleSays) {
  const PrtSpan span = PrtNormalSpan({kPrtMm, 100.0f, 50.0f, 10.0f, 20.0f}, kA4);
  EXPECT_DOUBLE_EQ(span.x0, 236.22048);
  EXPECT_DOUBLE_EQ(span.x1, 2598.42528);
  const PrtTarget t = PrtNormalTarget(span);
  EXPECT_EQ(t.x, 236);
  EXPECT_EQ(t.y, 472);
  EXPECT_EQ(t.width, 2363);
  EXPECT_EQ(t.height, 1182);

  const PrtTarget inch = PrtNormalTarget(PrtNormalSpan({kPrtInch, 2.0f, 1.0f, 0.5f, 0.25f}, kA4));
  EXPECT_EQ(inch.x, 300);
  EXPECT_EQ(inch.y, 150);
  EXPECT_EQ(inch.width, 1201);
  EXPECT_EQ(inch.height, 601);
  // Far beyond any page the numbers stay inside their range.
  const PrtTarget far = PrtNormalTarget({-1e300, 0.0, 1e300, 1.0});
  EXPECT_LT(far.x, 0);
  EXPECT_GT(far.width, 0);
}

TEST(PrtPlacement, LabelsOfASheetAndThePictureCentredInEach) {
  PrtPaper sheet = {"L", 2, 3, 10.0f, 15.0f, 40.0f, 30.0f, 45.0f, 35.0f};
  const PrtLabel label = PrtStickerLabel(sheet, kA4, 1, 1, 400, 300);
  EXPECT_DOUBLE_EQ(label.x0, 600 * 55 / 25.4);
  EXPECT_NEAR(label.y1, 1889.7638, 1e-3);
  // 944 by 708: the picture fills it; the printable area starts 100 pixels in.
  EXPECT_EQ(label.picture.x, 1199);
  EXPECT_EQ(label.picture.y, 1081);
  EXPECT_EQ(label.picture.width, 944);
  EXPECT_EQ(label.picture.height, 708);
  // A tall picture is centred across the label, enlarged to its height.
  const PrtLabel tall = PrtStickerLabel(sheet, kA4, 0, 0, 30, 60);
  EXPECT_EQ(tall.picture.height, 708);
  EXPECT_EQ(tall.picture.width, 354);
  EXPECT_EQ(tall.picture.x, static_cast<int>(600 * 10 / 25.4) + (944 - 354) / 2 - 100);

  EXPECT_TRUE(PrtPaperHasLabels(sheet));
  for (auto [across, rows] : {std::pair{0, 3}, std::pair{2, 0}, std::pair{-1, 3}}) {
    sheet.across = across;
    sheet.rows = rows;
    EXPECT_FALSE(PrtPaperHasLabels(sheet)) << across << " x " << rows;
  }
}

}  // namespace
