// The text helpers, checked by their relations: what fits is drawn whole,
// what does not is narrowed or shortened, never cut inside a character.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/dbcs.h"
#include "core/model/text_set.h"
#include "frame/controls/text_draw.h"
#include "tests/rig/gdi_fixture.h"
#include "tools/text/text.h"

namespace {

// Fixture for the text helpers. The text settings are set up once for the whole suite and freed
// after its last test, which is why those two functions are static.
class TextDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TextSetInit(); }
  static void TearDownTestSuite() { TextSetFree(); }
  // Length of a horizontal line at the face's natural width, which 0 asks for. The tests compare
  // against it because pixel counts depend on the installed fonts.
  int Along(HDC dc, const char* text, int height) {
    SIZE s;
    TextMeasure(dc, nullptr, 0, height, text, &s, 0);
    return s.cx;
  }
};

TEST_F(TextDraw, MeasureSwapsForVerticalText) {
  MemoryCanvas canvas(10, 10);
  SIZE h, v;
  TextMeasure(canvas.dc(), nullptr, 0, 12, "Lumivo 画像", &h, 0);
  TextMeasure(canvas.dc(), nullptr, 0, 12, "Lumivo 画像", &v, 1);
  EXPECT_GT(h.cx, h.cy);
  EXPECT_EQ(v.cx, h.cy);
  EXPECT_EQ(v.cy, h.cx);
  TextMeasure(canvas.dc(), nullptr, 0, 12, "", &h, 0);
  EXPECT_EQ(h.cx, 0);
  EXPECT_EQ(h.cy, 0);
  // Narrower characters make a shorter line.
  SIZE narrow;
  TextMeasure(canvas.dc(), nullptr, 3, 12, "Lumivo 画像", &narrow, 0);
  // v.cy stands for the natural length here: h was overwritten by the empty text, and the vertical
  // measure holds the same length in cy.
  EXPECT_LT(narrow.cx, v.cy);
}

TEST_F(TextDraw, IfFitsDrawsOnlyWhatFits) {
  MemoryCanvas canvas(300, 40);
  RECT wide = {0, 0, 300, 20}, narrow = {0, 0, 20, 20};
  // The text that does not fit comes first, while the canvas is still blank, so any ink found
  // afterwards would be its own.
  EXPECT_EQ(DrawTextIfFits(canvas.dc(), narrow, "ファイルを開けません。", RGB(0, 0, 0), nullptr, 0, 0, 1), 0);
  RECT ink;
  EXPECT_FALSE(canvas.InkBox(RGB(255, 255, 255), &ink));
  // An empty text counts as fitting and gives 1, although nothing is drawn.
  EXPECT_EQ(DrawTextIfFits(canvas.dc(), wide, "", RGB(0, 0, 0), nullptr, 0, 0, 1), 1);
  EXPECT_EQ(DrawTextIfFits(canvas.dc(), wide, "ファイル", RGB(0, 0, 0), nullptr, 0, 0, 0), 1);
  ASSERT_TRUE(canvas.InkBox(RGB(255, 255, 255), &ink));
  EXPECT_LT(ink.left, 5);  // without centre at the left edge
  EXPECT_EQ(GetBkMode(canvas.dc()), TRANSPARENT);
}

TEST_F(TextDraw, FitCentresWhatFitsAndNarrowsWhatDoesNot) {
  MemoryCanvas canvas(300, 40);
  RECT box = {0, 0, 300, 16};
  DrawTextFit(canvas.dc(), box, "OK", RGB(0, 0, 0), nullptr, 0, 0, 1);
  RECT ink;
  ASSERT_TRUE(canvas.InkBox(RGB(255, 255, 255), &ink));
  int centre = (ink.left + ink.right) / 2;
  // The box is 300 wide, so its middle is 150; the margin of 10 allows for the blank space a face
  // leaves around its glyphs.
  EXPECT_NEAR(centre, 150, 10);

  // A label far too wide for its box is narrowed into it.
  MemoryCanvas small(200, 40);
  const char* label = "キャンバスの作成に失敗しました。";
  RECT tight = {10, 0, 110, 16};
  // Makes sure the case is a real one: the box is 110 - 10 = 100 wide and the label needs at least
  // that much unnarrowed. The bound of 112 below leaves a little room for glyph edges.
  ASSERT_GE(Along(small.dc(), label, 16), 100);
  DrawTextFit(small.dc(), tight, label, RGB(0, 0, 0), nullptr, 0, 0, 0);
  ASSERT_TRUE(small.InkBox(RGB(255, 255, 255), &ink));
  EXPECT_GE(ink.left, 10);
  EXPECT_LT(ink.right, 112);
}

TEST_F(TextDraw, FitOfAnImpossibleLabelStaysNarrow) {
  MemoryCanvas canvas(400, 40);
  std::string label(120, 'W');
  RECT box = {0, 0, 20, 16};
  DrawTextFit(canvas.dc(), box, label.c_str(), RGB(0, 0, 0), nullptr, 0, 0, 1);
  RECT ink;
  // At such widths a face may leave no ink at all, which is accepted; only ink that does appear is
  // measured.
  if (canvas.InkBox(RGB(255, 255, 255), &ink)) {
    // One unit a character, not the natural width: as long as the line at
    // the face's width 1 (a W of a proportional face takes two units).
    SIZE narrowest;
    TextMeasure(canvas.dc(), nullptr, 1, 16, label.c_str(), &narrowest, 0);
    // Checks the yardstick first: unless the narrowest line is well below the natural one, staying
    // within it would prove little.
    EXPECT_LT(narrowest.cx, Along(canvas.dc(), label.c_str(), 16) / 4);
    EXPECT_LE(ink.right - ink.left, narrowest.cx);
  }
}

TEST_F(TextDraw, EllipsisEndsAfterAWholeCharacter) {
  MemoryCanvas canvas(400, 40);
  std::string name;
  // Mixes two-byte and one-byte characters, so that a cut at an arbitrary byte would sooner or
  // later split a pair.
  for (int i = 0; i < 12; ++i) name += "亜A";
  name += ".jpg";
  for (int width : {30, 60, 90, 120}) {
    RECT box = {0, 0, width, 16};
    char chosen[300];
    ASSERT_EQ(TextEllipsisChoice(canvas.dc(), box, name.c_str(), nullptr, 0, 0, chosen), 1) << width;
    std::string shown(chosen);
    // Needed before the substr calls: with fewer than three characters the unsigned subtraction
    // would wrap round.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    std::string prefix = shown.substr(0, shown.size() - 3);
    EXPECT_EQ(name.compare(0, prefix.size(), prefix), 0);
    // DbcsFitLength gives the prefix length back unchanged only if it ends between two characters.
    EXPECT_EQ(DbcsFitLength(name.c_str(), prefix.size()), prefix.size()) << "half a character at " << width;
    EXPECT_LT(Along(canvas.dc(), chosen, 16), width);
    // Takes one whole character more than was chosen. With the dots added this must no longer fit,
    // so the choice is the longest possible and not merely a short enough one.
    size_t next = static_cast<size_t>(DbcsNext(name.c_str() + prefix.size()) - name.c_str());
    std::string longer = name.substr(0, next) + "...";
    EXPECT_GE(Along(canvas.dc(), longer.c_str(), 16), width) << "a longer part would have fitted at " << width;
  }
  RECT roomy = {0, 0, 400, 16};
  char chosen[300];
  TextEllipsisChoice(canvas.dc(), roomy, "short.jpg", nullptr, 0, 0, chosen);
  EXPECT_STREQ(chosen, "short.jpg");
  // Two pixels have no room even for the dots: the choice reports 0 and the drawing function
  // leaves the canvas blank.
  RECT none = {0, 0, 2, 16};
  EXPECT_EQ(TextEllipsisChoice(canvas.dc(), none, name.c_str(), nullptr, 0, 0, chosen), 0);
  DrawTextEllipsis(canvas.dc(), none, name.c_str(), RGB(0, 0, 0), nullptr, 0, 0, 0);
  RECT ink;
  EXPECT_FALSE(canvas.InkBox(RGB(255, 255, 255), &ink));
}

TEST_F(TextDraw, AtReportsWhereTheTextEnds) {
  MemoryCanvas canvas(300, 40);
  int x = -1, y = -1;
  // An empty text moves nothing, so the end reported is the starting point 12, 7.
  DrawTextAt(canvas.dc(), 12, 7, 16, "", RGB(0, 0, 0), &x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 7);
  RECT ink;
  EXPECT_FALSE(canvas.InkBox(RGB(255, 255, 255), &ink));
  DrawTextAt(canvas.dc(), 12, 7, 16, "Lumivo", RGB(0, 0, 0), &x, &y);
  EXPECT_EQ(x, 12 + Along(canvas.dc(), "Lumivo", 16));
  EXPECT_EQ(y, 7);
  // The text alignment belongs to the caller's DC, so the update flag must not be left set after
  // drawing.
  EXPECT_EQ(GetTextAlign(canvas.dc()) & TA_UPDATECP, 0u);
  // Both end pointers may be null when the caller does not need the position.
  DrawTextAt(canvas.dc(), 0, 20, 16, "x", RGB(0, 0, 0), nullptr, nullptr);
}

TEST_F(TextDraw, UiFontAndRotatedText) {
  HFONT font = CreateUiFont(14);
  ASSERT_NE(font, nullptr);
  LOGFONTA lf;
  GetObjectA(font, sizeof(lf), &lf);
  EXPECT_STREQ(lf.lfFaceName, "MS UI Gothic");
  EXPECT_EQ(lf.lfHeight, 14);
  EXPECT_EQ(lf.lfQuality, DRAFT_QUALITY);
  // The font belongs to the caller, who deletes it; lf is a copy and was filled before that.
  DeleteObject(font);
  MemoryCanvas canvas(60, 100);
  // Starts near the bottom of the 100 high canvas, because at 90 degrees the text needs the space
  // above its starting point.
  DrawTextRotated(canvas.dc(), 30, 90, 10, "100", RGB(0, 0, 0), 90, nullptr);
  RECT ink;
  ASSERT_TRUE(canvas.InkBox(RGB(255, 255, 255), &ink));
  EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);  // runs upward
}

}  // namespace
