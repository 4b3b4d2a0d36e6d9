// The start-up arithmetic: the frame's placement from the saved settings,
// the status bar's rectangle text and packed points, and the reading of a
// hand-over list from another process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/bars/status_text.h"
#include "frame/main/drop_list_parse.h"
#include "frame/main/frame_place.h"

namespace {

TEST(FramePlace, SavedPlacementKeptOnTheScreen) {
  struct Case {
    int left, top, width, height;  // saved
    FramePlace want;
  };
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

TEST(StatusText, RectangleAndPackedPoints) {
  const char* format = "[%d,%d]-[%d,%d], size[%dx%d], centre[%d,%d]";
  struct Case {
    int x0, y0, x1, y1;
    const char* want;
  };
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
  char small[8];
  StatusRectText(format, 1, 2, 3, 4, small, sizeof(small));
  EXPECT_EQ(std::strlen(small), 7u);  // cut, terminated

  int x = 0, y = 0;
  StatusUnpackPoint(static_cast<intptr_t>(0xFFFE0003u), &x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, -2);
  StatusUnpackPoint(static_cast<intptr_t>(0x7FFF8000u), &x, &y);
  EXPECT_EQ(x, -32768);
  EXPECT_EQ(y, 32767);
}

std::vector<uint8_t> DropBytes(const std::vector<std::string>& names, uint32_t offset = 20, uint32_t wide = 0,
                               bool closed = true) {
  std::vector<uint8_t> bytes(offset, 0);
  bytes[0] = static_cast<uint8_t>(offset);
  bytes[16] = static_cast<uint8_t>(wide);
  for (const std::string& n : names) {
    bytes.insert(bytes.end(), n.begin(), n.end());
    bytes.push_back(0);
  }
  if (closed) bytes.push_back(0);
  return bytes;
}

TEST(DropListParse, TakesWellFormedListsOnly) {
  std::vector<std::string> names;
  std::vector<uint8_t> good = DropBytes({"C:\\a.bmp", "D:\\\x95\x5c.bmp"});
  ASSERT_TRUE(DropListParse(good.data(), good.size(), &names));
  EXPECT_EQ(names, (std::vector<std::string>{"C:\\a.bmp", "D:\\\x95\x5c.bmp"}));

  std::vector<uint8_t> empty = DropBytes({});
  EXPECT_TRUE(DropListParse(empty.data(), empty.size(), &names));
  EXPECT_TRUE(names.empty());

  std::vector<uint8_t> unclosed = DropBytes({"C:\\a.bmp"}, 20, 0, false);
  EXPECT_TRUE(DropListParse(unclosed.data(), unclosed.size(), &names));
  EXPECT_EQ(names.size(), 1u);

  struct Bad {
    const char* why;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> runaway = DropBytes({"C:\\a.bmp"}, 20, 0, false);
  runaway.pop_back();  // the last name loses its zero
  std::vector<uint8_t> wideList = DropBytes({"a"}, 20, 1);
  std::vector<uint8_t> lowOffset = DropBytes({"a"}, 20);
  lowOffset[0] = 12;
  std::vector<uint8_t> farOffset = DropBytes({"a"}, 20);
  farOffset[0] = 200;
  const Bad bads[] = {
      {"name without its zero", runaway},
      {"wide names", wideList},
      {"list inside the header", lowOffset},
      {"list past the end", farOffset},
      {"longer than a path", DropBytes({std::string(260, 'x')})},
      {"short header", std::vector<uint8_t>(19, 0)},
  };
  for (const Bad& b : bads) {
    EXPECT_FALSE(DropListParse(b.bytes.data(), b.bytes.size(), &names)) << b.why;
    EXPECT_TRUE(names.empty()) << b.why;
  }
}

}  // namespace
