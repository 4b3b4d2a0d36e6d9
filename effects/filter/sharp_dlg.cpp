// The focus dialog: two signed sliders, focus and grain, over the overview
// preview; a worker computes the region, Apply runs both steps on the plane
// restored from the copy taken at opening.
#include <windows.h>

#include "core/model/canv_data.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "effects/crct/preview_dlg.h"
#include "effects/crct/slider_row.h"
#include "effects/filter/filter.h"
#include "effects/filter/sharp_model.h"
#include "frame/controls/dlg_util.h"
#include "res/ids.h"

namespace {

// The dialog's single state, shared by the panel, the overview window and the tick.
PreviewDlgState g_sharp;
// Signed, with 0 as the neutral start. They belong to the user-interface thread; the worker gets
// copies through the job.
int32_t g_focus, g_grain;
// Each row holds the address of its value, so dragging a slider changes g_focus or g_grain
// directly. The first number is the row's index k, which Layout uses for its position.
const SliderRow kRows[] = {{0, &g_focus, 0, IDS_SHARP_FOCUS}, {1, &g_grain, 0, IDS_SHARP_GRAIN}};

INT_PTR CALLBACK SharpBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

const PreviewKind kSharpKind = {IDD_SHARP, IDD_CRCT_PANEL, "SharpViewClass", 1000, SharpBaseDlgProc, &g_sharp, 1, 0, 1};

// The order matters: grain works on the plane that focus has already changed.
int SharpCorrect(PreviewDlgState* s) {
  SharpApplyFocus(s->canvas, g_focus);
  SharpApplyGrain(s->canvas, g_grain);
  return 1;
}

// The worker posts its progress to the main frame: it never waits for a
// window.
DWORD WINAPI SharpPreviewThread(LPVOID parameter) {
  // Reads the values from the job and not from the globals, so the sliders may move while it
  // computes.
  auto* job = static_cast<PreviewJob*>(parameter);
  job->result = SharpPreview(job->source, job->alpha, job->values[0], job->values[1], StatusPostToFrame);
  // Posted last, when the result is already stored, because the panel answers it by collecting the
  // worker.
  PostMessageA(job->panel, kMsgPreviewDone, 0, 0);
  return 0;
}

// Handed to PreviewTick together with the thread function, to fix the slider values for one job.
void SharpPrepare(PreviewJob* job) {
  job->values[0] = g_focus;
  job->values[1] = g_grain;
}

void InitPanel(HWND panel) {
  g_sharp.panel = panel;
  g_sharp.applyCount = 0;
  for (const SliderRow& row : kRows) SliderRowCreate(panel, row);
  PreviewRegionControl(&g_sharp, panel, IDC_SHARP_REGION);
  PreviewMakeBrushButton(panel);
  EnableWindow(GetDlgItem(panel, IDC_CRCT_REVERT), g_sharp.applyCount > 0);
}

void Layout(HWND panel, int w, int h) {
  const int x0 = w / 20, hp = 2 * h / 3 - 52;
  MoveWindow(GetDlgItem(panel, IDC_SHARP_REGION), x0, 16, w - 2 * x0, hp, FALSE);
  // Rows are 40 pixels apart. In a panel 300 high hp is 148, so focus is placed at 184 and grain
  // at 224.
  for (const SliderRow& row : kRows) SliderRowPlace(panel, row, w, hp + 36 + 40 * row.k);
  PreviewPlaceButtons(panel, x0 - 4, 0);
  RepaintAfterLayout(panel);
}

void Command(HWND panel, int id) {
  // At most one row answers to an id; when one does, the common commands are skipped.
  for (const SliderRow& row : kRows)
    if (SliderRowArrow(panel, row, id)) return PreviewChanged(&g_sharp);
  PreviewCommonCommand(&g_sharp, id, SharpCorrect, 0, 1);
}

INT_PTR CALLBACK SharpBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitPanel(panel); return TRUE;
    case WM_SIZE: Layout(panel, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_PAINT: {
      PreviewPaintPanel(panel);
      for (const SliderRow& row : kRows) SliderRowPaint(panel, row);
      PreviewRegionShow(&g_sharp);
      return TRUE;
    }
    case WM_DRAWITEM:
      // Both rows are offered the item, and the first that draws it ends the search; FALSE leaves
      // an unknown item to the dialog manager.
      for (const SliderRow& row : kRows)
        if (SliderRowDrawItem(row, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
      return FALSE;
    case WM_COMMAND: Command(panel, LOWORD(wParam)); return TRUE;
    case WM_TIMER: PreviewTick(&g_sharp, SharpPrepare, SharpPreviewThread); return TRUE;
    // The worker posts this as its last act, so the wait here is short.
    case kMsgPreviewDone: PreviewWaitWorker(&g_sharp); return TRUE;
    case WM_LBUTTONDOWN:
      for (const SliderRow& row : kRows)
        if (SliderRowDrag(panel, row)) {
          PreviewChanged(&g_sharp);
          // One press drags one slider, so the second row is not tried after the first has taken
          // it.
          break;
        }
      return TRUE;
    case WM_DESTROY:
      // The order is needed: with the timer off no new worker starts, the running one is waited
      // for, and only then are the images freed that it may still be reading.
      PreviewSetTimer(&g_sharp, 0);
      PreviewWaitWorker(&g_sharp);
      PreviewFree(&g_sharp.images);
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

int SharpOpen(HWND canvasWindow, CanvData* canvas) {
  // Reset before the panel exists, so that its rows are created with both sliders at 0.
  g_focus = g_grain = 0;
  return PreviewOpen(canvasWindow, canvas, kSharpKind);
}

LRESULT CALLBACK SharpViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PreviewOverviewProc(&g_sharp, window, message, wParam, lParam);
}
