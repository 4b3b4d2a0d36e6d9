// What the running program shows on the screen, read back from the virtual
// display: a first start with the settings the build ships shows every
// button of the main tool bar in its normal, grey or lit state and the
// status bar's fields, also after the frame lays its bars out again.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame/bars/tool_bar_table.h"
#include "program_run.h"
#include "tests/rig/screen_pixels.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr UINT kTestHookCanvasMsg = WM_APP + 0x100;

enum Look { kNormal, kGrey, kLit };

// The bitmap a button of the table shows in the look.
std::string BitmapOf(int index, Look look) {
  static const char* const kSuffix[] = {"", "___", "_"};
  return std::string(kToolBarTable[index].bitmap) + kSuffix[look];
}

// The look of every button that has a bitmap, by index.
using Looks = std::vector<std::pair<int, Look>>;

// Without a canvas only the commands of the frame's own menu are offered.
Looks WithoutCanvas() {
  Looks looks;
  for (int i = 0; i < kToolBarButtons; ++i) {
    if (!kToolBarTable[i].bitmap) continue;
    const int command = kToolBarTable[i].command;
    const bool offered = command == 10002 || command == 10003 || command == 10019 || command == 10016;
    looks.emplace_back(i, offered ? kNormal : kGrey);
  }
  return looks;
}

class ProgramScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_run.reset(new ProgramRun(m_folder.Path()));
    m_run->AddShippedSettings();
    ASSERT_TRUE(m_run->StartFrame());
    m_bar = FindWindowExA(m_run->Frame(), nullptr, "ToolBarClass", nullptr);
    ASSERT_NE(m_bar, nullptr);
  }
  void TearDown() override { m_run.reset(); }

  // The buttons that do not show their bitmap once the screen has settled
  // (waiting up to two seconds), as "index:bitmap"; empty when all do.
  std::string Mismatches(const Looks& looks) const {
    std::string wrong;
    for (int round = 0; round < 40; ++round) {
      wrong.clear();
      for (const auto& look : looks) {
        HWND button = GetDlgItem(m_bar, look.first);
        const std::string name = BitmapOf(look.first, look.second);
        if (!button || WindowPixels(button) != BitmapPixels(name.c_str(), kToolBarButtonSize, kToolBarButtonSize))
          wrong += " " + std::to_string(look.first) + ":" + name;
      }
      if (wrong.empty()) break;
      Sleep(50);
    }
    return wrong;
  }

  // The status bar's fields (coordinates, zoom) that do not show their
  // raised box in the face colour over the bar's background, waiting as
  // above; empty when both do.
  std::string MissingFields() const {
    HWND status = FindWindowExA(m_run->Frame(), nullptr, "StatusBarClass", nullptr);
    const COLORREF face = RGB(224, 223, 227);
    std::string missing;
    for (int id : {110, 111}) {
      RECT r = {};
      bool drawn = false;
      COLORREF seen = 0;
      // A point inside the box's edges and left of its text, taken again in
      // every round: the field moves while the frame lays itself out.
      for (int round = 0; round < 40 && !drawn; ++round) {
        GetWindowRect(GetDlgItem(status, id), &r);
        seen = ScreenPixels(r.left + 4, r.top + 2, 1, 1)[0];
        drawn = seen == face;
        if (!drawn) Sleep(50);
      }
      if (!drawn) {
        char shown[160];
        char over[64] = "";
        GetClassNameA(WindowFromPoint(POINT{r.left + 4, r.top + 2}), over, sizeof(over));
        std::snprintf(shown, sizeof(shown), " %d (%06lx at %ld,%ld under %s)", id, static_cast<unsigned long>(seen),
                      r.left + 4, r.top + 2, over);
        missing += shown;
      }
    }
    return missing;
  }

  TestFolder m_folder;
  std::unique_ptr<ProgramRun> m_run;
  HWND m_bar = nullptr;
};

TEST_F(ProgramScreenTest, ToolBarButtonsShowTheirBitmapsAfterEveryLayout) {
  ASSERT_TRUE(IsWindowVisible(m_bar));
  EXPECT_EQ(Mismatches(WithoutCanvas()), "") << "first start";
  EXPECT_EQ(MissingFields(), "") << "first start";

  // A right click on the bar turns the options bar on and lays the whole
  // frame out again; a new frame size lays the bars out too.
  struct Relayout {
    const char* what;
    void (*run)(HWND frame, HWND bar);
  };
  const Relayout relayouts[] = {
      // Sent, not posted: the checks below start once the layout is done.
      {"right click", [](HWND, HWND bar) { SendMessageA(bar, WM_RBUTTONDOWN, 0, MAKELPARAM(500, 10)); }},
      {"resize", [](HWND frame, HWND) { SetWindowPos(frame, nullptr, 0, 0, 800, 560, SWP_NOMOVE | SWP_NOZORDER); }},
      {"resize back", [](HWND frame, HWND) { SetWindowPos(frame, nullptr, 0, 0, 1024, 720, SWP_NOMOVE | SWP_NOZORDER); }},
  };
  for (const Relayout& r : relayouts) {
    r.run(m_run->Frame(), m_bar);
    EXPECT_EQ(Mismatches(WithoutCanvas()), "") << r.what;
    EXPECT_EQ(MissingFields(), "") << r.what;
  }
}

TEST_F(ProgramScreenTest, AButtonLightsUnderTheCursorAndACanvasOffersItsCommands) {
  RECT r;
  HWND open = GetDlgItem(m_bar, 1);
  ASSERT_TRUE(GetWindowRect(open, &r));
  SetCursorPos(r.left + 10, r.top + 10);
  EXPECT_EQ(Mismatches({{1, kLit}, {0, kNormal}}), "");
  SetCursorPos(r.left + 10, r.top + 300);
  EXPECT_EQ(Mismatches({{1, kNormal}}), "");

  // A canvas at 100 per cent: every command is offered but redo (nothing to
  // redo) and paste (no picture on the clipboard).
  SendMessageA(m_run->Frame(), kTestHookCanvasMsg, 0, 0);
  ASSERT_TRUE(m_run->WaitLog("test canvas made"));
  Looks looks;
  for (int i = 0; i < kToolBarButtons; ++i) {
    if (!kToolBarTable[i].bitmap) continue;
    const int command = kToolBarTable[i].command;
    looks.emplace_back(i, command == 14012 || command == 14001 ? kGrey : kNormal);
  }
  EXPECT_EQ(Mismatches(looks), "");
}

}  // namespace
