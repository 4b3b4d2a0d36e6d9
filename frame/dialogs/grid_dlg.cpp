// The grid dialog: the steps, snap, invert option and colour of a canvas's
// grid.
#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/strings.h"
#include "frame/dialogs/color_dlg.h"
#include "frame/dialogs/dlg_run.h"
#include "frame/dialogs/small_dlgs.h"
#include "res/ids.h"

namespace {

// Both steps share these bounds, so a step of 0 is outside the range given to the field helpers.
constexpr int kGridStepMin = 2;
constexpr int kGridStepMax = 128;

// The working values of the one open grid dialog.
int g_grid[8];

// Ties each edit and its spin to the g_grid entry it changes. The shared field helpers get this
// table for showing, spinning and typing alike, so a further step needs a row here and a higher
// kStepCount.
const DlgIntField kSteps[] = {
    {IDC_GRID_X, IDC_GRID_X_SPIN, &g_grid[kGridStepX], kGridStepMin, kGridStepMax},
    {IDC_GRID_Y, IDC_GRID_Y_SPIN, &g_grid[kGridStepY], kGridStepMin, kGridStepMax},
};
constexpr int kStepCount = 2;

// Flips the stored value first and then sets the check mark from it, so g_grid stays the one
// source of the state. A nonzero value such as 5 becomes 0, and the next click gives 1.
void Toggle(HWND dialog, int id, int index) {
  g_grid[index] = g_grid[index] ? 0 : 1;
  DlgSetCheck(dialog, id, g_grid[index] != 0);
}

INT_PTR CALLBACK GridProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DlgCommonMessage(dialog, message, wParam, 0)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      DlgIntFieldsShow(dialog, kSteps, kStepCount);
      DlgSetCheck(dialog, IDC_GRID_SNAP, g_grid[kGridSnap] != 0);
      DlgSetCheck(dialog, IDC_GRID_INVERT, g_grid[kGridOption] != 0);
      return TRUE;
    case WM_VSCROLL:
      DlgIntFieldsSpin(dialog, kSteps, kStepCount, reinterpret_cast<HWND>(lParam), wParam);
      return TRUE;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != IDC_GRID_SWATCH) return FALSE;
      const RECT& r = item->rcItem;
      GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom,
                  RGB(g_grid[kGridRed], g_grid[kGridGreen], g_grid[kGridBlue]));
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // The step edits are offered the notification first; the switch below sees just what they
      // did not take.
      if (DlgIntFieldsChange(dialog, kSteps, kStepCount, id, HIWORD(wParam))) return TRUE;
      switch (id) {
        case IDC_GRID_SNAP: Toggle(dialog, id, kGridSnap); break;
        case IDC_GRID_INVERT: Toggle(dialog, id, kGridOption); break;
        case IDC_GRID_COLOR:
          ShowColorDlg(dialog, &g_grid[kGridRed], &g_grid[kGridGreen], &g_grid[kGridBlue], LoadStr(IDS_GRID_COLOR));
          // The swatch is painted from g_grid in WM_DRAWITEM, so it has to be invalidated before a
          // newly chosen colour can show.
          InvalidateRect(GetDlgItem(dialog, IDC_GRID_SWATCH), nullptr, TRUE);
          break;
        case IDOK: EndDialog(dialog, 1); break;
        default: break;
      }
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

// The dialog edits a copy, so a result other than 1 leaves the caller's grid as it was. The array
// must hold at least eight values, since all eight are read; on OK the entries named in the list
// are written back.
int ShowGridDlg(HWND owner, int32_t* grid) {
  for (int i = 0; i < 8; ++i) g_grid[i] = grid[i];
  if (DlgRun(IDD_GRID, owner, GridProc) != 1) return 0;
  for (int i : {kGridStepX, kGridStepY, kGridSnap, kGridRed, kGridGreen, kGridBlue, kGridOption}) grid[i] = g_grid[i];
  return 1;
}
