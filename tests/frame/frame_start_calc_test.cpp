// The start-up arithmetic: the frame's placement from the saved settings,
// the status bar's rectangle text and packed points, the reading of a
// hand-over list from another process and the judging of its names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/bars/status_text.h"
#include "frame/main/drop_list_parse.h"
#include "frame/main/drop_name.h"
#include "frame/main/frame_place.h"
#include "tests/frame/drop_bytes.h"

namespace {

// Both sizes and positions are checked against a 1024 by 768 screen. The size has to be settled
// before the position, because the right and bottom limits are the screen less the final size: a
// left of 900 with a width of 384 becomes 1024 - 384 = 640.
TEST(FramePlace, SavedPlacementKeptOnTheScreen) {
  struct Case {
    int left, top, width, height;  // saved
    FramePlace want;
  };
  // A saved 65535 is taken as a large number and not as -1, so the frame lands against the far
  // edges: 1024 - 400 = 624 and 768 - 300 = 468. All zeros give the least size, 384 by 128, at the
  // origin.
  const Case cases[] = {
      {10, 20, 100, 50, {10, 20, 384, 128}},        // raised to the least size
      {0, 0, 3000, 2000, {0, 0, 1024, 768}},        // lowered to the screen
      {900, 0, 384, 200, {640, 0, 384, 200}},       // moved back from the right edge
      {5, 700, 500, 300, {5, 468, 500, 300}},       // and from the bottom
      {65535, 65535, 400, 300, {624, 468, 400, 300}},  // read back unsigned
      {0, 0, 0, 0, {0, 0, 384, 128}},               // a first start
  };
  for (const Case& c : cases) {
    FramePlace p = FramePlaceFromSaved(FramePack(c.left, c.top), FramePack(c.width, c.height), 1024, 768);
    EXPECT_EQ(p.left, c.want.left) << c.left << "," << c.top;
    EXPECT_EQ(p.top, c.want.top) << c.left << "," << c.top;
    EXPECT_EQ(p.width, c.want.width) << c.width;
    EXPECT_EQ(p.height, c.want.height) << c.height;
  }
}

// The corners may come in either order and both ends count, so 5 to 10 is 6 wide. The centre is
// the halved sum of the two ends, (5 + 10) / 2 = 7.
TEST(StatusText, RectangleAndPackedPoints) {
  const char* format = "[%d,%d]-[%d,%d], size[%dx%d], centre[%d,%d]";
  struct Case {
    int x0, y0, x1, y1;
    const char* want;
  };
  // The last case spans the whole signed 16-bit range: 32767 + 32768 + 1 = 65536 no longer fits in
  // 16 bits, so the size must be worked out in a wider type.
  const Case cases[] = {
      {10, 20, 5, 30, "[5,20]-[10,30], size[6x11], centre[7,25]"},
      {0, 0, 0, 0, "[0,0]-[0,0], size[1x1], centre[0,0]"},
      {-5, -5, 2, 2, "[-5,-5]-[2,2], size[8x8], centre[-1,-1]"},  // truncated toward zero
      {-32768, 32767, 32767, -32768, "[-32768,-32768]-[32767,32767], size[65536x65536], centre[0,0]"},
  };
  for (const Case& c : cases) {
    char out[128];
    StatusRectText(format, c.x0, c.y0, c.x1, c.y1, out, sizeof(out));
    EXPECT_STREQ(out, c.want);
  }
  // Eight bytes hold seven characters and the closing zero, so the text ends after "[1,2]-[".
  char small[8];
  StatusRectText(format, 1, 2, 3, 4, small, sizeof(small));
  EXPECT_EQ(std::strlen(small), 7u);  // cut, terminated

  // x is the low word and y the high word, each with its own sign: 0xFFFE is -2 and 0x8000 is
  // -32768. The casts start from unsigned values, so where intptr_t has 64 bits the packed number
  // is positive and the sign of y can come only from its word.
  int x = 0, y = 0;
  StatusUnpackPoint(static_cast<intptr_t>(0xFFFE0003u), &x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, -2);
  StatusUnpackPoint(static_cast<intptr_t>(0x7FFF8000u), &x, &y);
  EXPECT_EQ(x, -32768);
  EXPECT_EQ(y, 32767);
}

using droptest::DropBytes;
using droptest::WideDropBytes;

TEST(DropListParse, TakesWellFormedListsWhateverTheirNames) {
  std::vector<std::string> names;
  std::vector<std::u16string> wideNames;
  const std::string longName(300, 'x');  // the names are judged one by one later
  // The second name holds a double-byte character whose trail byte equals a backslash, and the
  // third is 300 bytes long. Neither matters here, since the parser only splits the list at its
  // zeros and leaves the verdict to DropNameCheck.
  std::vector<uint8_t> good = DropBytes({"C:\\a.bmp", "D:\\\x95\x5c.bmp", longName});
  ASSERT_TRUE(DropListParse(good.data(), good.size(), &names, nullptr));
  EXPECT_EQ(names, (std::vector<std::string>{"C:\\a.bmp", "D:\\\x95\x5c.bmp", longName}));

  std::vector<uint8_t> wide = WideDropBytes({u"C:\\\u5199\u771f.jpg", u"E:\\b.png"});
  ASSERT_TRUE(DropListParse(wide.data(), wide.size(), &names, &wideNames));
  // The names of the parse before were still in this vector, so a wide list must clear the narrow
  // output as well as fill its own.
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(wideNames, (std::vector<std::u16string>{u"C:\\\u5199\u771f.jpg", u"E:\\b.png"}));
  wide.push_back(0x41);  // an odd byte after the list is no unit
  EXPECT_TRUE(DropListParse(wide.data(), wide.size(), &names, &wideNames));

  std::vector<uint8_t> empty = DropBytes({});
  EXPECT_TRUE(DropListParse(empty.data(), empty.size(), &names, nullptr));
  EXPECT_TRUE(names.empty());

  // This list stops right after the zero of its only name, without the further zero that ends a
  // list. The end of the bytes serves as the end of the list.
  std::vector<uint8_t> unclosed = DropBytes({"C:\\a.bmp"}, 20, 0, false);
  EXPECT_TRUE(DropListParse(unclosed.data(), unclosed.size(), &names, nullptr));
  EXPECT_EQ(names.size(), 1u);

  struct Bad {
    const char* why;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> runaway = DropBytes({"C:\\a.bmp"}, 20, 0, false);
  runaway.pop_back();  // the last name loses its zero
  std::vector<uint8_t> wideRunaway = WideDropBytes({u"ab"});
  wideRunaway.resize(wideRunaway.size() - 4);
  // The header is 20 bytes long and starts with the offset of the names, low byte first. Setting
  // that byte to 12 points back into the header, and 200 points past the end of this short block.
  std::vector<uint8_t> lowOffset = DropBytes({"a"}, 20);
  lowOffset[0] = 12;
  std::vector<uint8_t> farOffset = DropBytes({"a"}, 20);
  farOffset[0] = 200;
  const Bad bads[] = {
      {"name without its zero", runaway},
      {"wide name without its zero", wideRunaway},
      {"wide names where none are taken", WideDropBytes({u"a"})},
      {"list inside the header", lowOffset},
      {"list past the end", farOffset},
      {"short header", std::vector<uint8_t>(19, 0)},
  };
  // A refused list must leave no names behind. The first round shows it, because the vector still
  // holds the name read from the unclosed list.
  for (const Bad& b : bads) {
    EXPECT_FALSE(DropListParse(b.bytes.data(), b.bytes.size(), &names, nullptr)) << b.why;
    EXPECT_TRUE(names.empty()) << b.why;
  }
  EXPECT_FALSE(DropListParse(good.data(), good.size(), nullptr, &wideNames));  // names where only wide are taken
}

TEST(DropName, OnlyPlainAbsolutePathsAreOpened) {
  struct Case {
    std::string name;
    DropNameVerdict want;
  };
  // Device names count in any part of the path, in any case, with an extension or a trailing
  // space, yet COMMON only begins like one. A device prefix is judged before the characters, so
  // the '?' in "\\?\" gives the device verdict. A path without a drive and root, or a share
  // without a file below it, is relative.
  const Case cases[] = {
      {"C:\\pictures\\a.jpg", kDropNamePlain},
      {"z:/tmp/b c.bmp", kDropNamePlain},
      {"\\\\server\\share\\a.jpg", kDropNamePlain},
      {"C:\\\x95\x7c\\\x83\x5c.jpg", kDropNamePlain},  // trail bytes that look like '|' and '\'
      {"C:\\a\\..\\b.jpg", kDropNamePlain},
      {"C:\\" + std::string(252, 'x'), kDropNamePlain},  // 255 bytes
      {"C:\\" + std::string(253, 'x'), kDropNameTooLong},
      {"", kDropNameEmpty},
      {"\\\\.\\COM1", kDropNameDevice},
      {"\\\\.\\PhysicalDrive0", kDropNameDevice},
      {"//./pipe/x", kDropNameDevice},
      {"\\\\?\\C:\\a.jpg", kDropNameDevice},
      {"\\??\\C:\\a.jpg", kDropNameDevice},
      {"C:\\x\\NUL", kDropNameDevice},
      {"C:\\x\\con.jpg", kDropNameDevice},
      {"C:\\lpt1 \\a.jpg", kDropNameDevice},
      {"C:\\x\\Com9.bmp", kDropNameDevice},
      {"C:\\x\\COMMON.bmp", kDropNamePlain},
      {"C:\\x\\*.jpg", kDropNameBadChar},
      {"C:\\x\\a?.jpg", kDropNameBadChar},
      {"C:\\x\\a|b.jpg", kDropNameBadChar},
      {"C:\\x\\a.jpg:stream", kDropNameBadChar},
      {"C:\\x\\a\tb.jpg", kDropNameBadChar},
      {"C:\\x\\\"a\".jpg", kDropNameBadChar},
      {"a.jpg", kDropNameRelative},
      {"\\x\\a.jpg", kDropNameRelative},
      {"C:a.jpg", kDropNameRelative},
      {"\\\\server\\share", kDropNameRelative},
      {"\\\\server", kDropNameRelative},
  };
  for (const Case& c : cases) EXPECT_EQ(DropNameCheck(c.name), c.want) << c.name;
}

}  // namespace
