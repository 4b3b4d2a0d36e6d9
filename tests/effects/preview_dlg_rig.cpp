/*
 * Opens a dialog on the calling thread while a driver finds its window, performs the test's steps
 * and sees it closed. Run is the core of this, and both Expect checks go through it, comparing the
 * canvas or the process's resources before and after. The screen helpers poll with a bounded
 * number of short sleeps, since painting finishes at no fixed time. SetUp and TearDown bracket
 * each test with a copy of the shared g_AppState.
 */
#include "tests/effects/preview_dlg_rig.h"

#include <utility>

#include "core/vms/vms.h"
#include "frame/main/app_engine.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/screen_pixels.h"

namespace dlgrig {

// On a 16 by 16 canvas no channel wraps (the largest value is 240), so every pixel differs from
// the others and a shifted one shows up. Pixel (3, 2) is (48, 32, 40).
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

std::vector<COLORREF> CentredPixels(HWND view, int side, int step) {
  RECT rc;
  GetClientRect(view, &rc);
  // A 200 pixel wide client area with side 129 starts at (200 - 129) / 2 = 35.
  const int x0 = (rc.right - side) / 2, y0 = (rc.bottom - side) / 2;
  HDC dc = GetDC(view);
  std::vector<COLORREF> out;
  for (int y = 0; y < side; y += step)
    for (int x = 0; x < side; x += step) out.push_back(GetPixel(dc, x0 + x, y0 + y));
  ReleaseDC(view, dc);
  return out;
}

namespace {

void Mouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

}  // namespace

void Drag(HWND control, POINT from, POINT to, HWND receiver) {
  ClientToScreen(control, &from);
  ClientToScreen(control, &to);
  // The press must land on the control, not on a window of the case before
  // that the display has not taken away yet.
  for (int i = 0; i < 60; ++i) {
    HWND under = WindowFromPoint(from);
    if (under == control || (receiver && under == receiver)) break;
    Sleep(50);
  }
  // Taken before the press as the baseline for the release wait; the block reaches three pixels to
  // either side of the end point.
  const std::vector<COLORREF> atEnd = ScreenPixels(to.x - 3, to.y - 3, 7, 7);
  SetCursorPos(from.x, from.y);
  Sleep(50);
  // The injected event carries no position, so the cursor must already be at the start point.
  Mouse(MOUSEEVENTF_LEFTDOWN);
  Sleep(300);
  SetCursorPos((from.x + to.x) / 2, (from.y + to.y) / 2);
  Sleep(100);
  SetCursorPos(to.x, to.y);
  Sleep(150);
  // Held at the end until the control shows the drag there (up to 3 s): the
  // dialogs follow a drag by polling the button and the cursor, and on a
  // loaded machine a release that came sooner ended the drag half way.
  for (int i = 0; i < 60 && ScreenPixels(to.x - 3, to.y - 3, 7, 7) == atEnd; ++i) Sleep(50);
  Mouse(MOUSEEVENTF_LEFTUP);
  Sleep(100);
}

void Command(HWND panel, int id) { SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

std::vector<Bgr> RegionPixels(HWND region, int w, int h) {
  HDC dc = GetDC(region);
  std::vector<Bgr> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      // Reordered to blue, green, red so that the result compares directly with Pixels().
      out.push_back({GetBValue(c), GetGValue(c), GetRValue(c)});
    }
  ReleaseDC(region, dc);
  return out;
}

std::vector<Bgr> SettledRegion(HWND region, int w, int h) {
  std::vector<Bgr> last = RegionPixels(region, w, h);
  for (int i = 0, same = 0; i < 120 && same < 6; ++i) {
    Sleep(50);
    std::vector<Bgr> now = RegionPixels(region, w, h);
    // One differing read restarts the count: reads A, A, B, B after a first A give 1, 2, 0, 1.
    same = now == last ? same + 1 : 0;
    last = std::move(now);
  }
  return last;
}

bool RegionShows(HWND region, const std::vector<Bgr>& expected) {
  for (int i = 0; i < 120; ++i) {
    // Reads the default 16 by 16 block, so expected must hold 256 pixels row by row or it can
    // never match.
    if (RegionPixels(region) == expected) return true;
    Sleep(50);
  }
  return false;
}

void PreviewDlgTest::SetUpTestSuite() { AppRegisterClasses(GetModuleHandleA(nullptr)); }

void PreviewDlgTest::SetUp() {
  saved = g_AppState;
  g_AppState.paint.opacity = 255;
}

void PreviewDlgTest::TearDown() {
  // Freed before the restore, which overwrites this pointer.
  g_Vms.VmsFree(&g_AppState.paint.patternImage);
  g_AppState = saved;
}

int PreviewDlgTest::Run(const Dialog& d, DocCanvas& canvas, const std::function<void(const Windows&)>& steps) {
  bool found = false;
  int result = -1;
  {
    // Created before the opener is called, because that call returns only once the dialog has
    // ended. The inner scope ends the driver before found is read.
    dlgdrv::Driver driver([&] {
      HWND outer = dlgdrv::FindWindowOfProcess("#32770", d.caption);
      // Closing whatever did open lets the opener return; found stays false, so the result is -1.
      if (!outer) return dlgdrv::CloseAllDialogs();
      found = true;
      Windows w{outer, FindWindowExA(outer, nullptr, "#32770", nullptr),
                FindWindowExA(outer, nullptr, d.viewClass, nullptr)};
      Sleep(400);  // the preview is painted
      steps(w);
      if (IsWindow(outer)) dlgdrv::WaitGone(outer, 5000);
      // A dialog that steps left open would keep the opener waiting.
      if (IsWindow(outer)) dlgdrv::CloseAllDialogs();
    });
    result = d.open(nullptr, canvas.get());
  }
  return found ? result : -1;
}

void PreviewDlgTest::ExpectRevertAndCloseChangeNothing(const Dialog& d,
                                                       const std::function<void(const Windows&)>& change,
                                                       const std::function<void(const Windows&)>& settle) {
  DocCanvas canvas(16, 16);
  FillGradient(canvas);
  const std::vector<Bgr> original = Pixels(canvas);
  bool revertOff = false;
  int result = Run(d, canvas, [&](const Windows& w) {
    change(w);
    Command(w.panel, IDC_CRCT_APPLY);
    Command(w.panel, IDC_CRCT_APPLY);
    Command(w.panel, IDC_CRCT_REVERT);
    Command(w.panel, IDC_CRCT_REVERT);
    // Read before Close, while the button still exists.
    revertOff = !IsWindowEnabled(GetDlgItem(w.panel, IDC_CRCT_REVERT));
    dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
  });
  EXPECT_EQ(result, 0) << d.caption << ": no Apply remains";
  EXPECT_TRUE(revertOff) << d.caption;
  EXPECT_EQ(Pixels(canvas), original) << d.caption;

  // Baseline for the second run only; the Apply and Revert run above may have changed the history.
  const int undoBefore = canvas->undoCount;
  canvas->modified = 0;
  result = Run(d, canvas, [&](const Windows& w) {
    change(w);
    settle(w);
    dlgdrv::PressClose(w.outer);
  });
  EXPECT_EQ(result, 0) << d.caption;
  EXPECT_EQ(Pixels(canvas), original) << d.caption;
  EXPECT_EQ(canvas->undoCount, undoBefore) << d.caption;
  EXPECT_EQ(canvas->modified, 0) << d.caption;
}

void PreviewDlgTest::ExpectClosingMidPreviewLeaksNothing(const Dialog& d,
                                                         const std::function<void(const Windows&, int)>& change,
                                                         int runs) {
  DocCanvas canvas(1600, 1200);
  // Counted after the canvas exists, so its own images are in both counts.
  const int images = g_Vms.LiveImages();
  DWORD handles = 0, handlesAfter = 0;
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  for (int i = 0; i < runs; ++i) {
    Run(d, canvas, [&](const Windows& w) {
      change(w, i);
      // Cycles through 200, 210, 220, 230 and 240 ms, so that closing meets the worker at
      // different moments.
      Sleep(200 + (i % 5) * 10);
      if (i % 2)
        dlgdrv::PressButton(w.panel, IDC_CRCT_CLOSE);
      else
        dlgdrv::PressClose(w.outer);
    });
  }
  EXPECT_EQ(g_Vms.LiveImages(), images) << d.caption;
  GetProcessHandleCount(GetCurrentProcess(), &handlesAfter);
  // The slack of 8 absorbs unrelated handles, yet one leaked handle per run exceeds it at 50 runs;
  // runs must stay above 8 for that to show.
  EXPECT_LE(handlesAfter, handles + 8) << d.caption << ": thread handles are closed";
}

}  // namespace dlgrig
