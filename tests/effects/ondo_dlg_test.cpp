// The colour-temperature dialog on the virtual display: the region preview
// follows the slider through the worker, Apply turns the plane as the pixel
// operation does, value 0, paint opacity 0 and Close without Apply leave it
// as it was, Revert steps back, and closing while a worker runs leaks
// nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "core/dib/dib.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "effects/crct/crct.h"
#include "res/ids.h"
#include "tests/effects/crct_screen.h"
#include "tests/rig/dialog_driver.h"

namespace {

const ScreenDialog kOndo = {"色温度", "OndoViewClass", IDC_ONDO_REGION, OndoOpen};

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

void Arrows(const DlgWindows& w, int id, int times) {
  for (int i = 0; i < times; ++i) Command(w.panel, id);
}

using OndoDlg = CrctScreenTest;

TEST_F(OndoDlg, PlusEightPreviewedAndApplied) {
  DocCanvas canvas(kScreenSide, kScreenSide);
  FillGradient(canvas);
  const std::vector<Bgr> original = Pixels(canvas);
  const std::vector<Bgr> want = Turned(canvas, 8);
  ASSERT_NE(want, original);
  const int undoBefore = canvas->undoCount;
  bool uncorrectedFirst = false, previewed = false;
  const int result = RunScreenDialog(kOndo, canvas, [&](const DlgWindows& w) {
    uncorrectedFirst = SettledRegion(w.region) == original;
    Arrows(w, IDC_SLIDER_UP, 2);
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
  DocCanvas canvas(kScreenSide, kScreenSide);
  FillGradient(canvas);
  const std::vector<Bgr> at16 = Turned(canvas, 16);
  bool shown = false;
  RunScreenDialog(kOndo, canvas, [&](const DlgWindows& w) {
    Arrows(w, IDC_SLIDER_UP, 7);
    Arrows(w, IDC_SLIDER_DOWN, 1);
    shown = RegionShows(w.region, at16);
    dlgdrv::PressClose(w.outer);
  });
  EXPECT_TRUE(shown);
}

TEST_F(OndoDlg, ValueZeroOpacityZeroAndCloseWithoutApplyChangeNothing) {
  DocCanvas canvas(kScreenSide, kScreenSide);
  FillGradient(canvas);
  const std::vector<Bgr> original = Pixels(canvas);
  // Up and back down to 0: the region shows the uncorrected picture again
  // and Apply leaves every pixel.
  bool backToOriginal = false;
  int result = RunScreenDialog(kOndo, canvas, [&](const DlgWindows& w) {
    Arrows(w, IDC_SLIDER_UP, 1);
    SettledRegion(w.region);
    Arrows(w, IDC_SLIDER_DOWN, 1);
    backToOriginal = RegionShows(w.region, original);
    Command(w.panel, IDC_CRCT_APPLY);
    dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(backToOriginal);
  EXPECT_EQ(Pixels(canvas), original);

  // With paint opacity 0 an Apply of +12 keeps every pixel.
  g_AppState.paint.opacity = 0;
  RunScreenDialog(kOndo, canvas, [&](const DlgWindows& w) {
    Arrows(w, IDC_SLIDER_UP, 3);
    Command(w.panel, IDC_CRCT_APPLY);
    dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
  });
  EXPECT_EQ(Pixels(canvas), original);
  g_AppState.paint.opacity = 255;

  const int undoBefore = canvas->undoCount;
  canvas->modified = 0;
  result = RunScreenDialog(kOndo, canvas, [&](const DlgWindows& w) {
    Arrows(w, IDC_SLIDER_UP, 2);
    SettledRegion(w.region);
    dlgdrv::PressClose(w.outer);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Pixels(canvas), original);
  EXPECT_EQ(canvas->undoCount, undoBefore);
  EXPECT_EQ(canvas->modified, 0);
}

TEST_F(OndoDlg, RevertTwiceRestoresThePlane) {
  DocCanvas canvas(kScreenSide, kScreenSide);
  FillGradient(canvas);
  const std::vector<Bgr> original = Pixels(canvas);
  bool revertOff = false;
  const int result = RunScreenDialog(kOndo, canvas, [&](const DlgWindows& w) {
    Arrows(w, IDC_SLIDER_DOWN, 6);
    Command(w.panel, IDC_CRCT_APPLY);
    Command(w.panel, IDC_CRCT_APPLY);
    Command(w.panel, IDC_CRCT_REVERT);
    Command(w.panel, IDC_CRCT_REVERT);
    revertOff = !IsWindowEnabled(GetDlgItem(w.panel, IDC_CRCT_REVERT));
    dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
  });
  EXPECT_EQ(result, 0) << "no Apply remains";
  EXPECT_TRUE(revertOff);
  EXPECT_EQ(Pixels(canvas), original);
}

TEST_F(OndoDlg, ClosingWhileAWorkerRunsLeaksNothing) {
  // The region is at most the preview control's size, whatever the
  // plane's: a plane larger than the control is enough.
  DocCanvas canvas(400, 300);
  FillGradient(canvas);
  const std::vector<Bgr> original = Pixels(canvas);
  const int images = g_Vms.LiveImages();
  DWORD handles = 0, handlesAfter = 0;
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  for (int i = 0; i < 50; ++i) {
    RunScreenDialog(
        kOndo, canvas,
        [&](const DlgWindows& w) {
          Command(w.panel, i % 2 ? IDC_SLIDER_UP : IDC_SLIDER_DOWN);
          Sleep(190 + (i % 5) * 10);  // around the tick that starts the worker
          if (i % 2)
            dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
          else
            dlgdrv::PressClose(w.outer);
        },
        100);
  }
  EXPECT_EQ(g_Vms.LiveImages(), images);
  GetProcessHandleCount(GetCurrentProcess(), &handlesAfter);
  EXPECT_LE(handlesAfter, handles + 8) << "thread handles are closed";
  EXPECT_EQ(Pixels(canvas), original);
}

}  // namespace
