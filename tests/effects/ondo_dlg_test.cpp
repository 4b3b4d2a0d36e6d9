// The colour-temperature dialog on the virtual display: the region preview
// follows the slider through the worker, Apply turns the plane as the pixel
// operation does, value 0 and Close without Apply leave it as it was,
// Revert steps back, and closing while a worker runs leaks nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "core/dib/dib.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "effects/crct/crct.h"
#include "frame/main/app_engine.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/rig/dialog_driver.h"

namespace {

constexpr int kSide = 16;

struct Windows {
  HWND outer, panel, view, region;
};

void FillGradient(DocCanvas& canvas) {
  for (int y = 0; y < canvas->height; ++y)
    for (int x = 0; x < canvas->width; ++x)
      canvas.SetColor(0, x, y, {(x * 16) % 256, (y * 16) % 256, ((x + y) * 8) % 256});
}

std::vector<Bgr> Pixels(DocCanvas& canvas) {
  std::vector<Bgr> out;
  for (int y = 0; y < canvas->height; ++y)
    for (int x = 0; x < canvas->width; ++x) out.push_back(canvas.GetColor(0, x, y));
  return out;
}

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

// The region as the panel's control shows it (at its top-left corner).
std::vector<Bgr> RegionPixels(HWND region) {
  HDC dc = GetDC(region);
  std::vector<Bgr> out;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      out.push_back({GetBValue(c), GetGValue(c), GetRValue(c)});
    }
  ReleaseDC(region, dc);
  return out;
}

// The region once it has stayed the same for 300 ms (up to 6 s).
std::vector<Bgr> SettledRegion(HWND region) {
  std::vector<Bgr> last = RegionPixels(region);
  for (int i = 0, same = 0; i < 120 && same < 6; ++i) {
    Sleep(50);
    std::vector<Bgr> now = RegionPixels(region);
    same = now == last ? same + 1 : 0;
    last = std::move(now);
  }
  return last;
}

// The region once it shows what is wanted (up to 6 s).
bool RegionBecomes(HWND region, const std::vector<Bgr>& want) {
  for (int i = 0; i < 120; ++i) {
    if (RegionPixels(region) == want) return true;
    Sleep(50);
  }
  return false;
}

void Command(HWND panel, int id) { SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

class OndoDlg : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AppRegisterClasses(GetModuleHandleA(nullptr)); }
  void SetUp() override {
    saved = g_AppState;
    g_AppState.paint.opacity = 255;
  }
  void TearDown() override {
    g_Vms.VmsFree(&g_AppState.paint.patternImage);
    g_AppState = saved;
  }

  // Runs the dialog on the canvas while steps drive it from a second
  // thread; the opener's result, or -1 when the dialog never appeared.
  static int Run(DocCanvas& canvas, const std::function<void(const Windows&)>& steps, int settleMs = 400) {
    bool found = false;
    int result = -1;
    {
      dlgdrv::Driver driver([&] {
        HWND outer = dlgdrv::FindWindowOfProcess("#32770", "色温度");
        if (!outer) return dlgdrv::CloseAllDialogs();
        found = true;
        HWND panel = FindWindowExA(outer, nullptr, "#32770", nullptr);
        Windows w{outer, panel, FindWindowExA(outer, nullptr, "OndoViewClass", nullptr),
                  GetDlgItem(panel, IDC_ONDO_REGION)};
        Sleep(settleMs);  // the overview and the region are painted
        steps(w);
        if (IsWindow(outer)) dlgdrv::WaitGone(outer, 5000);
        if (IsWindow(outer)) dlgdrv::CloseAllDialogs();
      });
      result = OndoOpen(nullptr, canvas.get());
    }
    return found ? result : -1;
  }

  AppState saved;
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
    Command(w.panel, IDC_SLIDER_UP);
    Command(w.panel, IDC_SLIDER_UP);
    previewed = RegionBecomes(w.region, want);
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

TEST_F(OndoDlg, ValueZeroAndCloseWithoutApplyChangeNothing) {
  DocCanvas canvas(kSide, kSide);
  FillGradient(canvas);
  const std::vector<Bgr> original = Pixels(canvas);
  // Up and back down to 0: the region shows the uncorrected picture again
  // and Apply leaves every pixel.
  bool backToOriginal = false;
  int result = Run(canvas, [&](const Windows& w) {
    Command(w.panel, IDC_SLIDER_UP);
    SettledRegion(w.region);
    Command(w.panel, IDC_SLIDER_DOWN);
    backToOriginal = RegionBecomes(w.region, original);
    Command(w.panel, IDC_CRCT_APPLY);
    dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(backToOriginal);
  EXPECT_EQ(Pixels(canvas), original);

  const int undoBefore = canvas->undoCount;
  canvas->modified = 0;
  result = Run(canvas, [&](const Windows& w) {
    Command(w.panel, IDC_SLIDER_UP);
    Command(w.panel, IDC_SLIDER_UP);
    SettledRegion(w.region);
    dlgdrv::PressClose(w.outer);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Pixels(canvas), original);
  EXPECT_EQ(canvas->undoCount, undoBefore);
  EXPECT_EQ(canvas->modified, 0);
}

TEST_F(OndoDlg, RevertTwiceRestoresThePlane) {
  DocCanvas canvas(kSide, kSide);
  FillGradient(canvas);
  const std::vector<Bgr> original = Pixels(canvas);
  bool revertOff = false;
  const int result = Run(canvas, [&](const Windows& w) {
    for (int i = 0; i < 6; ++i) Command(w.panel, IDC_SLIDER_DOWN);  // -20 and no further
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
    Run(canvas, [&](const Windows& w) {
      Command(w.panel, i % 2 ? IDC_SLIDER_UP : IDC_SLIDER_DOWN);
      Sleep(190 + (i % 5) * 10);  // around the tick that starts the worker
      if (i % 2)
        dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
      else
        dlgdrv::PressClose(w.outer);
    }, 100);
  }
  EXPECT_EQ(g_Vms.LiveImages(), images);
  GetProcessHandleCount(GetCurrentProcess(), &handlesAfter);
  EXPECT_LE(handlesAfter, handles + 8) << "thread handles are closed";
  EXPECT_EQ(Pixels(canvas), original);
}

}  // namespace
