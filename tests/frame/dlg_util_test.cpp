// Placement, scroll bars, the program folder and waiting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/controls/dlg_util.h"
#include "tests/frame/window_fixture.h"

namespace {

// Checks the dialog helpers by exact results: window placement, scroll bar ranges and steps, the
// program folder, waiting, number formatting and relayout of child windows. Placement by mode is
// tested as plain arithmetic on a given screen size and cursor, while the other window tests
// create real windows and read the outcome back through the Windows API. The relayout test records
// the children first, then resizes the parent, and applies scaling and anchoring to that one
// record.
TEST(PlaceWindow, PositionsByMode) {
  struct Case {
    int mode, w, h;
    POINT cursor;
    POINT expected;
  } cases[] = {
      {0, 200, 100, {0, 0}, {540, 462}},
      {1, 200, 100, {0, 0}, {720, 616}},
      {2, 200, 100, {600, 500}, {500, 450}},
      {2, 200, 100, {1270, 1020}, {1080, 924}},   // kept on the screen near the lower right
      {2, 2000, 1500, {600, 500}, {0, 0}},        // larger than the screen
      {0, 2000, 1500, {0, 0}, {-360, -238}},
      {1, 1281, 100, {0, 0}, {0, 616}},           // truncation toward zero
  };
  // On the 1280 by 1024 screen, mode 0 centres: (1280 - 200) / 2 = 540. Mode 1 takes two thirds of
  // the free space: 1080 * 2 / 3 = 720. Mode 2 centres on the cursor, 600 - 100 = 500, then limits
  // the result to 0 through 1080. Only mode 2 is limited, so an oversized window gets negative
  // positions in mode 0.
  for (const Case& c : cases) {
    POINT p = PlaceWindowPos(c.mode, c.w, c.h, 1280, 1024, c.cursor);
    EXPECT_EQ(p.x, c.expected.x) << "mode " << c.mode;
    EXPECT_EQ(p.y, c.expected.y) << "mode " << c.mode;
  }
}

TEST(PlaceWindow, CentreMovesTheWindowKeepingItsSize) {
  FieldWindow w;
  CenterWindow(w.window());
  RECT r;
  GetWindowRect(w.window(), &r);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 300) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 200) / 2);
}

TEST(SetScrollBar, ACountOfZeroGivesAnEmptyDisabledRange) {
  HWND bar = CreateWindowA("SCROLLBAR", "", WS_POPUP | WS_VISIBLE | SBS_HORZ, 0, 0, 200, 20, nullptr, nullptr,
                           nullptr, nullptr);
  SetScrollBar(bar, SB_CTL, 0, 0, 10, 0);
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(bar, SB_CTL, &info);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 0);
  // Windows scroll ranges include both ends, so 100 positions starting at 0 end at 99.
  SetScrollBar(bar, SB_CTL, 0, 100, 10, 40);
  GetScrollInfo(bar, SB_CTL, &info);
  EXPECT_EQ(info.nMax, 99);
  EXPECT_EQ(info.nPos, 40);
  EXPECT_EQ(static_cast<int>(info.nPage), 10);
  EXPECT_EQ(ScrollBarStep(bar, SB_LINEDOWN, 40, 99, 0, 0), 41);
  // The notification code travels in the low word and the thumb position in the high word. The
  // last argument decides whether SB_THUMBTRACK is followed; SB_THUMBPOSITION is taken even when
  // it is 0.
  EXPECT_EQ(ScrollBarStep(bar, MAKEWPARAM(SB_THUMBTRACK, 70), 41, 99, 0, 0), 41);  // tracking not allowed
  EXPECT_EQ(ScrollBarStep(bar, MAKEWPARAM(SB_THUMBTRACK, 70), 41, 99, 0, 1), 70);
  EXPECT_EQ(ScrollBarStep(bar, MAKEWPARAM(SB_THUMBPOSITION, 500), 70, 99, 0, 0), 99);
  EXPECT_EQ(ScrollBarStep(bar, SB_LINEUP, 0, 99, 0, 0), 0);
  EXPECT_EQ(ScrollBarStep(bar, SB_PAGEDOWN, 50, 99, 0, 0), 51);
  // A page is five positions here but one in ScrollBarStep. Both ends hold: 3 - 5 stops at 0 and
  // 97 + 5 stops at 99.
  EXPECT_EQ(ScrollBarStepPage5(bar, SB_PAGEDOWN, 50, 99, 0, 0), 55);
  EXPECT_EQ(ScrollBarStepPage5(bar, SB_PAGEUP, 3, 99, 0, 0), 0);
  EXPECT_EQ(ScrollBarStepPage5(bar, SB_PAGEDOWN, 97, 99, 0, 0), 99);
  SetScrollBarRange(bar, SB_CTL, 10, 20, 50);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
  DestroyWindow(bar);
}

TEST(GetProgramFolder, EndsWithABackslash) {
  char folder[MAX_PATH + 1];
  ASSERT_EQ(GetProgramFolder(nullptr, folder), 0);
  size_t length = std::strlen(folder);
  // An empty string would make length - 1 wrap around, so the test has to stop here before
  // indexing.
  ASSERT_GT(length, 0u);
  EXPECT_EQ(folder[length - 1], '\\');
  char path[MAX_PATH + 1];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  EXPECT_EQ(std::string(path).compare(0, length, folder), 0);
}

TEST(WaitMs, WaitsAtLeastTheTime) {
  DWORD start = GetTickCount();
  WaitMs(60);
  // The unsigned difference stays right even if the tick counter wraps to zero during the wait.
  EXPECT_GE(GetTickCount() - start, 60u);
}

TEST(SetWindowNumbers, Formats) {
  FieldWindow w;
  HWND e = w.AddEdit(1, "");
  SetWindowInt(e, -7);
  EXPECT_EQ(w.Text(1), "-7");
  SetWindowFloat(e, 3.14159f);
  EXPECT_EQ(w.Text(1), " 3.14");
  SetWindowSigned(e, 4);
  EXPECT_EQ(w.Text(1), "+4");
}

}  // namespace

#include "frame/controls/relayout.h"

namespace {

TEST(Relayout, ScalesOrAnchorsTheChildren) {
  FieldWindow w;  // client 300 by 200
  HWND edit = w.AddEdit(1, "");
  // The edit must be in place before LayoutRecord, which stores its position together with the
  // parent's size.
  MoveWindow(edit, 30, 20, 60, 20, FALSE);
  LayoutRec rec;
  LayoutRecord(w.window(), &rec, 0, 0);
  ASSERT_EQ(rec.count, 1);
  EXPECT_EQ(rec.refWidth, 300);
  MoveWindow(w.window(), 10, 10, 600, 400, FALSE);
  LayoutScale(w.window(), &rec);
  RECT r;
  GetWindowRect(edit, &r);
  // A RECT is passed as two points, which turns both corners from screen into client coordinates
  // in one call.
  MapWindowPoints(nullptr, w.window(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 60);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right - r.left, 120);
  // Anchoring starts from the recorded place, not from the scaled one: 30 + (600 - 300) = 330 and
  // 20 + (400 - 200) = 220, with the recorded width of 60 restored.
  LayoutAnchor(w.window(), &rec);
  GetWindowRect(edit, &r);
  MapWindowPoints(nullptr, w.window(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 330);
  EXPECT_EQ(r.top, 220);
  EXPECT_EQ(r.right - r.left, 60);
}

}  // namespace
