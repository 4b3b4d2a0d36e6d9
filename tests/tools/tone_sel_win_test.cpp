// The gradation pattern selector's windows: the grid of seven cells laid
// out by its width, scrolled by lines, pages and the thumb, the cells'
// pictures and a click choosing a cell.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <vector>

#include "core/doc/scr_row.h"
#include "tests/rig/screen_pixels.h"
#include "tests/rig/test_window.h"
#include "tests/tools/scripted_input.h"
#include "tools/tone/tone.h"
#include "tools/tone/tone_choose.h"
#include "tools/tone/tone_sel_grid.h"

namespace {

constexpr int kSide = kToneSelCellSide;

void RegisterToneSelClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!g_ScrRow.section) ScrRowInit(nullptr);
  RegisterTestClass("ToneSelBaseClass", ToneSelBaseWndProc);
  RegisterTestClass("ToneSelClass", ToneSelWndProc);
}

class ToneSelWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterToneSelClasses();
    std::memset(g_ToneMask.Choice, 0, sizeof(g_ToneMask.Choice));
    g_ToneMask.Angle = 30;
    g_ToneMask.Dither = 0;
    m_grid = CreateWindowExA(WS_EX_TOPMOST, "ToneSelBaseClass", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 10, 10,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(m_grid, nullptr);
  }
  void TearDown() override {
    if (m_grid) DestroyWindow(m_grid);
    std::memset(g_ToneMask.Choice, 0, sizeof(g_ToneMask.Choice));
  }
  // Makes the grid's client area columns cells wide and rows cells high.
  void SizeInCells(int columns, int rows) {
    MoveWindow(m_grid, 0, 0, columns * kSide + GetSystemMetrics(SM_CXVSCROLL), rows * kSide, TRUE);
  }
  HWND Cell(int id) const { return GetDlgItem(m_grid, id); }
  POINT PlaceOf(int id) const {
    RECT r;
    GetWindowRect(Cell(id), &r);
    EXPECT_EQ(r.right - r.left, kSide);
    EXPECT_EQ(r.bottom - r.top, kSide);
    POINT p = {r.left, r.top};
    ScreenToClient(m_grid, &p);
    return p;
  }
  void VScroll(int code, int thumb = 0) { SendMessageA(m_grid, WM_VSCROLL, MAKEWPARAM(code, thumb), 0); }
  HWND m_grid = nullptr;
};

TEST_F(ToneSelWindows, SevenCellsInAsManyColumnsAsTheWidthHolds) {
  for (int id = 0; id < kToneSelPatterns; ++id) EXPECT_NE(Cell(id), nullptr) << id;
  EXPECT_EQ(Cell(kToneSelPatterns), nullptr);
  const struct {
    int columns, cell;
    POINT at;
  } cases[] = {{2, 3, {kSide, kSide}}, {3, 3, {0, kSide}}, {3, 5, {2 * kSide, kSide}}, {1, 3, {0, 3 * kSide}},
               {7, 6, {6 * kSide, 0}}};
  for (const auto& c : cases) {
    SizeInCells(c.columns, 8);
    const POINT p = PlaceOf(c.cell);
    EXPECT_EQ(p.x, c.at.x) << c.columns << " columns, cell " << c.cell;
    EXPECT_EQ(p.y, c.at.y) << c.columns << " columns, cell " << c.cell;
  }
}

TEST_F(ToneSelWindows, ScrollsByLinePageAndThumb) {
  SizeInCells(1, 2);  // seven rows, two showing: rows 0..5 can be first
  const struct {
    int code, thumb, first;
  } steps[] = {
      {SB_LINEDOWN, 0, 1}, {SB_PAGEDOWN, 0, 5}, {SB_LINEDOWN, 0, 5},  // held at the last row that can be first
      {SB_LINEUP, 0, 4},   {SB_PAGEUP, 0, 0},   {SB_LINEUP, 0, 0},
      {SB_THUMBPOSITION, 3, 3}, {SB_THUMBTRACK, 9, 5},
  };
  for (const auto& s : steps) {
    VScroll(s.code, s.thumb);
    EXPECT_EQ(GetScrollPos(m_grid, SB_VERT), s.first) << s.code;
    EXPECT_EQ(PlaceOf(s.first).y, 0) << s.code;
    EXPECT_EQ(PlaceOf(0).y, -s.first * kSide) << s.code;
  }
  // Wider, the same cells fill fewer rows and the first row is held to them.
  SizeInCells(3, 2);
  EXPECT_EQ(PlaceOf(6).y, kSide);
}

TEST_F(ToneSelWindows, CellsShowTheInsetBoxTheShapePreviewsAndAFlatColour) {
  SizeInCells(7, 1);
  const COLORREF white = RGB(255, 255, 255);
  // Cell 0 is selected at first: its red frame, the paper, the grey box.
  EXPECT_EQ(PaintedPixel(Cell(0), 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(PaintedPixel(Cell(0), 8, 8), white);
  EXPECT_EQ(PaintedPixel(Cell(0), kSide / 2, kSide / 2), RGB(128, 128, 128));

  const int in = kToneSelPreviewInset, w = kSide - 2 * in;
  const POINT samples[] = {{0, 0}, {w - 1, 0}, {w / 2, w / 2}, {3, w - 1}, {w - 1, w - 1}};
  for (int shape = 1; shape < kToneSelPatterns; ++shape) {
    const std::vector<uint32_t> want = ToneShapePreview(shape, w, w);
    ASSERT_EQ(want.size(), static_cast<size_t>(w) * w);
    EXPECT_EQ(PaintedPixel(Cell(shape), in / 2, in / 2), white) << shape;
    for (const POINT& s : samples) {
      const uint32_t g = want[static_cast<size_t>(s.y) * w + s.x] & 0xFF;
      EXPECT_EQ(PaintedPixel(Cell(shape), in + s.x, in + s.y), RGB(g, g, g)) << shape << " at " << s.x << "," << s.y;
    }
  }
  // A cell beyond the patterns is one flat colour, frame included.
  HWND extra = CreateWindowExA(0, "ToneSelClass", "", WS_CHILD | WS_VISIBLE, 0, 0, kSide, kSide, m_grid,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kToneSelPatterns + 2)),
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(extra, nullptr);
  const COLORREF flat = PaintedPixel(extra, 1, 1);
  EXPECT_NE(flat, white);
  EXPECT_EQ(PaintedPixel(extra, kSide / 2, kSide / 2), flat);
  EXPECT_EQ(PaintedPixel(extra, kSide - 1, kSide - 1), flat);
  DestroyWindow(extra);
}

TEST_F(ToneSelWindows, AClickAfterTheButtonIsReleasedSelectsTheCellAndRepaintsOldAndNew) {
  SizeInCells(7, 1);
  SendMessageA(Cell(0), WM_LBUTTONDOWN, MK_LBUTTON, 0);  // the selection starts where the test wants it
  ASSERT_EQ(ToneSelSelected(), 0);
  for (int id = 0; id < kToneSelPatterns; ++id) {
    UpdateWindow(Cell(id));
    ValidateRect(Cell(id), nullptr);
  }
  {
    ScriptedInput held(ScriptTimeline{{{5, 5, kScriptLeft, {}, 3}}});  // the button is down for three reads
    SendMessageA(Cell(4), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  }
  EXPECT_EQ(ToneSelSelected(), 4);
  for (int id = 0; id < kToneSelPatterns; ++id) {
    RECT r;
    EXPECT_EQ(GetUpdateRect(Cell(id), &r, FALSE) != 0, id == 0 || id == 4) << id;
  }
  EXPECT_EQ(PaintedPixel(Cell(4), 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(PaintedPixel(Cell(0), 1, 1), RGB(255, 255, 255));
  SendMessageA(Cell(0), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(ToneSelSelected(), 0);
}

}  // namespace
