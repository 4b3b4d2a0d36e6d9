// What the screen tests of the correction dialogs share: a gradient plane
// and its pixels, button commands and real mouse drags, the region control
// read back from the screen, and running a dialog while a second thread
// drives it.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "core/model/app_state.h"
#include "tests/core/doc_fixture.h"

constexpr int kScreenSide = 16;

// Colour plane of the base layer: blue x * 16, green y * 16, red (x + y) * 8.
void FillGradient(DocCanvas& canvas);
std::vector<Bgr> Pixels(DocCanvas& canvas);

// A click of the panel's button as its notification (sent, so it has been
// served when this returns).
void Command(HWND panel, int id);
void Mouse(DWORD flags);
// A drag with the left button from one point of a control's client area to
// another; the press waits until the point is the control's.
void Drag(HWND control, POINT from, POINT to);

// The region control as the screen shows it, w by h pixels from its
// top-left corner; once it has stayed the same for 300 ms (up to 6 s); and
// whether it comes to show the wanted pixels within 6 s.
std::vector<Bgr> RegionPixels(HWND region, int w = kScreenSide, int h = kScreenSide);
std::vector<Bgr> SettledRegion(HWND region, int w = kScreenSide, int h = kScreenSide);
bool RegionShows(HWND region, const std::vector<Bgr>& wanted);

struct ScreenDialog {
  const char* caption;
  const char* viewClass;
  int regionId;  // the panel's region control, 0 for a fitted preview
  int (*open)(HWND, CanvData*);
};
struct DlgWindows {
  HWND outer, panel, view, region;
};

// Opens the dialog on the canvas while steps drive it from a second thread
// settleMs after it appeared; the opener's result, or -1 when the dialog
// never appeared.
int RunScreenDialog(const ScreenDialog& dialog, DocCanvas& canvas, const std::function<void(const DlgWindows&)>& steps,
                    int settleMs = 400);

// The window classes registered, full paint opacity, the paint state and
// its pattern image given back at the end.
class CrctScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  AppState saved;
};
