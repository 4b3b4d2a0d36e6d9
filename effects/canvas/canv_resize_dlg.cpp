// The canvas-size dialog: four sides, each switched on, its amount in
// pixels and whether it grows or shrinks.
#include <windows.h>

#include <initializer_list>

#include "core/doc/new_canv_req.h"
#include "core/plat/modal_loop.h"
#include "effects/canvas/canvas.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/num_edit.h"
#include "res/ids.h"

namespace {

// Runs the canvas-size dialog and turns its settings into a new-canvas request. The controls edit
// g_CanvSides directly while the dialog is open, so Cancel skips the computation but keeps the
// changed settings for the next opening. CanvResizeOpen stores the canvas, blocks in the modal
// loop and calls CanvResizeCompute only after OK.
CanvData* g_canvas = nullptr;
// Set while a scroll-bar step writes into an edit, whose change notice is
// then not read back.
bool g_stepping = false;

// The amount and scroll-bar ids step by 1 per side but the radio ids by 10, so side 2 has its grow
// button at IDC_CANVSIZE_GROW + 20. The resource ids must keep this spacing.
void EnableSide(HWND dialog, int side) {
  const BOOL on = g_CanvSides[side].on ? TRUE : FALSE;
  for (int id : {IDC_CANVSIZE_AMOUNT + side, IDC_CANVSIZE_SPIN + side, IDC_CANVSIZE_GROW + 10 * side,
                 IDC_CANVSIZE_SHRINK + 10 * side})
    EnableWindow(GetDlgItem(dialog, id), on);
}

void Init(HWND dialog) {
  for (int side = 0; side < 4; ++side) {
    const CanvSideSetting& s = g_CanvSides[side];
    CheckDlgButton(dialog, IDC_CANVSIZE_ON + side, s.on ? BST_CHECKED : BST_UNCHECKED);
    // Writing the edit's text sends its change notice at once, back through OnCommand, so the flag
    // has to be up before the call and down after it.
    g_stepping = true;
    SetWindowInt(GetDlgItem(dialog, IDC_CANVSIZE_AMOUNT + side), s.amount);
    g_stepping = false;
    CheckRadioButton(dialog, IDC_CANVSIZE_GROW + 10 * side, IDC_CANVSIZE_SHRINK + 10 * side,
                     (s.direction ? IDC_CANVSIZE_SHRINK : IDC_CANVSIZE_GROW) + 10 * side);
  }
  CenterWindow(dialog);
  for (int side = 0; side < 4; ++side) EnableSide(dialog, side);
}

void OnCommand(HWND dialog, int id) {
  if (id == IDOK || id == IDCANCEL) {
    EndDialog(dialog, id == IDOK ? 1 : 0);
    return;
  }
  for (int side = 0; side < 4; ++side) {
    CanvSideSetting& s = g_CanvSides[side];
    if (id == IDC_CANVSIZE_ON + side) {
      // The setting is flipped, not read from the box, so it relies on Init having shown the same
      // state.
      s.on = !s.on;
      EnableSide(dialog, side);
    } else if (id == IDC_CANVSIZE_AMOUNT + side) {
      if (!g_stepping) EditGetInt(dialog, id, &s.amount, kCanvSideMax, kCanvSideMin);
    } else if (id == IDC_CANVSIZE_GROW + 10 * side) {
      s.direction = 0;
    } else if (id == IDC_CANVSIZE_SHRINK + 10 * side) {
      s.direction = 1;
    }
  }
}

void OnScroll(HWND dialog, HWND bar, WPARAM code) {
  // The side comes from the bar's id; a scroll message from another control falls outside 0..3 and
  // is ignored.
  const int side = GetDlgCtrlID(bar) - IDC_CANVSIZE_SPIN;
  if (side < 0 || side >= 4) return;
  g_stepping = true;
  EditSpinInt(dialog, IDC_CANVSIZE_AMOUNT + side, &g_CanvSides[side].amount, kCanvSideMax, kCanvSideMin, code);
  g_stepping = false;
}

}  // namespace

INT_PTR CALLBACK CanvResizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Init(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_VSCROLL:
      OnScroll(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

int CanvResizeOpen(CanvData* canvas) {
  g_canvas = canvas;
  EnablePanels(0);
  const INT_PTR result =
      ModalDialogBox(GetModuleHandleA(nullptr), IDD_CANVAS_SIZE, g_hFrameWnd, CanvResizeDlgProc, 0);
  // Runs before the result is tested, so the panels come back after Cancel too.
  EnablePanels(1);
  if (result != 1) return 0;
  return CanvResizeCompute(g_canvas, g_CanvSides, &g_NewCanvReq);
}
