/*
 * Runs a correction dialog on the calling thread while a driver finds its windows, hands them to
 * the case's steps and then waits for the dialog to go. Those steps click buttons by message, drag
 * with injected mouse input and poll the screen until painting has caught up. The fixture
 * registers the window classes once per suite and restores the shared g_AppState after each case.
 */
#include "tests/effects/crct_screen.h"

#include <utility>

#include "core/vms/vms.h"
#include "frame/main/app_engine.h"
#include "tests/rig/dialog_driver.h"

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

void Command(HWND panel, int id) { SendMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

void Mouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

// The wait ends after 60 tries of 50 ms, about 3 s, and the press then goes ahead regardless. The
// stop halfway gives the control a move between press and release.
void Drag(HWND control, POINT from, POINT to) {
  ClientToScreen(control, &from);
  ClientToScreen(control, &to);
  // The press must land on the control, not on a window of the case before
  // that the display has not taken away yet.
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

std::vector<Bgr> RegionPixels(HWND region, int w, int h) {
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

std::vector<Bgr> SettledRegion(HWND region, int w, int h) {
  std::vector<Bgr> last = RegionPixels(region, w, h);
  // Six equal reads in a row end the loop and one differing read restarts the count; after 120
  // tries the last read is returned even if it still changes.
  for (int i = 0, same = 0; i < 120 && same < 6; ++i) {
    Sleep(50);
    std::vector<Bgr> now = RegionPixels(region, w, h);
    same = now == last ? same + 1 : 0;
    last = std::move(now);
  }
  return last;
}

bool RegionShows(HWND region, const std::vector<Bgr>& wanted) {
  for (int i = 0; i < 120; ++i) {
    if (RegionPixels(region) == wanted) return true;
    Sleep(50);
  }
  return false;
}

int RunScreenDialog(const ScreenDialog& d, DocCanvas& canvas, const std::function<void(const DlgWindows&)>& steps,
                    int settleMs) {
  bool found = false;
  int result = -1;
  {
    // The driver lives in this inner block, so it is destroyed before found is read below.
    dlgdrv::Driver driver([&] {
      HWND outer = dlgdrv::FindWindowOfProcess("#32770", d.caption);
      if (!outer) return dlgdrv::CloseAllDialogs();
      found = true;
      HWND panel = FindWindowExA(outer, nullptr, "#32770", nullptr);
      DlgWindows w{outer, panel, FindWindowExA(outer, nullptr, d.viewClass, nullptr),
                   d.regionId ? GetDlgItem(panel, d.regionId) : nullptr};
      Sleep(settleMs);  // the preview is painted
      steps(w);
      if (IsWindow(outer)) dlgdrv::WaitGone(outer, 5000);
      // Steps that left the dialog open would otherwise keep the opener from returning.
      if (IsWindow(outer)) dlgdrv::CloseAllDialogs();
    });
    result = d.open(nullptr, canvas.get());
  }
  return found ? result : -1;
}

void CrctScreenTest::SetUpTestSuite() { AppRegisterClasses(GetModuleHandleA(nullptr)); }

void CrctScreenTest::SetUp() {
  saved = g_AppState;
  g_AppState.paint.opacity = 255;
}

void CrctScreenTest::TearDown() {
  // Freed before the assignment below, which overwrites the field holding the case's image.
  g_Vms.VmsFree(&g_AppState.paint.patternImage);
  g_AppState = saved;
}
