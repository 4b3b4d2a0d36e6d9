// The value dialogs that no command opens: pen scale, line mode, layer
// merge, layer add, selection history, number input and the colour of
// transparent areas.
#include <algorithm>
#include <cstring>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/dialogs/dlg_run.h"
#include "frame/dialogs/spare_dlgs.h"
#include "res/ids.h"

namespace {

// A dialog of number fields whose OK ends it with 1: the fields come with
// the call. Buttons outside the fields go to extra, which may end it.
struct FieldsRun {
  const DlgIntField* fields;
  int count;
  // Optional. Called with id 0 once at opening, then with the id of each command the fields did
  // not take; returning true ends the handling of that command.
  bool (*extra)(HWND dialog, FieldsRun* run, int id);
  void* data;
};

INT_PTR CALLBACK FieldsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  FieldsRun* run = DlgRunData<FieldsRun>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    CenterWindow(dialog);
    DlgIntFieldsShow(dialog, run->fields, run->count);
    // Comes after the fields are shown, so an extra function that changes a value here has to show
    // the fields again. The return value has no meaning in this call.
    if (run->extra) run->extra(dialog, run, 0);
    return TRUE;
  }
  if (!run) return FALSE;
  if (DlgCommonMessage(dialog, message, wParam, 0)) return TRUE;
  switch (message) {
    case WM_VSCROLL:
      // For a scroll message lParam is the handle of the control that was moved, which tells the
      // helper whose field to step.
      DlgIntFieldsSpin(dialog, run->fields, run->count, reinterpret_cast<HWND>(lParam), wParam);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Order matters: fields first, then the extra buttons, then OK. An extra function that
      // returned true for IDOK would keep the dialog from ending here.
      if (DlgIntFieldsChange(dialog, run->fields, run->count, id, HIWORD(wParam))) return TRUE;
      if (run->extra && run->extra(dialog, run, id)) return TRUE;
      if (id == IDOK) EndDialog(dialog, 1);
      return TRUE;
    }
  }
  return FALSE;
}

int RunFields(const char* name, HWND owner, const DlgIntField* fields, int count,
              bool (*extra)(HWND, FieldsRun*, int) = nullptr, void* data = nullptr) {
  // The struct only points at the caller's fields and data. They may be locals, as DlgRun returns
  // only after the dialog has ended.
  FieldsRun run = {fields, count, extra, data};
  return DlgRun(name, owner, FieldsProc, reinterpret_cast<LPARAM>(&run)) == 1 ? 1 : 0;
}

// ---- Layer add ----------------------------------------------------------------

int g_layerAddFree = 0;  // persists for the run

struct LayerAddData {
  int canvasWidth, canvasHeight;
  // The caller's own variables, the same ones the number fields edit.
  int* width;
  int* height;
};

void EnableFreeSize(HWND dialog) {
  DlgEnable(dialog, {IDC_LADD_WIDTH, IDC_LADD_WIDTH_SPIN, IDC_LADD_HEIGHT, IDC_LADD_HEIGHT_SPIN}, g_layerAddFree != 0);
}

bool LayerAddButtons(HWND dialog, FieldsRun* run, int id) {
  LayerAddData* d = static_cast<LayerAddData*>(run->data);
  // The opening call. In free mode the caller's size, already clamped to the canvas, stays in the
  // fields; only full mode replaces it.
  if (id == 0) {
    DlgCheckRadio(dialog, IDC_LADD_FULL, IDC_LADD_FREE, g_layerAddFree);
    if (!g_layerAddFree) {
      // The full size is the canvas's, whatever the caller passed.
      *d->width = d->canvasWidth;
      *d->height = d->canvasHeight;
      DlgIntFieldsShow(dialog, run->fields, run->count);
    }
    EnableFreeSize(dialog);
    return true;
  }
  if (id != IDC_LADD_FULL && id != IDC_LADD_FREE) return false;
  // Stored at the click, so it also survives a Cancel. Both buttons put the canvas size back: on a
  // 640 x 480 canvas the free size starts from 640 x 480, and a size typed earlier is dropped.
  g_layerAddFree = id - IDC_LADD_FULL;
  *d->width = d->canvasWidth;
  *d->height = d->canvasHeight;
  DlgIntFieldsShow(dialog, run->fields, run->count);
  EnableFreeSize(dialog);
  return true;
}

// ---- Pen scale ------------------------------------------------------------------

bool PenScaleButtons(HWND dialog, FieldsRun* run, int id) {
  // Also turns away the opening call with id 0, so the scale passed in is what appears first.
  if (id != IDC_PENSCALE_RESET) return false;
  *run->fields[0].value = 100;
  DlgIntFieldsShow(dialog, run->fields, run->count);
  return true;
}

// ---- Layer merge ------------------------------------------------------------------

int g_mergeTarget = 0;  // both persist for the run
int g_mergeAlpha = 0;

INT_PTR CALLBACK LayerMergeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // Cancel needs -1 here, because 0 is a valid merge target.
  if (DlgCommonMessage(dialog, message, wParam, -1)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      DlgCheckRadio(dialog, IDC_MERGE_TARGET, IDC_MERGE_TARGET + 2, g_mergeTarget);
      DlgCheckRadio(dialog, IDC_MERGE_ALPHA, IDC_MERGE_ALPHA + 2, g_mergeAlpha);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      // Each group takes three consecutive ids, and the offset from the first is the stored value.
      // Clicks go straight to the globals, so a cancelled dialog still reopens with them.
      if (id >= IDC_MERGE_TARGET && id <= IDC_MERGE_TARGET + 2) g_mergeTarget = id - IDC_MERGE_TARGET;
      else if (id >= IDC_MERGE_ALPHA && id <= IDC_MERGE_ALPHA + 2) g_mergeAlpha = id - IDC_MERGE_ALPHA;
      else if (id == IDOK) EndDialog(dialog, g_mergeTarget);
      return TRUE;
    }
  }
  return FALSE;
}

// ---- Transparent-area colour --------------------------------------------------------

const COLORREF kBgColours[] = {RGB(255, 255, 255), RGB(0, 0, 0),     RGB(255, 0, 0),     RGB(255, 255, 0),
                               RGB(0, 0, 255),     RGB(128, 128, 128), RGB(0, 255, 0), RGB(0, 255, 255)};

void DrawColourButton(const DRAWITEMSTRUCT* item) {
  const RECT& r = item->rcItem;
  GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0));
  // The face is 3 pixels smaller than the button, which leaves a black edge at the right and
  // bottom. For a button from 0 to 40 it spans 0 to 37, and 2 to 39 while pressed.
  const int o = (item->itemState & ODS_SELECTED) ? 2 : 0;
  // The colour is picked by the button's distance from the first id, so the ids have to be
  // consecutive and in the order of kBgColours. The caller checks the range first.
  GdiRaisedBox(item->hDC, r.left + o, r.top + o, r.right - 3 + o, r.bottom - 3 + o,
               kBgColours[item->CtlID - IDC_BGCOLOR_FIRST]);
}

INT_PTR CALLBACK BgColorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (DlgCommonMessage(dialog, message, wParam, 0)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      return TRUE;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Keeps the index into the colour table in range; other owner-drawn controls get the default
      // handling.
      if (item->CtlID < IDC_BGCOLOR_FIRST || item->CtlID > IDC_BGCOLOR_LAST) return FALSE;
      DrawColourButton(item);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id < IDC_BGCOLOR_FIRST || id > IDC_BGCOLOR_LAST) return TRUE;
      const COLORREF c = kBgColours[id - IDC_BGCOLOR_FIRST];
      // Stored as separate red, green and blue values: the fourth button, yellow, gives 255, 255,
      // 0.
      g_EnvData.colorDlgRgb[0] = GetRValue(c);
      g_EnvData.colorDlgRgb[1] = GetGValue(c);
      g_EnvData.colorDlgRgb[2] = GetBValue(c);
      EndDialog(dialog, 1);
      return TRUE;
    }
  }
  return FALSE;
}

int g_lineMode = 0;  // persists for the run

}  // namespace

int ShowPenScaleDlg(HWND owner, int* percent) {
  // A scale out of range is pulled in for the display only: 800 starts as 500. The caller's value
  // changes only after OK.
  int value = std::clamp(*percent, 1, 500);
  const DlgIntField field[] = {{IDC_INPUT_EDIT, IDC_INPUT_SPIN, &value, 1, 500}};
  if (!RunFields(IDD_PEN_SCALE, owner, field, 1, PenScaleButtons)) return 0;
  *percent = value;
  return 1;
}

int ShowLineModeDlg(HWND owner) {
  // Passes -1 as the Cancel result, since 0 already means continuous lines.
  return DlgRunChoice(IDD_LINE_MODE, owner, IDC_LINE_MODE_FIRST, IDC_LINE_MODE_FIRST + 1, &g_lineMode, -1);
}

int ShowLayerMergeDlg(HWND owner, int* alphaHandling) {
  const INT_PTR result = DlgRun(IDD_LAYER_MERGE, owner, LayerMergeProc);
  // Written without looking at the result, so after Cancel the caller gets the handling last
  // clicked. A null pointer skips it.
  if (alphaHandling) *alphaHandling = g_mergeAlpha;
  // Only 0 to 2 are targets; any other result is reported as -1.
  return result >= 0 && result <= 2 ? static_cast<int>(result) : -1;
}

int ShowLayerAddDlg(HWND owner, CanvData* canvas, int* width, int* height) {
  if (!canvas) return 0;
  // Raising the canvas size to at least 1 keeps the upper limit from falling below the lower one,
  // which std::clamp requires.
  LayerAddData data = {std::max(canvas->width, 1), std::max(canvas->height, 1), width, height};
  *width = std::clamp(*width, 1, data.canvasWidth);
  *height = std::clamp(*height, 1, data.canvasHeight);
  // The fields edit the caller's variables directly, so typed sizes reach the caller even when the
  // dialog is cancelled.
  const DlgIntField fields[] = {{IDC_LADD_WIDTH, IDC_LADD_WIDTH_SPIN, width, 1, data.canvasWidth},
                                {IDC_LADD_HEIGHT, IDC_LADD_HEIGHT_SPIN, height, 1, data.canvasHeight}};
  return RunFields(IDD_LAYER_ADD, owner, fields, 2, LayerAddButtons, &data);
}

int ShowSelHistoryDlg(HWND owner) {
  static EnvData saved;
  // Taken before the clamp below, so Cancel undoes that as well: a limit of 2 becomes 5 while the
  // dialog is open and 2 again after Cancel.
  saved = g_EnvData;
  g_EnvData.selHistLimit = std::clamp(g_EnvData.selHistLimit, 5, 1000);
  const DlgIntField field[] = {{IDC_INPUT_EDIT, IDC_INPUT_SPIN, &g_EnvData.selHistLimit, 5, 1000}};
  if (RunFields(IDD_SEL_HISTORY, owner, field, 1)) return 1;
  g_EnvData = saved;
  return 0;
}

int ShowNumberDlg(HWND owner, int* value, int min, int max) {
  // An empty range is refused before std::clamp, whose result is undefined when max is below min.
  if (max < min) return 0;
  // With a range of 1 to 10 a value of 12 starts as 10; the caller keeps 12 unless OK is pressed.
  int v = std::clamp(*value, min, max);
  const DlgIntField field[] = {{IDC_INPUT_EDIT, IDC_INPUT_SPIN, &v, min, max}};
  if (!RunFields(IDD_NUMBER_INPUT, owner, field, 1)) return 0;
  *value = v;
  return 1;
}

int ShowBgColorDlg(HWND owner) { return DlgRun(IDD_BG_COLOR, owner, BgColorProc) == 1 ? 1 : 0; }
