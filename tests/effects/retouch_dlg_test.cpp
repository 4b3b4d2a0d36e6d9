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

#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "effects/filter/filter.h"
#include "effects/filter/ooi_model.h"
#include "effects/filter/sharp_model.h"
#include "frame/main/app_engine.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/rig/dialog_driver.h"

namespace {

constexpr int kSide = 16;

struct Dialog {
  const char* caption;
  const char* viewClass;
  int regionId;
  int (*open)(HWND, CanvData*);
};
const Dialog kSharp = {"フォーカス", "SharpViewClass", IDC_SHARP_REGION, SharpOpen};
const Dialog kOoi = {"覆い焼き", "OoiViewClass", IDC_OOI_REGION, OoiOpen};
const Dialog kYaki = {"焼き込み", "YakiViewClass", IDC_OOI_REGION, YakiOpen};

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

// The region as the screen shows it, w by h pixels from its top-left corner.
std::vector<Bgr> RegionPixels(HWND region, int w = kSide, int h = kSide) {
  HDC dc = GetDC(region);
  std::vector<Bgr> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      out.push_back({GetBValue(c), GetGValue(c), GetRValue(c)});
    }
  ReleaseDC(region, dc);
  return out;
}

// The region once it has stayed the same for 300 ms (up to 6 s).
std::vector<Bgr> SettledRegion(HWND region, int w = kSide, int h = kSide) {
  std::vector<Bgr> last = RegionPixels(region, w, h);
  for (int i = 0, same = 0; i < 120 && same < 6; ++i) {
    Sleep(50);
    std::vector<Bgr> now = RegionPixels(region, w, h);
    same = now == last ? same + 1 : 0;
    last = std::move(now);
  }
  return last;
}

// The region once it shows the expected pixels (up to 6 s).
bool RegionShows(HWND region, const std::vector<Bgr>& expected) {
  for (int i = 0; i < 120; ++i) {
    if (RegionPixels(region) == expected) return true;
    Sleep(50);
  }
  return false;
}

void Mouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

void Drag(HWND control, POINT from, POINT to) {
  ClientToScreen(control, &from);
  ClientToScreen(control, &to);
  for (int i = 0; i < 60 && WindowFromPoint(from) != control; ++i) Sleep(50);
  SetCursorPos(from.x, from.y);
  Sleep(50);
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Sleep(300);
  SetCursorPos((from.x + to.x) / 2, (from.y + to.y) / 2);
  Sleep(100);
  SetCursorPos(to.x, to.y);
  Sleep(150);
  Mouse(MOUSEEVENTF_LEFTUP);
  Sleep(100);
}

void Command(HWND panel, int id) { SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

class RetouchDlg : public ::testing::Test {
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
  static int Run(const Dialog& d, DocCanvas& canvas, const std::function<void(const Windows&)>& steps) {
    bool found = false;
    int result = -1;
    {
      dlgdrv::Driver driver([&] {
        HWND outer = dlgdrv::FindWindowOfProcess("#32770", d.caption);
        if (!outer) return dlgdrv::CloseAllDialogs();
        found = true;
        HWND panel = FindWindowExA(outer, nullptr, "#32770", nullptr);
        Windows w{outer, panel, FindWindowExA(outer, nullptr, d.viewClass, nullptr), GetDlgItem(panel, d.regionId)};
        Sleep(400);  // the region is painted
        steps(w);
        if (IsWindow(outer)) dlgdrv::WaitGone(outer, 5000);
        if (IsWindow(outer)) dlgdrv::CloseAllDialogs();
      });
      result = d.open(nullptr, canvas.get());
    }
    return found ? result : -1;
  }

  AppState saved;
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

TEST_F(RetouchDlg, RevertTwiceRestoresThePlaneAndCloseWithoutApplyChangesNothing) {
  for (const Change& c : kChanges) {
    DocCanvas canvas(kSide, kSide);
    FillGradient(canvas);
    const std::vector<Bgr> original = Pixels(canvas);
    bool revertOff = false;
    int result = Run(*c.dialog, canvas, [&](const Windows& w) {
      for (int id : c.arrows) Command(w.panel, id);
      Command(w.panel, IDC_CRCT_APPLY);
      Command(w.panel, IDC_CRCT_APPLY);
      Command(w.panel, IDC_CRCT_REVERT);
      Command(w.panel, IDC_CRCT_REVERT);
      revertOff = !IsWindowEnabled(GetDlgItem(w.panel, IDC_CRCT_REVERT));
      dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
    });
    EXPECT_EQ(result, 0) << c.dialog->caption << ": no Apply remains";
    EXPECT_TRUE(revertOff) << c.dialog->caption;
    EXPECT_EQ(Pixels(canvas), original) << c.dialog->caption;

    const int undoBefore = canvas->undoCount;
    canvas->modified = 0;
    result = Run(*c.dialog, canvas, [&](const Windows& w) {
      for (int id : c.arrows) Command(w.panel, id);
      SettledRegion(w.region);
      dlgdrv::PressClose(w.outer);
    });
    EXPECT_EQ(result, 0) << c.dialog->caption;
    EXPECT_EQ(Pixels(canvas), original) << c.dialog->caption;
    EXPECT_EQ(canvas->undoCount, undoBefore) << c.dialog->caption;
    EXPECT_EQ(canvas->modified, 0) << c.dialog->caption;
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
    Drag(w.view, {50, 200}, {90, 220});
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
  DocCanvas canvas(1600, 1200);
  FillGradient(canvas);
  const int images = g_Vms.LiveImages();
  DWORD handles = 0, handlesAfter = 0;
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  for (int i = 0; i < 50; ++i) {
    Run(kSharp, canvas, [&](const Windows& w) {
      // Noise reduction at full strength keeps the worker busy longest.
      for (int k = 0; k < 5; ++k) Command(w.panel, IDC_SLIDER_DOWN + 1);
      Sleep(200 + (i % 5) * 10);
      if (i % 2)
        dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
      else
        dlgdrv::PressClose(w.outer);
    });
  }
  EXPECT_EQ(g_Vms.LiveImages(), images);
  GetProcessHandleCount(GetCurrentProcess(), &handlesAfter);
  EXPECT_LE(handlesAfter, handles + 8) << "thread handles are closed";
}

}  // namespace
