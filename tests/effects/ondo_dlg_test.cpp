// The colour-temperature dialog on the virtual display: the region preview
// follows the slider through the worker, Apply turns the plane as the pixel
// operation does, value 0, paint opacity 0 and Close without Apply leave it
// as it was, Revert steps back, the arrows stop at +20, and closing while a
// worker runs leaks nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "core/dib/dib.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "effects/crct/crct.h"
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

const Dialog kOndo = {"色温度", "OndoViewClass", OndoOpen};

// The dialog's windows and the panel's control that shows the region.
struct Windows {
  HWND outer, panel, view, region;
};

// The plane's pixels as the colour temperature of value turns them.
std::vector<Bgr> Turned(DocCanvas& canvas, int value) {
  c_Vms* copy = g_Vms.VmsCreate(canvas->width, canvas->height, 24, 0, 1);
  g_Vms.VmsCopy(copy, canvas.Plane(0, 0).image);
  g_Dib.ColorTemp(copy, value);
  std::vector<Bgr> out;
  for (int y = 0; y < canvas->height; ++y)
    for (int x = 0; x < canvas->width; ++x) {
      int r, g, b;
      g_Vms.VmsGetPixelRGB(copy, x, y, &r, &g, &b);
      out.push_back({b, g, r});
    }
  g_Vms.VmsFree(&copy);
  return out;
}

void Arrows(HWND panel, int id, int times) {
  for (int i = 0; i < times; ++i) Command(panel, id);
}

class OndoDlg : public dlgrig::PreviewDlgTest {
 protected:
  static int Run(DocCanvas& canvas, const std::function<void(const Windows&)>& steps) {
    return PreviewDlgTest::Run(kOndo, canvas, [&](const dlgrig::Windows& w) {
      steps(Windows{w.outer, w.panel, w.view, GetDlgItem(w.panel, IDC_ONDO_REGION)});
    });
  }
};

TEST_F(OndoDlg, PlusEightPreviewedAndApplied) {
  DocCanvas canvas(kSide, kSide);
  FillGradient(canvas);
  const std::vector<Bgr> original = Pixels(canvas);
  const std::vector<Bgr> want = Turned(canvas, 8);
  ASSERT_NE(want, original);
  const int undoBefore = canvas->undoCount;
  bool uncorrectedFirst = false, previewed = false;
  const int result = Run(canvas, [&](const Windows& w) {
    uncorrectedFirst = SettledRegion(w.region) == original;
    Arrows(w.panel, IDC_SLIDER_UP, 2);
    previewed = RegionShows(w.region, want);
    Command(w.panel, IDC_CRCT_APPLY);
    Command(w.panel, IDC_CRCT_APPLY);  // from the copy again: no second turn
    dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
  });
  EXPECT_EQ(result, 1) << "an Apply remains";
  EXPECT_TRUE(uncorrectedFirst);
  EXPECT_TRUE(previewed);
  EXPECT_EQ(Pixels(canvas), want);
  EXPECT_EQ(canvas->undoCount, undoBefore + 2);
}

TEST_F(OndoDlg, ArrowsStopAtTwenty) {
  // Seven steps up end at +20, so one step down shows +16.
  DocCanvas canvas(kSide, kSide);
  FillGradient(canvas);
  const std::vector<Bgr> at16 = Turned(canvas, 16);
  bool shown = false;
  Run(canvas, [&](const Windows& w) {
    Arrows(w.panel, IDC_SLIDER_UP, 7);
    Arrows(w.panel, IDC_SLIDER_DOWN, 1);
    shown = RegionShows(w.region, at16);
    dlgdrv::PressClose(w.outer);
  });
  EXPECT_TRUE(shown);
}

TEST_F(OndoDlg, ValueZeroAndOpacityZeroKeepThePlane) {
  DocCanvas canvas(kSide, kSide);
  FillGradient(canvas);
  const std::vector<Bgr> original = Pixels(canvas);
  // Up and back down to 0: the region shows the uncorrected picture again
  // and Apply leaves every pixel.
  bool backToOriginal = false;
  const int result = Run(canvas, [&](const Windows& w) {
    Arrows(w.panel, IDC_SLIDER_UP, 1);
    SettledRegion(w.region);
    Arrows(w.panel, IDC_SLIDER_DOWN, 1);
    backToOriginal = RegionShows(w.region, original);
    Command(w.panel, IDC_CRCT_APPLY);
    dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(backToOriginal);
  EXPECT_EQ(Pixels(canvas), original);

  // With paint opacity 0 an Apply of +12 keeps every pixel.
  g_AppState.paint.opacity = 0;
  Run(canvas, [&](const Windows& w) {
    Arrows(w.panel, IDC_SLIDER_UP, 3);
    Command(w.panel, IDC_CRCT_APPLY);
    dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
  });
  EXPECT_EQ(Pixels(canvas), original);
}

TEST_F(OndoDlg, RevertAndCloseChangeNothing) {
  ExpectRevertAndCloseChangeNothing(
      kOndo, [](const dlgrig::Windows& w) { Arrows(w.panel, IDC_SLIDER_DOWN, 6); },
      [](const dlgrig::Windows& w) { SettledRegion(GetDlgItem(w.panel, IDC_ONDO_REGION)); });
}

TEST_F(OndoDlg, ClosingWhileAWorkerRunsLeaksNothing) {
  ExpectClosingMidPreviewLeaksNothing(kOndo, [](const dlgrig::Windows& w, int i) {
    Command(w.panel, i % 2 ? IDC_SLIDER_UP : IDC_SLIDER_DOWN);
  });
}

}  // namespace
