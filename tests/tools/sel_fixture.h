// The selection tools on a canvas without windows: a fresh selection
// manager, the current tool, a recording host, the answers of the popup
// menus and the amount dialog, and the mask and the records read back.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/model/sel_records.h"
#include "tests/core/doc_fixture.h"
#include "tests/tools/paint_guard.h"
#include "tests/tools/recording_host.h"
#include "tests/tools/scripted_input.h"

constexpr int kKeyShift = 0x10, kKeyAlt = 0x12, kKeyEscape = 0x1B;

struct SelBox {
  int l, t, r, b;
  bool operator==(const SelBox& o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const SelBox& b);

struct SelPt {
  float x, y;
  bool operator==(const SelPt& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& out, const SelPt& p);

class SelFixture : public ::testing::Test {
 protected:
  SelFixture(int width, int height);
  ~SelFixture() override;

  // Makes the tool current, as the tool switch does.
  void Tool(int tool);
  // The mask as rows of '.' (selected), '#' (outside) and digits between.
  std::vector<std::string> Mask();
  // A mask given as rows: '.' 0, anything else 255.
  void SetMask(const std::vector<std::string>& rows);
  SelShape& Record(int record) { return canvas->selShapes[record]; }
  SelBox BoxOf(int record);
  int KindOf(int record) { return canvas->selShapes[record].kind; }
  std::vector<SelPt> PointsOf(int record);
  void SetPoints(int record, const std::vector<SelPt>& points);

  // One press with the current tool through the selection manager: the
  // timeline's steps (the first holds the press).
  int32_t Press(std::vector<ScriptStep> steps);
  // A press held at one point for a few polls, then dragged along the
  // points and released; keys held throughout.
  int32_t DragLeft(std::vector<ScriptPoint> points, std::set<int> keys = {});
  // The right button (or a double click) at a point for the current tool.
  int32_t RightClick(ScriptPoint at, std::set<int> keys = {});
  // A mouse move at a point for the current tool.
  void Hover(ScriptPoint at);

 public:
  // The command the next popup menus answer (0: left without a choice),
  // and the menus opened so far with the command they greyed.
  static int s_popupChoice;
  static std::vector<std::pair<int, int>> s_popups;
  // The amount the amount dialog answers, and the types it was asked for.
  static int s_amount;
  static std::vector<int> s_amountTypes;

 protected:
  PaintGuard guard;
  DocCanvas canvas;
  RecordingHost host;
  int32_t savedTool;
  int32_t savedAfterShape;
};
