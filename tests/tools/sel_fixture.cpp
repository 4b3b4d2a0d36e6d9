/*
 * Runs selection tool code without windows by putting scripted answers and scripted mouse input in
 * place of the user. The constructor starts the selection manager and installs two callbacks that
 * log each question in static members and return the answer a test has set there. Input helpers
 * build a script that lives for one manager call, while the read-back helpers copy masks and
 * records into plain values that tests can compare. Teardown puts back the globals saved at
 * construction.
 */
#include "tests/tools/sel_fixture.h"

#include <cstring>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "tools/select/sel_commands.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_mask.h"
#include "tools/select/sel_popup.h"

int SelFixture::s_popupChoice = 0;
std::vector<std::pair<int, int>> SelFixture::s_popups;
int SelFixture::s_amount = 0;
std::vector<int> SelFixture::s_amountTypes;

namespace {

// A plain function has no fixture pointer, so the log and the answer are static; the constructor
// resets them for each test.
int AnswerPopup(int menu, int greyed) {
  SelFixture::s_popups.push_back({menu, greyed});
  return SelFixture::s_popupChoice;
}

int AnswerAmount(int type) {
  SelFixture::s_amountTypes.push_back(type);
  return SelFixture::s_amount;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const SelBox& b) {
  return out << "(" << b.l << ", " << b.t << ", " << b.r << ", " << b.b << ")";
}

std::ostream& operator<<(std::ostream& out, const SelPt& p) { return out << "(" << p.x << ", " << p.y << ")"; }

SelFixture::SelFixture(int width, int height)
    : canvas(width, height), savedTool(g_AppState.paint.ToolId), savedAfterShape(g_SelAfterShape) {
  SelMgrInit();
  s_popupChoice = 0;
  s_popups.clear();
  s_amount = 0;
  s_amountTypes.clear();
  SelSetPopup(AnswerPopup);
  SelSetAmountAsk(AnswerAmount);
  g_SelAfterShape = 0;
  g_AppState.savedCursor = nullptr;
  g_AppState.toolCursorName[0] = 0;
}

// The draft is cancelled first, while the canvas and the manager it belongs to still exist.
SelFixture::~SelFixture() {
  SelCancelDraft(canvas.get());
  SelSetPopup(nullptr);
  SelSetAmountAsk(nullptr);
  SelMaskFree(canvas.get());
  SelMgrFree();
  g_AppState.paint.ToolId = savedTool;
  g_SelAfterShape = savedAfterShape;
  g_AppState.savedCursor = nullptr;
  g_AppState.toolCursorName[0] = 0;
}

void SelFixture::Tool(int tool) {
  SelCancelDraft(canvas.get());
  g_AppState.paint.ToolId = tool;
}

std::vector<std::string> SelFixture::Mask() {
  std::vector<std::string> rows;
  std::vector<uint8_t> row(static_cast<size_t>(canvas->width));
  for (int y = 0; y < canvas->height; ++y) {
    SelMaskReadRow(canvas.get(), y, 0, canvas->width - 1, row.data());
    std::string text;
    // Partial values scale by integer division to 0 through 8: 85 gives 3, 170 gives 6 and 254
    // gives 8. A '0' is therefore slightly masked, unlike '.'.
    for (uint8_t v : row) text += v == 0 ? '.' : v == 255 ? '#' : static_cast<char>('0' + v * 9 / 255);
    rows.push_back(text);
  }
  return rows;
}

void SelFixture::SetMask(const std::vector<std::string>& rows) {
  SelMaskAlloc(canvas.get(), 1);
  // Surplus rows are ignored, but a row's length is not clipped to the canvas width.
  for (int y = 0; y < static_cast<int>(rows.size()) && y < canvas->height; ++y) {
    std::vector<uint8_t> row(rows[y].size());
    for (size_t x = 0; x < rows[y].size(); ++x) row[x] = rows[y][x] == '.' ? 0 : 255;
    SelMaskWriteRow(canvas.get(), y, 0, static_cast<int>(row.size()) - 1, row.data());
  }
}

SelBox SelFixture::BoxOf(int record) {
  const SelShape& s = canvas->selShapes[record];
  return {s.left, s.top, s.right, s.bottom};
}

std::vector<SelPt> SelFixture::PointsOf(int record) {
  const SelShape& s = canvas->selShapes[record];
  std::vector<SelPt> out;
  for (int i = 0; i < s.count; ++i) out.push_back({s.points[i][0], s.points[i][1]});
  return out;
}

// Only the count and coordinates change; the caller sets kind and box, and must stay within the
// record's point capacity.
void SelFixture::SetPoints(int record, const std::vector<SelPt>& points) {
  SelShape& s = canvas->selShapes[record];
  s.count = static_cast<int>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    s.points[i][0] = points[i].x;
    s.points[i][1] = points[i].y;
  }
}

int32_t SelFixture::Press(std::vector<ScriptStep> steps) {
  ScriptedInput input(ScriptTimeline{std::move(steps)});
  return SelMouseDown(canvas.get());
}

int32_t SelFixture::DragLeft(std::vector<ScriptPoint> points, std::set<int> keys) {
  std::vector<ScriptStep> steps;
  // The same keys go into every step; a key that changes during the drag needs Press with its own
  // steps.
  for (const ScriptPoint& p : points) steps.push_back({p.x, p.y, kScriptLeft, keys});
  return Press(std::move(steps));
}

int32_t SelFixture::RightClick(ScriptPoint at, std::set<int> keys) {
  ScriptedInput input(ScriptTimeline{{{at.x, at.y, kScriptRight, keys}}});
  return SelRClick(canvas.get());
}

void SelFixture::Hover(ScriptPoint at) {
  ScriptedInput input(ScriptTimeline{{{at.x, at.y, 0}}});
  SelHover(canvas.get());
}
