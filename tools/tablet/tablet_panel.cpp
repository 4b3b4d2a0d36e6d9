// The tablet-settings window: what the pressure changes (opacity, density,
// brush size) and the pressure curve, raised and lowered by its buttons or
// dragged in its plot.
#include <windows.h>

#include <initializer_list>

#include "core/model/app_state.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/tablet/tablet.h"

namespace {

constexpr int kRightGap = 48, kBottomGap = 8;
constexpr int kCurveStep = 10;
constexpr COLORREF kCurveColour = RGB(128, 128, 128);

// Points straight into the settings, so a change through it takes effect at once. Other ids give
// null, which callers here avoid by passing only the three options.
int32_t* OptionOf(int id) {
  switch (id) {
    case IDC_TABLET_OPACITY: return &g_EnvData.pressureOpacity;
    case IDC_TABLET_DENSITY: return &g_EnvData.pressureDensity;
    case IDC_TABLET_SIZE: return &g_EnvData.pressureSize;
    default: return nullptr;
  }
}

void ShowOptions(HWND dialog) {
  for (int id : {IDC_TABLET_OPACITY, IDC_TABLET_DENSITY, IDC_TABLET_SIZE})
    CheckDlgButton(dialog, id, *OptionOf(id) ? BST_CHECKED : BST_UNCHECKED);
}

// The bottom right corner of the MDI client, or of the screen without one.
void Place(HWND dialog) {
  RECT own, client;
  GetWindowRect(dialog, &own);
  if (!g_hMdiClient || !GetWindowRect(g_hMdiClient, &client))
    SetRect(&client, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // All rectangles are in screen coordinates. With the client's right edge at 1000 and a width of
  // 200, the window starts at 1000 - 48 - 200 = 752.
  const int w = own.right - own.left, h = own.bottom - own.top;
  SetWindowPos(dialog, nullptr, client.right - kRightGap - w, client.bottom - kBottomGap - h, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DrawCurve(const DRAWITEMSTRUCT* item) {
  const int w = item->rcItem.right - item->rcItem.left, h = item->rcItem.bottom - item->rcItem.top;
  GdiFillRect(item->hDC, 0, 0, w, h, RGB(255, 255, 255));
  // One pixel per table entry without joining lines, so a plot wider than 256 pixels shows gaps.
  for (int i = 0; i < 256; ++i) {
    int x = 0, y = 0;
    TabletCurvePlotPoint(i, g_Tablet.curve[i], w, h, &x, &y);
    SetPixel(item->hDC, x, y, kCurveColour);
  }
}

// The table is rebuilt before the plot is refreshed, since drawing reads the table and not the
// setting. The value is stored as given; both callers clamp it first.
void SetCurve(HWND dialog, int value) {
  g_EnvData.tabletCurve = value;
  TabletCurveBuild();
  RefreshWindow(GetDlgItem(dialog, IDC_TABLET_CURVE));
}

bool CursorInPlot(HWND dialog, POINT* cursor) {
  RECT plot;
  if (!GetWindowRect(GetDlgItem(dialog, IDC_TABLET_CURVE), &plot)) return false;
  // The cursor is compared with a window rectangle in screen coordinates. It is handed back even
  // when it lies outside the plot.
  int x = 0, y = 0;
  g_Input.InputCursor(&x, &y);
  *cursor = POINT{x, y};
  return PtInRect(&plot, *cursor) != 0;
}

void DragCurve(HWND dialog) {
  POINT press;
  if (!CursorInPlot(dialog, &press)) return;
  // Each pass measures from the press and the value held then, so rounding or clamping does not
  // build up during the drag. Screen y grows downwards, hence press.y - y is positive when the
  // mouse goes up.
  const int start = g_EnvData.tabletCurve;
  while (g_Input.InputLButton()) {
    int x = 0, y = 0;
    g_Input.InputCursor(&x, &y);
    SetCurve(dialog, TabletCurveDragValue(start, press.y - y));
  }
}

void OnCommand(HWND dialog, int id) {
  switch (id) {
    case IDC_TABLET_OPACITY:
    case IDC_TABLET_DENSITY:
    case IDC_TABLET_SIZE: {
      int32_t* option = OptionOf(id);
      *option = *option ? 0 : 1;
      // The boxes are set from the settings, so they cannot drift from what is stored.
      ShowOptions(dialog);
      return;
    }
    case IDC_TABLET_CURVE_UP:
    case IDC_TABLET_CURVE_DOWN:
      SetCurve(dialog, TabletCurveStep(g_EnvData.tabletCurve, id == IDC_TABLET_CURVE_UP ? kCurveStep : -kCurveStep));
      return;
    case IDOK:
    case IDCANCEL:
      // Enter and Esc close the window as its close box does, through the
      // frame, which keeps its handle.
      if (g_hFrameWnd) PostMessageA(g_hFrameWnd, WM_COMMAND, CMD_VIEW_TABLET, 0);
      return;
    default:
      return;
  }
}

}  // namespace

INT_PTR CALLBACK TabletDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // A step of 0 only clamps, which brings a stored value outside the limits back before it is
      // used.
      g_EnvData.tabletCurve = TabletCurveStep(g_EnvData.tabletCurve, 0);
      TabletCurveBuild();
      Place(dialog);
      ShowOptions(dialog);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Begin and end mark the window as painted; without them Windows would keep sending
      // WM_PAINT. The plot is then refreshed separately.
      BeginPaint(dialog, &paint);
      EndPaint(dialog, &paint);
      RefreshWindow(GetDlgItem(dialog, IDC_TABLET_CURVE));
      return TRUE;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != IDC_TABLET_CURVE) return FALSE;
      DrawCurve(item);
      return TRUE;
    }
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_LBUTTONDOWN:
      DragCurve(dialog);
      return TRUE;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of this value internally, so they are masked off before the
      // comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        // The frame does the closing; TRUE keeps the default handling of the close box from
        // running as well.
        if (g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, CMD_VIEW_TABLET, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}
