// The about box: the title picture with the build text, over a backing
// window that shows as a 4-pixel shadow below and to the right.
#include <cstdio>

#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/dialogs/dlg_run.h"
#include "frame/dialogs/small_dlgs.h"
#include "frame/dialogs/splash.h"
#include "res/ids.h"

namespace {

constexpr char kRelease[] = "Rel.4";
constexpr UINT kAboutFrontMsg = WM_APP + 1;  // the backing window makes the picture

// The program file's last-write time in local time; zeros when unknown.
SYSTEMTIME ProgramWritten() {
  SYSTEMTIME local = {};
  char path[MAX_PATH];
  WIN32_FILE_ATTRIBUTE_DATA data;
  FILETIME written;
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  if (n == 0 || n >= sizeof(path) || !GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
      !FileTimeToLocalFileTime(&data.ftLastWriteTime, &written) || !FileTimeToSystemTime(&written, &local))
    return SYSTEMTIME{};
  return local;
}

void PaintFront(HWND window) {
  char text[128];
  AboutBuildText(ProgramWritten(), text, sizeof(text));
  SplashPaintPicture(window, text);
}

INT_PTR CALLBACK AboutFrontProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      const POINT p = SplashPicturePos(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
      MoveWindow(window, p.x, p.y, kSplashWidth, kSplashHeight, TRUE);
      return TRUE;
    }
    case WM_PAINT:
      PaintFront(window);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      EndDialog(GetParent(window), 1);
      return TRUE;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      EndDialog(GetParent(window), 0);
      return TRUE;
    case WM_COMMAND:
      // Esc on the picture closes the box as its close box does.
      if (LOWORD(wParam) == IDCANCEL) EndDialog(GetParent(window), 0);
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK AboutBackProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      const POINT p = SplashPicturePos(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
      MoveWindow(window, p.x + kSplashShadow, p.y + kSplashShadow, kSplashWidth, kSplashHeight, TRUE);
      // The picture is made once the backing window shows: made before,
      // it lay below the backing window on a display where Wine stacks the
      // program's windows itself (no window manager), and only the shadow
      // showed.
      PostMessageA(window, kAboutFrontMsg, 0, 0);
      return TRUE;
    }
    case kAboutFrontMsg:
      CreateDialogParamA(GetModuleHandleA(nullptr), IDD_ABOUT, window, AboutFrontProc, 0);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      RECT r;
      GetClientRect(window, &r);
      GdiFillRect(ps.hdc, 0, 0, r.right, r.bottom, RGB(96, 96, 96));
      EndPaint(window, &ps);
      return TRUE;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      EndDialog(window, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) EndDialog(window, 0);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void AboutBuildText(const SYSTEMTIME& t, char* out, int capacity) {
  std::snprintf(out, static_cast<size_t>(capacity), "%s %s / build [%d%02d%02d%02d%02d]", kAppTitle, kRelease,
                t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
}

int ShowAboutDlg(HWND owner) {
  return DlgRun(IDD_ABOUT, owner, AboutBackProc) == 1 ? 1 : 0;
}
