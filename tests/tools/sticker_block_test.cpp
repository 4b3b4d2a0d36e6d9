// The parameter block of a decorated-text rendering as the text settings
// write it, and the cutting of the dialog's text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/model/text_set.h"
#include "tests/tools/text_set_guard.h"
#include "tools/text/sticker_block.h"
#include "tools/text/text_lines.h"

namespace {

// The text settings at their start values, with a face table that knows
// the two faces; put back afterwards.
class StickerBlockTest : public ::testing::Test {
 protected:
  // The same faces are offered twice, in pass 0 before the tables are allocated and in pass 1
  // after it. Keep the two lists alike when adding a face; the character sets given here, 128 and
  // 0, are what the font tests look up.
  void SetUp() override {
    g_TextSet.enumPass = 0;
    g_TextSet.TakeFace("Gothic UI", 0x31, 128, true);
    g_TextSet.TakeFace("Latin Sans", 0x22, 0, true);
    ASSERT_TRUE(g_TextSet.AllocTables());
    g_TextSet.enumPass = 1;
    g_TextSet.TakeFace("Gothic UI", 0x31, 128, true);
    g_TextSet.TakeFace("Latin Sans", 0x22, 0, true);
  }
  // Builds the block from the current global settings, so a test has to change face, warp or frame
  // before calling this. The text is copied without a length check and must fit the settings'
  // field.
  static StickerParam Fill(const char* text) {
    std::strcpy(g_TextSet.text, text);
    StickerParam block;
    // The pattern makes a forgotten field visible, since 0xCD bytes would fail the checks for 0.
    std::memset(&block, 0xCD, sizeof(block));  // every byte is written
    StickerBlockFill(&block, g_TextSet, 0x1234, 0x5678, 256, 72);
    return block;
  }
  TextSetGuard m_settings{true};
};

TEST_F(StickerBlockTest, SplitsTheTextIntoLinesWithoutCrAndLf) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\r\n", {"a", "b", ""}},
      {"", {""}},
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {"\x93\xfa\r\n\x96\x7b", {"\x93\xfa", "\x96\x7b"}},
  };
  // The table fixes the edge cases: a line break at the end opens one more, empty line, an empty
  // text is still one line, and lines after the eighth are dropped.
  for (const Case& c : cases) {
    const StickerParam b = Fill(c.text);
    ASSERT_EQ(b.lineCount, static_cast<int>(c.lines.size())) << c.text;
    for (int i = 0; i < b.lineCount; ++i) EXPECT_EQ(std::string(b.lines[i]), c.lines[i]) << c.text << " line " << i;
    // Lines past the count must be cleared in full, not just left out of the count.
    for (int i = b.lineCount; i < STICKER_MAX_LINES; ++i) {
      EXPECT_EQ(b.lines[i][0], 0);
      EXPECT_EQ(b.lineStyle[i], 0);
      EXPECT_EQ(b.lineSize[i], 0);
      EXPECT_EQ(b.lineOn[i], 0);
      EXPECT_EQ(b.font1[i].weight, 0);
    }
  }
  // A line is cut at a character boundary to fit its field.
  std::string longLine(253, 'x');
  longLine += "\x93\xfa\x93\xfa";
  char out[STICKER_LINE_BYTES];
  StickerLineText(longLine.c_str(), 0, out);
  // The 253 single bytes and the first double-byte character make 255; the second character would
  // need bytes 255 and 256 and is dropped whole.
  EXPECT_EQ(std::strlen(out), 255u);
  StickerLineText(("y" + longLine).c_str(), 0, out);
  EXPECT_EQ(std::strlen(out), 254u);  // the double-byte character at 254..255 does not fit
}

TEST_F(StickerBlockTest, WritesTheHeaderFontsAndLineValues) {
  const StickerParam b = Fill("ab\r\ncd");
  EXPECT_EQ(b.owner, 0x1234u);
  EXPECT_EQ(b.one4, 1);
  EXPECT_EQ(b.one8, 1);
  EXPECT_EQ(b.reserved12, 0);
  EXPECT_EQ(b.width, 256);
  EXPECT_EQ(b.height, 72);
  EXPECT_EQ(b.target, 0x5678u);
  EXPECT_EQ(b.clip.left, 0);
  EXPECT_EQ(b.clip.top, 0);
  // The clip's right and bottom are the last pixels inside, one less than the 256 by 72 size.
  EXPECT_EQ(b.clip.right, 255);
  EXPECT_EQ(b.clip.bottom, 71);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(b.lineSize[i], 80);
    EXPECT_EQ(b.lineOn[i], 1);
    EXPECT_EQ(b.reserved2220[i], 0);
    const StickerFont& latin = b.font1[i];
    EXPECT_EQ(latin.height, 0);
    EXPECT_EQ(latin.weight, 400);
    EXPECT_EQ(latin.charSet, 128);  // the Latin face is "Gothic UI" at the start
    EXPECT_EQ(latin.outPrecision, 7);
    EXPECT_EQ(latin.clipPrecision, 32);
    EXPECT_EQ(latin.quality, 2);
    EXPECT_EQ(latin.pitchAndFamily, 0);
    EXPECT_STREQ(latin.faceName, "Gothic UI");
    EXPECT_EQ(b.font2[i].weight, 700);
    EXPECT_EQ(b.font2[i].charSet, 128);
    EXPECT_STREQ(b.font2[i].faceName, "Gothic UI");
  }
  EXPECT_EQ(b.lineStyle[0], STICKER_WARP_PLAIN);
  // Only the first line takes the warp setting; the second has code 1 and coefficients of 0.
  EXPECT_EQ(b.lineStyle[1], 1);
  EXPECT_EQ(b.warpP[0], 2.0);
  EXPECT_EQ(b.warpQ[0], 1.0);
  EXPECT_EQ(b.warpP[1], 0.0);
  EXPECT_EQ(b.warpQ[1], 0.0);
  // Everything the table of the block does not name is 0.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&b);
  // A sample of the first byte of each reserved stretch; the filler from Fill would show here as
  // 0xCD.
  for (size_t at : {offsetof(StickerParam, reserved40), offsetof(StickerParam, reserved2444),
                    offsetof(StickerParam, reserved3468), offsetof(StickerParam, reserved3952)})
    EXPECT_EQ(bytes[at], 0) << at;

  // The character set is looked up by face name in the table built in SetUp: this face was entered
  // with 0, and a name the table lacks gives 0 too.
  std::strcpy(g_TextSet.face1, "Latin Sans");
  const StickerParam latin = Fill("x");
  EXPECT_EQ(latin.font1[0].charSet, 0);
  std::strcpy(g_TextSet.face1, "Unknown Face");
  EXPECT_EQ(Fill("x").font1[0].charSet, 0);
}

TEST_F(StickerBlockTest, WarpStylesGiveTheirCodesAndCoefficients) {
  struct Case {
    int style, code;
    double p, q;
  } cases[] = {
      {0, 1, 2, 1},    {1, 10, 2, 1},   {2, 11, 2, 1},    {3, 12, 2, 1},    {4, 13, 2, 1},
      {5, 14, 2, 1},   {6, 15, 2, 1},   {7, 14, 1.5, 2},  {8, 15, 1.5, 2},  {9, 16, 2, 1},
      {10, 17, 2, 1},  {11, 100, 2, 1}, {12, 101, 2, 1},  {13, 102, 2, 1},  {14, 0, 2, 1},
      {-1, 0, 2, 1},
  };
  // Styles 5 and 7 share code 14, and 6 and 8 share code 15, so only the coefficients 1.5 and 2
  // tell them apart. The styles -1 and 14, on either side of the known range, give code 0 with the
  // usual coefficients.
  for (const Case& c : cases) {
    g_TextSet.warpStyle = c.style;
    const StickerParam b = Fill("a\nb");
    EXPECT_EQ(b.lineStyle[0], c.code) << c.style;
    EXPECT_EQ(b.lineStyle[1], 1) << c.style;
    EXPECT_EQ(b.warpP[0], c.p) << c.style;
    EXPECT_EQ(b.warpQ[0], c.q) << c.style;
  }
}

TEST_F(StickerBlockTest, FrameTypesGiveTheFrameFlagAndThickness) {
  struct Case {
    int type, thickness, flag, written;
  } cases[] = {{kTextFrameNone, 5, 0, 5}, {kTextFrameCircle, 5, 1, 5}, {kTextFrameRect, 5, 1, 0},
               {kTextFrameCircle, 99, 1, STICKER_MAX_THICKNESS}, {kTextFrameNone, -3, 0, 0}};
  // Rows four and five test the limits: 99 is cut to the maximum and -3 is raised to 0. A
  // rectangle sets the frame flag yet writes thickness 0, while no frame keeps the 5 although its
  // flag is 0.
  for (const Case& c : cases) {
    g_TextSet.frameType = c.type;
    g_TextSet.frameThickness = c.thickness;
    const StickerParam b = Fill("a");
    EXPECT_EQ(b.frameFlag, c.flag) << c.type;
    EXPECT_EQ(b.frameThickness, c.written) << c.type << " " << c.thickness;
  }
}

TEST_F(StickerBlockTest, EachPassWritesItsValues) {
  struct Case {
    int pass, backing;
    int paper, ink, fill, band;
    bool texts;
  } cases[] = {
      {kStickerPassText, 0, 0, 255, -1, 0, true},     {kStickerPassText, 1, 0, 255, -1, 0, true},
      {kStickerPassFrame, 0, 0, -1, 0, 0, true},      {kStickerPassFrame, 1, 0, -1, 0, 0, true},
      {kStickerPassBacking, 0, 0, 0, 0, 0, false},    {kStickerPassBacking, 1, -1, 0, 0, -1, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a new block, because the backing pass empties the line texts and a
    // later pass on the same block would find none.
    StickerParam b = Fill("ab\ncd\nef");
    StickerBlockPass(&b, c.pass, c.backing);
    EXPECT_EQ(b.paper, c.paper) << c.pass << " " << c.backing;
    EXPECT_EQ(b.ink, c.ink) << c.pass << " " << c.backing;
    for (int i = 0; i < STICKER_MAX_LINES; ++i) {
      // A pass writes only the three lines in use; the entries after them stay at the 0 that Fill
      // gave them.
      EXPECT_EQ(b.lineFill[i], i < 3 ? c.fill : 0) << c.pass << " line " << i;
      EXPECT_EQ(b.lineBand[i], i < 3 ? c.band : 0) << c.pass << " line " << i;
    }
    EXPECT_EQ(b.lines[0][0] != 0, c.texts) << c.pass;
    EXPECT_EQ(b.lines[2][0] != 0, c.texts) << c.pass;
    // The count stays 3 even where the texts were emptied, so the lines still exist for the
    // backing pass.
    EXPECT_EQ(b.lineCount, 3);
  }
}

TEST(TextCutLines, KeepsSixLinesOfFortyBytes) {
  // Used to show that the limit applies to each line separately: both lines lose their 41st byte
  // and the break between them stays.
  const std::string forty(40, 'a');
  struct Case {
    std::string text, cut;
  } cases[] = {
      {"abc", "abc"},
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", "1\r\n2\r\n3\r\n4\r\n5\r\n6"},
      {std::string(45, 'x'), std::string(40, 'x')},
      {std::string(39, 'x') + "\x93\xfa" "y", std::string(39, 'x')},  // byte 40 would split the character
      {std::string(38, 'x') + "\x93\xfa" "y", std::string(38, 'x') + "\x93\xfa"},
      {"a\nb", "a\r\nb"},
      {"a\r\n", "a\r\n"},
      {"", ""},
      {forty + "b\r\n" + forty + "c", forty + "\r\n" + forty},
  };
  for (const Case& c : cases) {
    // Six lines of 40 bytes, five breaks of two and the terminator make 251 bytes, so the buffer
    // does not shorten a result here; a lone line feed grows to two bytes in the output.
    char out[256];
    TextCutLines(c.text.c_str(), out, sizeof(out));
    EXPECT_EQ(std::string(out), c.cut) << c.text;
  }
}

}  // namespace
