// Splitting message-box texts into list lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/controls/msgbox_lines.h"

namespace {

// The splitter takes a plain function and a context pointer, so the lambda captures nothing and
// gets the vector through c.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> lines;
  MsgBoxSplitLines(text.c_str(), [](void* c, const char* line) { static_cast<std::vector<std::string>*>(c)->push_back(line); },
                   &lines);
  return lines;
}

// A CR LF pair ends a line and does not start one: a trailing pair adds no empty line, but a pair
// alone yields one. A lone CR or LF stays inside its line.
TEST(MsgBoxLines, SplitsAtCrLfOnly) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo", {"one", "two"}},
      {"one\r\n", {"one"}},
      {"one\r\n\r\ntwo", {"one", "", "two"}},
      {"", {}},
      {"one\rtwo", {"one\rtwo"}},
      {"one\ntwo", {"one\ntwo"}},
      {"\r\n", {""}},
      {"画像に変更があります。\r\n保存しますか？", {"画像に変更があります。", "保存しますか？"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text), c.lines) << c.text;
}

TEST(MsgBoxLines, LongLinesContinueWithoutSplittingACharacter) {
  // One byte, then double-byte characters: a cut at 255 bytes would fall in
  // the middle of one.
  std::string text = "A";
  for (int i = 0; i < 200; ++i) text += "亜";
  std::vector<std::string> lines = Split(text);
  ASSERT_EQ(lines.size(), 2u);
  // The single byte and 127 double-byte characters make exactly 255 bytes; the other 73 characters
  // continue on the second line.
  EXPECT_EQ(lines[0].size(), 255u);
  EXPECT_EQ(lines[0] + lines[1], text);
  std::string exact(255, 'x');
  EXPECT_EQ(Split(exact).size(), 1u);
}

}  // namespace
