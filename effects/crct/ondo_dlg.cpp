// The colour-temperature dialog: one signed slider that bends red and blue
// in opposite directions, an overview whose region the panel shows corrected
// at 1:1, a worker for the region and Apply through the plane's masks.
#include <windows.h>

#include "core/dib/dib.h"
#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "effects/crct/crct.h"
#include "effects/crct/preview_dlg.h"
#include "effects/crct/slider_row.h"
#include "effects/filter/work_mix.h"
#include "frame/controls/dlg_util.h"
#include "res/ids.h"

namespace {

PreviewDlgState g_ondo;
int32_t g_value;  // -20..+20, 0 at every opening

INT_PTR CALLBACK OndoBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
DWORD WINAPI OndoPreviewThread(LPVOID parameter);

const PreviewKind kOndoKind = {IDD_ONDO, IDD_CRCT_PANEL, "OndoViewClass", 1000, OndoBaseDlgProc, &g_ondo, 1, 1, 1};
const SliderRow kRow = {0, &g_value, 0, IDS_ONDO_LABEL};

// The correction of the current plane: a work copy turned by the value and
// mixed into the plane through the masks. At 0 the plane stays as it is:
// the tables of 0 may lower single levels by one.
int OndoApply(PreviewDlgState* s) {
  CanvData* canvas = s->canvas;
  if (g_value != 0) {
    c_Vms* work = WorkCopyOfPlane(canvas);
    if (work) {
      g_Dib.ColorTemp(work, g_value);
      WorkMixIntoPlane(canvas, work, 255);
      g_Vms.VmsFree(&work);
    }
  }
  if (canvas->hDisplay) RefreshWindow(canvas->hDisplay);
  return 1;
}

// The worker's correction of its copy of the region, with the value it was
// handed; its progress is posted to the main frame.
void OndoPreview(PreviewJob* job, c_Vms* target) {
  if (!g_Vms.VmsCopy(target, job->source)) return;
  if (job->values[0] != 0) g_Dib.ColorTemp(target, job->values[0], StatusPostToFrame);
}

void OndoPrepare(PreviewJob* job) {
  job->values[0] = g_value;
  job->render = OndoPreview;
}

void InitPanel(HWND panel) {
  g_ondo.panel = panel;
  g_value = 0;
  SliderRowCreate(panel, kRow);
  PreviewRegionControl(&g_ondo, panel, IDC_ONDO_REGION);
  PreviewMakeBrushButton(panel);
  EnableWindow(GetDlgItem(panel, IDC_CRCT_REVERT), g_ondo.applyCount > 0);
}

void Layout(HWND panel, int w, int h) {
  const int x0 = w / 20, hp = 2 * h / 3 - 52;
  MoveWindow(GetDlgItem(panel, IDC_ONDO_REGION), x0, 16, w - 2 * x0, hp, FALSE);
  SliderRowPlace(panel, kRow, w, hp + 56);
  PreviewPlaceButtons(panel, x0 - 4, 1);
  RepaintAfterLayout(panel);
}

void Command(HWND panel, int id) {
  if (SliderRowArrow(panel, kRow, id)) return PreviewChanged(&g_ondo);
  if (id == IDC_CRCT_BRUSH) {
    PreviewBrushHandOffFreeingCanvas(&g_ondo, OndoApply, 0);
    return;
  }
  PreviewCommonCommand(&g_ondo, id, OndoApply, 0, 1);
}

INT_PTR CALLBACK OndoBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitPanel(panel); return TRUE;
    case WM_SIZE: Layout(panel, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_PAINT: {
      PreviewPaintPanel(panel);
      SliderRowPaint(panel, kRow, 1);
      PreviewRegionShow(&g_ondo);
      return TRUE;
    }
    case WM_DRAWITEM: return SliderRowDrawItem(kRow, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND: Command(panel, LOWORD(wParam)); return TRUE;
    case WM_TIMER: PreviewTick(&g_ondo, OndoPrepare, OndoPreviewThread); return TRUE;
    case kMsgPreviewDone: PreviewWaitWorker(&g_ondo); return TRUE;
    case WM_LBUTTONDOWN:
      if (SliderRowDrag(panel, kRow)) PreviewChanged(&g_ondo);
      return TRUE;
    case WM_DESTROY:
      PreviewSetTimer(&g_ondo, 0);
      PreviewWaitWorker(&g_ondo);
      PreviewFree(&g_ondo.images);
      return FALSE;
    default: return FALSE;
  }
}

DWORD WINAPI OndoPreviewThread(LPVOID parameter) { return PreviewWorkerRun(static_cast<PreviewJob*>(parameter)); }

}  // namespace

int OndoOpen(HWND canvasWindow, CanvData* canvas) { return PreviewOpen(canvasWindow, canvas, kOndoKind); }

LRESULT CALLBACK OndoViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PreviewOverviewProc(&g_ondo, window, message, wParam, lParam);
}
