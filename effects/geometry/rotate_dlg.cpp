// The rotation dialog: the choice of a quarter turn or a free angle, with
// the current plane turned that way in a preview made on the dialog's own
// thread 500 ms after the last change. It changes nothing: the frame's
// rotated copy reads the choice.
#include <windows.h>

#include "core/dib/dib.h"
#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "effects/crct/preview_dlg.h"
#include "effects/geometry/geometry.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/strings.h"
#include "res/ids.h"

namespace {

// Runs a modal dialog whose whole state lives in one global, g_rtt, so only one can be open at a
// time. RotateOpen fills it before the dialog starts, because the window procedures read it while
// the windows are being built. The view's WM_SIZE supplies the shrunk source and a first preview.
// Each new choice or angle goes straight into RotateKind or RotateAngle and arms the timer, whose
// tick replaces the preview and repaints the view. Cancel therefore differs from OK in the
// returned value alone.
constexpr UINT kTurnDelayMs = 500;

struct RotateDlg {
  // Borrowed from the caller of RotateOpen; only the two images below are freed here.
  CanvData* canvas;
  // Taken once at opening, so every refit of the view uses the same plane.
  int planeIndex;
  c_Vms* preview;  // shown
  c_Vms* source;   // the shrunk plane, turned on every tick
  HWND outer, view, panel;
  int timerId;
  int updating;  // the panel writes the angle itself: its change is not news
};

RotateDlg g_rtt;

INT_PTR CALLBACK RotateBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

void FreeImages() {
  g_Vms.VmsFree(&g_rtt.preview);
  g_Vms.VmsFree(&g_rtt.source);
}

void ArmTimer() { TimerArm(g_rtt.panel, &g_rtt.timerId, kTurnDelayMs); }

HWND Item(int id) { return GetDlgItem(g_rtt.panel, id); }

void EnableAngle() {
  const BOOL free = RotateKind == kRotateFree;
  EnableWindow(Item(IDC_RTT_ANGLE), free);
  EnableWindow(Item(IDC_RTT_SPIN), free);
}

// Setting an edit's text sends EN_CHANGE to the panel before the call returns, so raising the flag
// just around the call is enough for Command to ignore it.
void ShowAngle() {
  g_rtt.updating = 1;
  SetWindowFloat(Item(IDC_RTT_ANGLE), RotateAngle);
  g_rtt.updating = 0;
}

HWND MakeChild(HWND panel, const char* cls, DWORD style, int id) {
  // Created without a size; Layout places the child by its id, which for a child window travels in
  // the menu argument.
  HWND child = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, panel,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
  if (child) SendMessageA(child, WM_SETFONT, SendMessageA(panel, WM_GETFONT, 0, 0), FALSE);
  return child;
}

void InitPanel(HWND panel) {
  // Must come first: Item and ArmTimer work through g_rtt.panel, and PreviewBuildFrame has not yet
  // returned the handle.
  g_rtt.panel = panel;
  RotateFirstOpening();
  for (int i = 0; i < kRotateKinds; ++i) MakeChild(panel, "BUTTON", BS_OWNERDRAW, IDC_RTT_CHOICE + i);
  MakeChild(panel, "EDIT", ES_AUTOHSCROLL, IDC_RTT_ANGLE);
  MakeChild(panel, "SCROLLBAR", SBS_VERT, IDC_RTT_SPIN);
  EnableAngle();
  ShowAngle();
  // Armed without any change, so that the choice already in force at opening gets its turned
  // preview too.
  ArmTimer();
}

void Layout(HWND panel, int cw, int ch) {
  // A client area of 304 by 464 gives e = 15 and f = 23: choices start at y = 23, 59, 95 and so
  // on. The angle field's offset of 108 is 3 * 36, level with the choice of index 3.
  const int e = cw / 20, f = ch / 20;
  for (int i = 0; i < kRotateKinds; ++i) MoveWindow(Item(IDC_RTT_CHOICE + i), e, f + 36 * i, 128, 24, FALSE);
  MoveWindow(Item(IDC_RTT_ANGLE), e + 144, f + 108, 64, 24, FALSE);
  MoveWindow(Item(IDC_RTT_SPIN), e + 208, f + 108, 12, 24, FALSE);
  MoveWindow(Item(IDOK), 81, 436, 102, 22, FALSE);
  MoveWindow(Item(IDCANCEL), 185, 436, 102, 22, FALSE);
  RepaintAfterLayout(panel);
}

void Tick() {
  // Disarmed before the work, so one armed delay leads to one turn.
  NumFieldDisarm(g_rtt.panel, &g_rtt.timerId);
  g_Vms.VmsFree(&g_rtt.preview);
  // Turned from the untouched source, not from the last preview, so successive turns do not add
  // up.
  g_rtt.preview = RotatePreviewTurn(g_rtt.source, RotateKind, RotateAngle);
  if (RotateKind == kRotateFree) {
    g_rtt.updating = 1;
    NumFieldRefreshFloat(g_rtt.panel, IDC_RTT_ANGLE, RotateAngle);
    g_rtt.updating = 0;
  }
  if (g_rtt.view) InvalidateRect(g_rtt.view, nullptr, TRUE);
}

void Command(int id, int code) {
  if (id >= IDC_RTT_CHOICE && id < IDC_RTT_CHOICE + kRotateKinds) {
    const int kind = id - IDC_RTT_CHOICE;
    if (kind == RotateKind) return;
    const int old = RotateKind;
    RotateKind = kind;
    // Both buttons need repainting: WM_DRAWITEM takes the check mark from RotateKind, which has
    // already changed, so the old one loses it and the new one gains it.
    InvalidateRect(Item(IDC_RTT_CHOICE + old), nullptr, FALSE);
    InvalidateRect(Item(id), nullptr, FALSE);
    EnableAngle();
    ArmTimer();
    return;
  }
  switch (id) {
    case IDC_RTT_ANGLE:
      if (code == EN_CHANGE && !g_rtt.updating) {
        EditGetFloat(g_rtt.panel, IDC_RTT_ANGLE, &RotateAngle, kRotateAngleMax, kRotateAngleMin);
        ArmTimer();
      }
      return;
    case IDOK: EndDialog(g_rtt.outer, 1); return;
    case IDCANCEL: EndDialog(g_rtt.outer, 0); return;
    default: return;
  }
}

INT_PTR CALLBACK RotateBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitPanel(panel); return TRUE;
    case WM_SIZE: Layout(panel, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(panel, &ps);
      RECT r;
      GetClientRect(panel, &r);
      PreviewPaintPanel(panel, dc, {static_cast<int>(r.bottom) - 40});
      EndPaint(panel, &ps);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // The cast comes before the subtraction because CtlID is unsigned: an id below
      // IDC_RTT_CHOICE then gives a negative kind and is refused.
      const int kind = static_cast<int>(item->CtlID) - IDC_RTT_CHOICE;
      if (kind < 0 || kind >= kRotateKinds) return FALSE;
      const RECT& rc = item->rcItem;
      GdiFillRect(item->hDC, rc.left, rc.top, rc.right, rc.bottom, RGB(0, 0, 0));
      // The label strings must have consecutive ids in the order of the kinds.
      DrawCheckItemBmp(item, LoadStr(IDS_TEX_ROTATE_RIGHT + kind), kind == RotateKind);
      return TRUE;
    }
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_VSCROLL:
      if (reinterpret_cast<HWND>(lParam) == Item(IDC_RTT_SPIN)) {
        // The flag mutes the EN_CHANGE of the spun value, so the timer has to be armed here
        // explicitly.
        g_rtt.updating = 1;
        EditSpinFloat(panel, IDC_RTT_ANGLE, &RotateAngle, kRotateAngleMax, kRotateAngleMin, wParam);
        g_rtt.updating = 0;
        ArmTimer();
      }
      return TRUE;
    case WM_TIMER: Tick(); return TRUE;
    case WM_DESTROY: NumFieldDisarm(panel, &g_rtt.timerId); return FALSE;
    default: return FALSE;
  }
}

INT_PTR CALLBACK RotateDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      g_rtt.outer = dialog;
      // Cleared before the frame is built, since the view's WM_SIZE may already store images
      // during the build.
      g_rtt.preview = g_rtt.source = nullptr;
      const PreviewFrameLayout layout = {640, 480, "RotateViewClass", IDC_RTT_VIEW, {8, 8, 304, 464},
                                         IDD_ROTATE_PANEL, RotateBaseDlgProc, {328, 8, 304, 464}};
      PreviewBuildFrame(dialog, layout, &g_rtt.view, &g_rtt.panel);
      return TRUE;
    }
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself: 0xF063 masked gives 0xF060, which is
      // SC_CLOSE.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      FreeImages();
      EnablePanels(1);
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int RotateOpen(HWND owner, CanvData* canvas) {
  if (!canvas || !PlaneIndexValid(canvas->curPlane)) return 0;
  g_rtt = RotateDlg{};
  g_rtt.canvas = canvas;
  g_rtt.planeIndex = canvas->curPlane;
  g_rtt.timerId = -1;
  const INT_PTR result = ModalDialogBox(GetModuleHandleA(nullptr), IDD_ROTATE, owner, RotateDlgProc, 0);
  // Drops the canvas and the window handles once the dialog has ended; a view message with no
  // canvas then makes no images.
  g_rtt = RotateDlg{};
  g_rtt.timerId = -1;
  // Only the 1 from IDOK counts as accepted; any other result reads as cancelled.
  return result == 1 ? 1 : 0;
}

LRESULT CALLBACK RotateViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      FreeImages();
      if (!g_rtt.canvas) return 0;
      PreviewImages images{};
      // Leaves 16 pixels off each dimension: a view of 304 by 464 fits the plane into 288 by 448.
      PreviewFitPlane(g_rtt.canvas, g_rtt.planeIndex, LOWORD(lParam) - 16, HIWORD(lParam) - 16, &images);
      g_rtt.preview = images.preview;
      g_rtt.source = images.source;
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT rc;
      GetClientRect(window, &rc);
      // Painted first, so the view is plain white wherever the picture does not reach, or when
      // there is none.
      GdiFillRect(dc, 0, 0, rc.right, rc.bottom, RGB(255, 255, 255));
      if (g_rtt.preview) g_Dib.DrawFit(dc, g_rtt.preview, 0, 0, rc.right - 1, rc.bottom - 1, 1, 1);
      EndPaint(window, &ps);
      return 0;
    }
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}
