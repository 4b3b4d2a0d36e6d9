// The trimming dialog: a modeless panel over the active canvas whose
// rectangle follows the rectangle tool's rubber band or the typed corners,
// is committed as a box selection 500 ms after the last change and is
// handed to the frame's crop by the Trim button. It changes no pixels.
#include <windows.h>

#include "core/dib/dib.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "effects/crct/preview_dlg.h"
#include "effects/geometry/geometry.h"
#include "effects/geometry/trim_model.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/text_draw.h"
#include "res/ids.h"

namespace {

// Keeps one rectangle in g_trim and moves it between the panel's edits, the rectangle tool and the
// canvas selection. TrimDlgProc resets the state, then builds the view and the panel, whose
// InitPanel fills the edits. A typed value, a spin step or a tool point changes g_trim.rect and
// arms the timer; Tick then writes the rectangle back to the edits, commits it through TrimCommit
// and repaints the view. While updating is set, Command drops the edits' notices, which keeps the
// panel's own writes from looping back.
constexpr UINT kCommitDelayMs = 500;
constexpr COLORREF kPanelFace = RGB(185, 208, 222);
constexpr UINT kMsgStartPoint = WM_USER + 5;
constexpr UINT kMsgEndPoint = WM_USER + 6;
// Indexed by TrimCorner, so the order must match that enum: CornerOfEdit returns the index as the
// corner.
constexpr int kEditIds[kTrimCorners] = {IDC_TRIM_START_X, IDC_TRIM_START_Y, IDC_TRIM_END_X, IDC_TRIM_END_Y};

struct TrimDlg {
  CanvData* canvas;  // the active canvas when the dialog opened
  // The corners that Tick commits and the view composites.
  TrimRect rect;
  int updating;  // the panel writes its own edits: their changes are not news
  // -1 when no timer waits; Command tests this to see whether a change is still uncommitted.
  int timerId;
  HWND outer, view, panel;
};

TrimDlg g_trim = {nullptr, {}, 0, -1, nullptr, nullptr, nullptr};

int CornerOfEdit(int id) {
  for (int k = 0; k < kTrimCorners; ++k)
    if (kEditIds[k] == id) return k;
  return -1;
}

void ArmTimer() { TimerArm(g_trim.panel, &g_trim.timerId, kCommitDelayMs); }

// The range comes from the rectangle as it is now, so a corner limits its opposite: with startX at
// 20 on a canvas 100 wide, endX is read within 21..99. Mind that max goes before min in these
// calls; swapped arguments would still compile.
void ReadCorner(int corner) {
  if (!g_trim.canvas) return;
  int max, min;
  TrimRange(g_trim.rect, corner, g_trim.canvas->width, g_trim.canvas->height, &max, &min);
  EditGetInt(g_trim.panel, kEditIds[corner], TrimValue(&g_trim.rect, corner), max, min);
}

void ShowCorner(int corner, int value) {
  SetWindowInt(GetDlgItem(g_trim.panel, kEditIds[corner]), value);
}

// updating is a flag, not a count: it is 0 on return even if the caller had set it.
void SyncEdits() {
  g_trim.updating = 1;
  for (int k = 0; k < kTrimCorners; ++k) NumFieldRefreshInt(g_trim.panel, kEditIds[k], *TrimValue(&g_trim.rect, k));
  g_trim.updating = 0;
}

void InitPanel(HWND panel) {
  // Stored before the loop, since ShowCorner, ReadCorner and ArmTimer reach the controls through
  // g_trim.panel.
  g_trim.panel = panel;
  g_trim.updating = 0;
  if (!g_trim.canvas) return;
  // rect still spans the whole canvas here, so the start corners are read against the far edges
  // and the end corners against the start just read. A shape from 20 to 60 on a canvas 100 wide
  // has startX checked in 0..98, then endX in 21..99.
  TrimRect shown = TrimInitial(g_trim.canvas);
  // Each edit's change is read as a typed one: clamped, and the timer armed.
  for (int k = 0; k < kTrimCorners; ++k) {
    ShowCorner(k, *TrimValue(&shown, k));
    ReadCorner(k);
  }
  ArmTimer();
}

// A spin bar has the id of its edit plus 1, which Spin relies on, and touches the edit's right
// side: 112 + 64 = 176 for the start x. The controls move without repainting, and the panel is
// repainted once at the end.
void Layout(HWND panel) {
  struct Place {
    int id, x, y, w, h;
  } const places[] = {
      {IDC_TRIM_START_LABEL, 4, 4, 64, 24},    {IDC_TRIM_END_LABEL, 4, 48, 64, 24},
      {IDC_TRIM_START_X_LABEL, 100, 8, 12, 24}, {IDC_TRIM_START_Y_LABEL, 208, 8, 12, 24},
      {IDC_TRIM_END_X_LABEL, 100, 52, 12, 24},  {IDC_TRIM_END_Y_LABEL, 208, 52, 12, 24},
      {IDC_TRIM_START_X, 112, 8, 64, 22},       {IDC_TRIM_START_Y, 220, 8, 64, 22},
      {IDC_TRIM_END_X, 112, 52, 64, 22},        {IDC_TRIM_END_Y, 220, 52, 64, 22},
      {IDC_TRIM_START_X + 1, 176, 8, 10, 22},   {IDC_TRIM_START_Y + 1, 284, 8, 10, 22},
      {IDC_TRIM_END_X + 1, 176, 52, 10, 22},    {IDC_TRIM_END_Y + 1, 284, 52, 10, 22},
      {IDOK, 81, 96, 102, 22},                  {IDCANCEL, 185, 96, 102, 22},
  };
  for (const Place& p : places) MoveWindow(GetDlgItem(panel, p.id), p.x, p.y, p.w, p.h, FALSE);
  RepaintAfterLayout(panel);
}

void DrawLabel(const DRAWITEMSTRUCT* item) {
  const RECT& rc = item->rcItem;
  GdiFillRect(item->hDC, rc.left, rc.top, rc.right, rc.bottom, RGB(0, 0, 0));
  GdiFillRect(item->hDC, rc.left, rc.top, rc.right, rc.bottom, kPanelFace);
  // Room for 31 characters and the terminator; GetWindowTextA cuts a longer label.
  char text[32];
  GetWindowTextA(item->hwndItem, text, sizeof(text));
  DrawTextAt(item->hDC, rc.left + 2, rc.top + 2, 12, text, RGB(0, 0, 0), nullptr, nullptr);
}

// The rectangle tool's start or end point, shown as its working shape holds it.
void TakePoint(int end, LPARAM lParam) {
  int x, y;
  TrimPointOf(static_cast<uint32_t>(lParam), &x, &y);
  const int cx = end ? kTrimEndX : kTrimStartX, cy = end ? kTrimEndY : kTrimStartY;
  *TrimValue(&g_trim.rect, cx) = x;
  *TrimValue(&g_trim.rect, cy) = y;
  // With updating set, a change notice from the edits is ignored; otherwise ReadCorner would
  // replace the point just stored with the edit's text.
  g_trim.updating = 1;
  if (g_trim.canvas) {
    const SelShape& s = g_trim.canvas->selShapes[kSelWorking];
    ShowCorner(cx, end ? s.right : s.left);
    ShowCorner(cy, end ? s.bottom : s.top);
  }
  ArmTimer();
  g_trim.updating = 0;
}

// Disarming first turns the repeating timer into a single shot. The edits are rewritten before the
// commit, so they show the values that become the selection.
void Tick() {
  NumFieldDisarm(g_trim.panel, &g_trim.timerId);
  SyncEdits();
  if (!g_trim.canvas) return;
  TrimCommit(g_trim.canvas, g_trim.rect, 1);
  if (g_trim.view) InvalidateRect(g_trim.view, nullptr, TRUE);
}

void Command(int id, int code) {
  if (g_trim.updating) return;
  const int corner = CornerOfEdit(id);
  if (corner >= 0) {
    if (code == EN_CHANGE) {
      ReadCorner(corner);
      ArmTimer();
    }
    return;
  }
  switch (id) {
    case IDOK:
      // A change still waiting for its commit is committed first: the crop
      // takes the box the edits show, not the one before the last edit.
      if (g_trim.timerId != -1) Tick();
      // The canvas answers with the frame's crop of the committed box.
      EndDialog(g_trim.outer, 1);
      // Posted, not sent, so the frame handles the command only after this handler has returned.
      if (g_hFrameWnd) PostMessageA(g_hFrameWnd, WM_COMMAND, CMD_IMAGE_TRIM, 0);
      return;
    case IDCANCEL:
      // The layer tool takes over; the switch destroys this dialog.
      EndDialog(g_trim.outer, 0);
      if (g_hFrameWnd) PostMessageA(g_hFrameWnd, WM_COMMAND, CMD_TOOL_LAYER, 0);
      return;
    default: return;
  }
}

void Spin(HWND bar, WPARAM code) {
  // Takes back the 1 that separates a bar's id from its edit's: bar IDC_TRIM_END_X + 1 leads to
  // corner 2.
  const int corner = CornerOfEdit(GetDlgCtrlID(bar) - 1);
  if (corner < 0 || !g_trim.canvas) return;
  int max, min;
  TrimRange(g_trim.rect, corner, g_trim.canvas->width, g_trim.canvas->height, &max, &min);
  g_trim.updating = 1;
  EditSpinInt(g_trim.panel, kEditIds[corner], TrimValue(&g_trim.rect, corner), max, min, code);
  g_trim.updating = 0;
  ArmTimer();
}

INT_PTR CALLBACK TrimBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitPanel(panel); return TRUE;
    case WM_SIZE: Layout(panel); return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(panel, &ps);
      RECT r;
      GetClientRect(panel, &r);
      PreviewPaintPanel(panel, dc, {40, static_cast<int>(r.bottom) - 40});
      EndPaint(panel, &ps);
      return TRUE;
    }
    case WM_DRAWITEM: DrawLabel(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case kMsgStartPoint:
    case kMsgEndPoint: TakePoint(message == kMsgEndPoint, lParam); return TRUE;
    case WM_VSCROLL: Spin(reinterpret_cast<HWND>(lParam), wParam); return TRUE;
    case WM_COMMAND: Command(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_TIMER: Tick(); return TRUE;
    case WM_DESTROY:
      // A parent window gets WM_DESTROY before its children, so g_trim.panel may already be null;
      // the timer is disarmed through the panel argument instead.
      NumFieldDisarm(panel, &g_trim.timerId);
      SyncEdits();
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

INT_PTR CALLBACK TrimDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      g_trim = TrimDlg{};
      // TrimDlg{} leaves 0 here, which Command would take for a waiting timer.
      g_trim.timerId = -1;
      g_trim.outer = dialog;
      g_trim.canvas = CanvGetActive();
      if (g_trim.canvas) g_trim.rect = TrimWhole(g_trim.canvas);
      // The canvas and the rectangle must be set before the frame is built, because InitPanel
      // reads both while the panel is being created.
      const PreviewFrameLayout layout = {320, 320, "TrimViewClass", IDC_TRIM_VIEW, {8, 8, 304, 164},
                                         IDD_TRIM_BASE, TrimBaseDlgProc, {8, 188, 304, 124}};
      PreviewBuildFrame(dialog, layout, &g_trim.view, &g_trim.panel);
      if (g_trim.view) InvalidateRect(g_trim.view, nullptr, TRUE);
      return TRUE;
    }
    case WM_COMMAND:
      // Ends the dialog with 1 or 0 and nothing more; the crop and layer commands are posted by
      // the panel's Command.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
      return TRUE;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wParam itself, so they are masked off before the
      // comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case kMsgStartPoint:
    case kMsgEndPoint:
      // The tool's points arrive at the outer dialog and are passed on unchanged to the panel,
      // which holds the edits.
      if (g_trim.panel) SendMessageA(g_trim.panel, message, wParam, lParam);
      return TRUE;
    case WM_DESTROY:
      EnablePanels(1);
      // With the canvas null, a late paint of the view draws plain white and a late Tick commits
      // nothing.
      g_trim.canvas = nullptr;
      g_trim.outer = g_trim.view = g_trim.panel = nullptr;
      return FALSE;
    default: return FALSE;
  }
}

LRESULT CALLBACK TrimViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT rc;
      GetClientRect(window, &rc);
      GdiFillRect(dc, 0, 0, rc.right, rc.bottom, RGB(255, 255, 255));
      if (g_trim.canvas) {
        // A new composite is made for each paint and freed below, so the view follows the layers
        // without a cached image. If none can be made, the white fill stays.
        c_Vms* image = TrimViewImage(g_trim.canvas, g_trim.rect, rc.right, rc.bottom);
        if (image) g_Dib.DrawFit(dc, image, 0, 0, rc.right - 1, rc.bottom - 1, 1, 1);
        g_Vms.VmsFree(&image);
      }
      EndPaint(window, &ps);
      return 0;
    }
    case WM_SIZE:
    case WM_LBUTTONDOWN: return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}
