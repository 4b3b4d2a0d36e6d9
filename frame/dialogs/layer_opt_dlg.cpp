/*
 * Runs the layer options dialog on one session that lasts from LayerOptBegin to LayerOptEnd.
 * Edits, spins and the drag bar change the layer's record at once, while the canvas repaint waits
 * for a timer that each accepted change arms. When it fires, the canvas is redrawn and the fields
 * are rewritten from the record. Text that the dialog writes itself is kept from coming back as
 * input by g_updating.
 */
#include "frame/dialogs/layer_opt_dlg.h"

#include <cstdio>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/strings.h"
#include "frame/dialogs/dlg_run.h"
#include "frame/dialogs/layer_opt_calc.h"
#include "res/ids.h"
#include "tools/input/input.h"

namespace {

constexpr char kNoName[] = "レイヤー名が入力されていません";
constexpr int kNameLimit = 30;      // characters the edit takes
constexpr int kNameReadBytes = 38;  // at most 37 are read

// The session is shared by the dialog procedure and its helpers, so one run at a time is possible.
// While g_updating is set, WM_COMMAND is swallowed; g_timerId is -1 before a timer has been armed.
LayerOptSession g_session;
bool g_updating = false;
int g_timerId = -1;

PlaneData* Record() { return LayerOptRecord(&g_session); }

// A canvas without a display window has nothing to repaint.
void RepaintCanvas() {
  if (g_session.canvas->hDisplay) RefreshWindow(g_session.canvas->hDisplay);
}

void RefreshName(HWND dialog) {
  char text[kNameReadBytes] = "";
  GetDlgItemTextA(dialog, IDC_LOPT_NAME, text, sizeof(text));
  if (CompareNoCase(text, Record()->name) != 0) SetDlgItemTextA(dialog, IDC_LOPT_NAME, Record()->name);
}

// Rewrites the fields whose text is not the canonical form of the record.
void Reformat(HWND dialog) {
  // Setting an edit's text sends EN_CHANGE before the call returns, so the flag must cover all the
  // writes and be cleared after the last one.
  g_updating = true;
  RefreshName(dialog);
  NumFieldRefreshInt(dialog, IDC_LOPT_OPACITY, g_session.opacity);
  NumFieldRefreshInt(dialog, IDC_LOPT_X, Record()->x);
  NumFieldRefreshInt(dialog, IDC_LOPT_Y, Record()->y);
  g_updating = false;
}

// Draws straight to the bar's own device context, so it can run outside WM_PAINT, as it does
// during a drag or typing. The face is filled first to wipe the knob's former place; then come the
// groove and the knob, 2 pixels to each side of its centre.
void PaintBar(HWND dialog) {
  HWND bar = GetDlgItem(dialog, IDC_LOPT_BAR);
  if (!bar) return;
  RECT r;
  GetClientRect(bar, &r);
  const int w = r.right, h = r.bottom;
  HDC dc = GetDC(bar);
  GdiFillRect(dc, 0, 0, w, h, GetSysColor(COLOR_BTNFACE));
  GdiSunkenBoxN(dc, 4, h / 2 - 2, w - 4, h / 2 + 2, RGB(96, 96, 96), 2);
  const int k = LayerOptKnobX(g_session.opacity, w);
  GdiRaisedBoxN(dc, k - 2, 2, k + 2, h - 2, RGB(240, 240, 240), 2);
  ReleaseDC(bar, dc);
}

void ShowOpacity(HWND dialog) {
  g_updating = true;
  SetWindowInt(GetDlgItem(dialog, IDC_LOPT_OPACITY), g_session.opacity);
  g_updating = false;
}

// Follows the mouse in a loop until the left button is released. The record, the bar and the
// opacity text change on each new value, but the canvas is repainted later, by the timer armed
// after the loop.
void DragBar(HWND dialog) {
  HWND bar = GetDlgItem(dialog, IDC_LOPT_BAR);
  RECT r;
  GetClientRect(bar, &r);
  while (g_Input.InputLButton()) {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(bar, &p);
    const int opacity = LayerOptOpacityAt(p.x, r.right);
    // A mouse that has not reached another per cent value causes no redraw.
    if (opacity == g_session.opacity) continue;
    LayerOptSetOpacity(&g_session, opacity);
    PaintBar(dialog);
    ShowOpacity(dialog);
    // The loop holds up the dialog's normal handling, so the edit is refreshed here to show the
    // number during the drag.
    RefreshWindow(GetDlgItem(dialog, IDC_LOPT_OPACITY));
  }
  NumFieldArm(dialog, &g_timerId);
}

// Fills the controls from the record that LayerOptBegin has already set up. The panels switched
// off here are switched on again in WM_DESTROY, which OK and Cancel both reach.
void OnInit(HWND dialog) {
  EnablePanels(0);
  CenterWindow(dialog);
  g_updating = true;
  HWND name = GetDlgItem(dialog, IDC_LOPT_NAME);
  SetWindowTextA(name, Record()->name);
  SendMessageA(name, EM_LIMITTEXT, kNameLimit, 0);
  SetWindowInt(GetDlgItem(dialog, IDC_LOPT_OPACITY), g_session.opacity);
  HWND modes = GetDlgItem(dialog, IDC_LOPT_MODE);
  // The list position is stored as the blend mode, so the strings from IDS_BLEND_HIDDEN on must
  // stand in blend mode order.
  for (int i = 0; i < kBlendModeCount; ++i)
    SendMessageA(modes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadStr(IDS_BLEND_HIDDEN + i)));
  SendMessageA(modes, CB_SETCURSEL, static_cast<WPARAM>(Record()->blendMode), 0);
  SetWindowInt(GetDlgItem(dialog, IDC_LOPT_X), Record()->x);
  SetWindowInt(GetDlgItem(dialog, IDC_LOPT_Y), Record()->y);
  g_updating = false;
  // The position fields are disabled for layer 0, so its place cannot be typed or spun here.
  if (PlaneLayerOf(g_session.planeIndex) == 0)
    DlgEnable(dialog, {IDC_LOPT_X, IDC_LOPT_X_SPIN, IDC_LOPT_Y, IDC_LOPT_Y_SPIN}, false);
  NumFieldArm(dialog, &g_timerId);
}

// Cases that leave by break arm the timer, and those that return do not. OK and Cancel arm it as
// well; WM_DESTROY disarms it.
void OnCommand(HWND dialog, int id, int code) {
  switch (id) {
    case IDOK:
      // A layer must have a name: with an empty one the message is shown and the dialog stays
      // open.
      if (!Record()->name[0]) {
        ShowMsgBox(dialog, kNoName, kAppTitle, kMsgOk);
        break;
      }
      EndDialog(dialog, 1);
      break;
    case IDCANCEL:
      EndDialog(dialog, 0);
      break;
    case IDC_LOPT_OPACITY: {
      // Other notifications of the edit, such as gaining focus, change no value and must not arm
      // the timer.
      if (code != EN_CHANGE) return;
      int opacity = g_session.opacity;
      EditGetInt(dialog, id, &opacity, 100, 0);
      LayerOptSetOpacity(&g_session, opacity);
      PaintBar(dialog);
      break;
    }
    case IDC_LOPT_NAME: {
      if (code != EN_CHANGE) return;
      char text[kNameReadBytes] = "";
      GetDlgItemTextA(dialog, id, text, sizeof(text));
      // The read stops after 37 bytes, which can split a double-byte character, so a lone lead
      // byte at the end is dropped before the name is stored.
      DbcsTrimDangling(text);
      LayerOptSetName(&g_session, text);
      break;
    }
    case IDC_LOPT_MODE: {
      const LRESULT mode = SendMessageA(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0);
      // CB_GETCURSEL gives -1 when nothing is selected; the record then keeps its mode.
      if (mode >= 0 && mode < kBlendModeCount) Record()->blendMode = static_cast<int32_t>(mode);
      break;
    }
    case IDC_LOPT_X:
    case IDC_LOPT_Y: {
      if (code != EN_CHANGE) return;
      int value = id == IDC_LOPT_X ? Record()->x : Record()->y;
      EditGetInt(dialog, id, &value, id == IDC_LOPT_X ? g_session.canvas->width : g_session.canvas->height, 0);
      if (id == IDC_LOPT_X) LayerOptSetX(&g_session, value);
      else LayerOptSetY(&g_session, value);
      break;
    }
    default:
      return;
  }
  NumFieldArm(dialog, &g_timerId);
}

void OnSpin(HWND dialog, HWND bar, WPARAM code) {
  // The bar handle is null when the scroll message does not come from a control; id 0 then fails
  // the test below.
  const int barId = bar ? GetDlgCtrlID(bar) : 0;
  if (barId != IDC_LOPT_X_SPIN && barId != IDC_LOPT_Y_SPIN) return;
  const bool isX = barId == IDC_LOPT_X_SPIN;
  int value = isX ? Record()->x : Record()->y;
  // The new text raises the edit's own command, which stores the value.
  EditSpinInt(dialog, isX ? IDC_LOPT_X : IDC_LOPT_Y, &value, isX ? g_session.canvas->width : g_session.canvas->height,
              0, LOWORD(code));
}

// The cursor and the window rectangle are both in screen coordinates, so they compare without
// conversion. False leaves the click unhandled.
bool OnBar(HWND dialog) {
  POINT p;
  GetCursorPos(&p);
  RECT r;
  HWND bar = GetDlgItem(dialog, IDC_LOPT_BAR);
  if (!bar || !GetWindowRect(bar, &r) || !PtInRect(&r, p)) return false;
  DragBar(dialog);
  return true;
}

INT_PTR CALLBACK LayerOptDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dialog);
      return TRUE;
    case WM_COMMAND:
      if (!g_updating) OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the system command itself, so they are masked off before
      // the comparison.
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      EndDialog(dialog, 0);
      return TRUE;
    case WM_VSCROLL:
      OnSpin(dialog, reinterpret_cast<HWND>(lParam), wParam);
      return TRUE;
    case WM_TIMER:
      // Disarming first makes the timer fire once per pause in the input.
      NumFieldDisarm(dialog, &g_timerId);
      RepaintCanvas();
      Reformat(dialog);
      return TRUE;
    case WM_LBUTTONDOWN:
      return OnBar(dialog);
    case WM_PAINT:
      PaintOverChildren(dialog);
      PaintBar(dialog);
      DrawDialogFrame(dialog);
      return TRUE;
    case WM_DESTROY:
      NumFieldDisarm(dialog, &g_timerId);
      Reformat(dialog);
      EnablePanels(1);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

// The session must begin before the dialog runs, since OnInit reads the record. The first repaint
// shows the canvas with the dim option on; the last comes after LayerOptEnd, so it shows the kept
// or restored state.
int ShowLayerOptDlg(HWND owner, CanvData* canvas, int planeIndex) {
  if (!LayerOptBegin(&g_session, canvas, planeIndex, &g_EnvData.dimOutsideLayer)) return 0;
  g_timerId = -1;
  RepaintCanvas();
  const bool ok = DlgRun(IDD_LAYER_OPT, owner, LayerOptDlgProc) == 1;
  LayerOptEnd(&g_session, ok, &g_EnvData.dimOutsideLayer);
  RepaintCanvas();
  return ok ? 1 : 0;
}
