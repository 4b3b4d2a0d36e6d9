// The focus, dodge and burn dialogs on the virtual display, driven from a
// second thread: the region shows the correction of the plane at 1:1, Apply
// corrects the plane as the models do, Revert steps back, closing without
// Apply changes nothing, dragging the overview's rectangle moves the region,
// and closing the focus dialog while its worker runs leaks nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "core/vms/vms.h"
#include "effects/filter/filter.h"
#include "effects/filter/ooi_model.h"
#include "effects/filter/sharp_model.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/effects/preview_dlg_rig.h"
#include "tests/rig/dialog_driver.h"

namespace {

constexpr int kSide = 16;

using dlgrig::Command;
using dlgrig::Dialog;
using dlgrig::FillGradient;
using dlgrig::Pixels;
using dlgrig::RegionShows;
using dlgrig::SettledRegion;

const Dialog kSharp = {"フォーカス", "SharpViewClass", SharpOpen};
const Dialog kOoi = {"覆い焼き", "OoiViewClass", OoiOpen};
const Dialog kYaki = {"焼き込み", "YakiViewClass", YakiOpen};

// The dialog's windows and the panel's control that shows the region.
struct Windows {
  HWND outer, panel, view, region;
};
int RegionId(const Dialog& d) { return &d == &kSharp ? IDC_SHARP_REGION : IDC_OOI_REGION; }

class RetouchDlg : public dlgrig::PreviewDlgTest {
 protected:
  static int Run(const Dialog& d, DocCanvas& canvas, const std::function<void(const Windows&)>& steps) {
    return PreviewDlgTest::Run(d, canvas, [&](const dlgrig::Windows& w) {
      steps(Windows{w.outer, w.panel, w.view, GetDlgItem(w.panel, RegionId(d))});
    });
  }
};

// The change each case makes with the arrows, and what it does to the plane.
struct Change {
  const Dialog* dialog;
  std::vector<int> arrows;
  void (*reference)(DocCanvas& canvas);
};

const Change kChanges[] = {
    // Focus down to -20: the pure 3 by 3 mean.
    {&kSharp,
     {IDC_SLIDER_DOWN, IDC_SLIDER_DOWN, IDC_SLIDER_DOWN, IDC_SLIDER_DOWN, IDC_SLIDER_DOWN},
     [](DocCanvas& c) { SharpApplyFocus(c.get(), -20); }},
    // Focus +8 and grain -4: sharpened, then the noise reduction of 16.
    {&kSharp,
     {IDC_SLIDER_UP, IDC_SLIDER_UP, IDC_SLIDER_DOWN + 1},
     [](DocCanvas& c) {
       SharpApplyFocus(c.get(), 8);
       SharpApplyGrain(c.get(), -4);
     }},
    // Dodge from 10 up to 12, burn from 10 down to 4.
    {&kOoi, {IDC_SLIDER_UP}, [](DocCanvas& c) { OoiApplyLevel(c.get(), 12, 0); }},
    {&kYaki, {IDC_SLIDER_DOWN}, [](DocCanvas& c) { OoiApplyLevel(c.get(), 4, 1); }},
};

TEST_F(RetouchDlg, RegionShowsTheCorrectionAndApplyCorrectsThePlane) {
  for (const Change& c : kChanges) {
    DocCanvas canvas(kSide, kSide);
    FillGradient(canvas);
    DocCanvas reference(kSide, kSide);
    FillGradient(reference);
    c.reference(reference);
    const int undoBefore = canvas->undoCount;
    bool shown = false;
    const int result = Run(*c.dialog, canvas, [&](const Windows& w) {
      SettledRegion(w.region);
      for (int id : c.arrows) Command(w.panel, id);
      // The whole plane fits the region: it shows the corrected plane.
      shown = RegionShows(w.region, Pixels(reference));
      Command(w.panel, IDC_CRCT_APPLY);
      dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
    });
    EXPECT_EQ(result, 1) << c.dialog->caption << ": an Apply remains";
    EXPECT_TRUE(shown) << c.dialog->caption;
    EXPECT_EQ(Pixels(canvas), Pixels(reference)) << c.dialog->caption;
    EXPECT_EQ(canvas->undoCount, undoBefore + 1) << c.dialog->caption;
  }
}

// The slider of the first row, black with its marker: one white column.
TEST_F(RetouchDlg, TheSliderShowsItsMarkerAsOneWhiteColumn) {
  for (const Change& c : kChanges) {
    DocCanvas canvas(kSide, kSide);
    FillGradient(canvas);
    int white = 0, other = 0;
    Run(*c.dialog, canvas, [&](const Windows& w) {
      SettledRegion(w.region);
      for (int id : c.arrows) Command(w.panel, id);
      HWND slider = GetDlgItem(w.panel, IDC_SLIDER_SLIDER);
      RECT rc;
      GetClientRect(slider, &rc);
      HDC dc = GetDC(slider);
      for (int x = 0; x < rc.right; ++x) {
        const COLORREF p = GetPixel(dc, x, rc.bottom / 2);
        if (p == RGB(255, 255, 255))
          ++white;
        else if (p != RGB(0, 0, 0))
          ++other;
      }
      ReleaseDC(slider, dc);
      dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
    });
    EXPECT_EQ(white, 1) << c.dialog->caption;
    EXPECT_EQ(other, 0) << c.dialog->caption;
  }
}

TEST_F(RetouchDlg, RevertTwiceRestoresThePlaneAndCloseWithoutApplyChangesNothing) {
  for (const Change& c : kChanges) {
    const Dialog& d = *c.dialog;
    ExpectRevertAndCloseChangeNothing(
        d, [&](const dlgrig::Windows& w) { for (int id : c.arrows) Command(w.panel, id); },
        [&](const dlgrig::Windows& w) { SettledRegion(GetDlgItem(w.panel, RegionId(d))); });
  }
}

TEST_F(RetouchDlg, BrushButtonKeepsTheLayerAndMakesTheCorrectedPictureThePattern) {
  for (const Change& c : kChanges) {
    DocCanvas canvas(kSide, kSide);
    FillGradient(canvas);
    const std::vector<Bgr> original = Pixels(canvas);
    DocCanvas reference(kSide, kSide);
    FillGradient(reference);
    c.reference(reference);
    const int result = Run(*c.dialog, canvas, [&](const Windows& w) {
      for (int id : c.arrows) Command(w.panel, id);
      PostMessageA(w.panel, WM_COMMAND, IDC_CRCT_BRUSH, 0);
    });
    EXPECT_EQ(result, 0) << c.dialog->caption << ": the layer is left as it was";
    EXPECT_EQ(Pixels(canvas), original) << c.dialog->caption;
    c_Vms* pattern = g_AppState.paint.patternImage;
    ASSERT_NE(pattern, nullptr) << c.dialog->caption;
    for (POINT p : {POINT{5, 7}, POINT{1, 1}, POINT{14, 9}}) {
      int r, g, b;
      g_Vms.VmsGetPixelRGB(pattern, p.x, p.y, &r, &g, &b);
      EXPECT_EQ((Bgr{b, g, r}), reference.GetColor(0, p.x, p.y)) << c.dialog->caption;
    }
    g_Vms.VmsFree(&g_AppState.paint.patternImage);
  }
}

TEST_F(RetouchDlg, DodgeAndBurnWorkOnTheBaseColourPlane) {
  DocCanvas canvas(kSide, kSide);
  FillGradient(canvas);
  const int mask = canvas.AddMask(0, 50);
  for (const Dialog* d : {&kOoi, &kYaki}) {
    canvas->curPlane = mask;
    Run(*d, canvas, [&](const Windows& w) { dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE); });
    EXPECT_EQ(canvas->curPlane, 0) << d->caption;
  }
  // Focus keeps the current plane.
  canvas->curPlane = mask;
  Run(kSharp, canvas, [&](const Windows& w) { dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE); });
  EXPECT_EQ(canvas->curPlane, mask);
}

TEST_F(RetouchDlg, DraggingTheRectangleMovesTheRegion) {
  // Every pixel tells where it is: blue x % 256, green y % 256, red the
  // hundreds of 256.
  constexpr int kW = 600, kH = 400;
  DocCanvas canvas(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) canvas.SetColor(0, x, y, {x % 256, y % 256, (x / 256) * 16 + y / 256});
  POINT at{-1, -1}, next{-1, -1};
  Run(kSharp, canvas, [&](const Windows& w) {
    const std::vector<Bgr> before = SettledRegion(w.region, 2, 1);
    EXPECT_EQ(before[0], (Bgr{0, 0, 0}));
    dlgrig::Drag(w.view, {50, 200}, {90, 220});
    const std::vector<Bgr> after = SettledRegion(w.region, 2, 1);
    at = {after[0].b + 256 * (after[0].r / 16), after[0].g + 256 * (after[0].r % 16)};
    next = {after[1].b + 256 * (after[1].r / 16), after[1].g + 256 * (after[1].r % 16)};
    dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
  });
  // The overview is 288 by 192 (600 by 400 fitted into 288 by 448): 40 and
  // 20 overview pixels are 83 and 41 plane pixels.
  EXPECT_EQ(at.x, 83);
  EXPECT_EQ(at.y, 41);
  EXPECT_EQ(next.x, 84) << "the region is at 1:1";
  EXPECT_EQ(next.y, 41);
}

TEST_F(RetouchDlg, ClosingFocusWhileItsWorkerRunsLeaksNothing) {
  // Noise reduction at full strength keeps the worker busy longest.
  ExpectClosingMidPreviewLeaksNothing(kSharp, [](const dlgrig::Windows& w, int) {
    for (int k = 0; k < 5; ++k) Command(w.panel, IDC_SLIDER_DOWN + 1);
  });
}

}  // namespace
