// What the screen tests of the correction dialogs share: a gradient plane,
// its pixels, real mouse drags, panel commands, and a fixture that runs a
// dialog on a canvas while a second thread drives it.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "core/model/app_state.h"
#include "tests/core/doc_fixture.h"

namespace dlgrig {

// Base pixel (x, y) = (x * 16, y * 16, (x + y) * 8), each modulo 256.
void FillGradient(DocCanvas& canvas);
// The base layer's pixels row by row.
std::vector<Bgr> Pixels(DocCanvas& canvas);

// Every step-th pixel of a side by side image centred in the window, as the
// screen shows it.
std::vector<COLORREF> CentredPixels(HWND view, int side, int step);

// A drag with the left button from one client point of a control to another;
// the press waits until the point shows the control (or receiver, for a
// control that lets clicks through to its parent), the release until the
// end point shows something else than before the drag.
void Drag(HWND control, POINT from, POINT to, HWND receiver = nullptr);
// A button's command, served before this returns.
void Command(HWND panel, int id);

// The region control of an overview dialog as the screen shows it, w by h
// pixels from its top-left corner; the same once it has stayed so for
// 300 ms (up to 6 s); whether it comes to show the expected pixels within
// 6 s.
std::vector<Bgr> RegionPixels(HWND region, int w = 16, int h = 16);
std::vector<Bgr> SettledRegion(HWND region, int w = 16, int h = 16);
bool RegionShows(HWND region, const std::vector<Bgr>& expected);

// The dialog with its caption and its preview window's class.
struct Dialog {
  const char* caption;
  const char* viewClass;
  int (*open)(HWND, CanvData*);
};
struct Windows {
  HWND outer, panel, view;
};

class PreviewDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Runs the dialog on the canvas while steps drive it from a second
  // thread; the opener's result, or -1 when the dialog never appeared.
  static int Run(const Dialog& d, DocCanvas& canvas, const std::function<void(const Windows&)>& steps);
  // On a 16 by 16 gradient: a change, Apply twice and Revert twice give the
  // plane back with Revert disabled and no Apply left; then the change,
  // settle() and the close box change nothing at all (pixels, history,
  // modified mark).
  static void ExpectRevertAndCloseChangeNothing(const Dialog& d, const std::function<void(const Windows&)>& change,
                                                const std::function<void(const Windows&)>& settle);
  // Opens the dialog 50 times (or runs times) on a 1,600 by 1,200 plane and
  // closes it about 200 ms after change(w, run), while its worker runs
  // (Close on odd runs, the close box on even ones): no image and no thread
  // handle is left.
  static void ExpectClosingMidPreviewLeaksNothing(const Dialog& d, const std::function<void(const Windows&, int)>& change,
                                                  int runs = 50);

  AppState saved;
};

}  // namespace dlgrig
