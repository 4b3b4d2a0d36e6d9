// The rotated-copy dialog: a quarter turn, a half turn or a free angle,
// previewed on a small sample of the active canvas.
#include <algorithm>

#include "core/dib/dib_rec.h"
#include "core/model/canv_data.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/dialogs/canvas_sample.h"
#include "frame/dialogs/dlg_run.h"
#include "frame/dialogs/preview_draw.h"
#include "frame/dialogs/spare_dlgs.h"
#include "res/ids.h"

namespace {

constexpr UINT kPreviewDelayMs = 200;
constexpr UINT_PTR kPreviewTimer = 1;

// Both persist for the run.
int g_kind = 0;
int g_angle = 45;

// Lives on ShowRotateDlg's stack for one run. OnInit fills in the sample, which may be null, and
// ShowRotateDlg releases it once the dialog has ended.
struct RotateRun {
  DibRec* sample;
};

const DlgIntField kAngleField[] = {{IDC_ROTATE_ANGLE, IDC_ROTATE_ANGLE_SPIN, &g_angle, 0, 359}};

// Degrees for a radio index: 0 gives 90, 1 gives 270, 2 gives 180. Index 3 falls through to the
// free angle, 45 at first.
int KindAngle(int kind) {
  static const int kTurns[] = {90, 270, 180};
  return kind >= 0 && kind <= 2 ? kTurns[kind] : g_angle;
}

// Turns the untouched sample afresh on each call, so rounding from nearest-pixel rotation doesn't
// build up as the angle changes. Without a sample the background alone is drawn.
void ShowPreview(HWND dialog, const RotateRun* run) {
  HWND view = GetDlgItem(dialog, IDC_ROTATE_VIEW);
  DibRec* turned = run->sample ? g_DibRec.RotateNearest32(run->sample, KindAngle(g_kind)) : nullptr;
  PreviewDrawRec(view, turned, RGB(64, 64, 64));
  if (turned) DibRecRelease(&turned);
}

void OnInit(HWND dialog, RotateRun* run, CanvData* canvas) {
  CenterWindow(dialog);
  RECT r = {};
  GetClientRect(GetDlgItem(dialog, IDC_ROTATE_VIEW), &r);
  int w = 0, h = 0;
  // Two thirds of the view leaves room for the corners: in a 150 pixel view the sample is at most
  // 100 x 100, which spans about 141 when turned by 45 degrees and still fits unreduced.
  CanvSampleSize(canvas->width, canvas->height, r.right * 2 / 3, r.bottom * 2 / 3, &w, &h);
  run->sample = CanvSampleComposite(canvas, w, h);
  DlgCheckRadio(dialog, IDC_ROTATE_KIND, IDC_ROTATE_KIND + 3, g_kind);
  DlgIntFieldsShow(dialog, kAngleField, 1);
  DlgEnable(dialog, {IDC_ROTATE_ANGLE, IDC_ROTATE_ANGLE_SPIN}, g_kind == 3);
}

INT_PTR CALLBACK RotateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  RotateRun* run = DlgRunData<RotateRun>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    OnInit(dialog, run, CanvGetActive());
    return TRUE;
  }
  if (!run) return FALSE;
  if (DlgEndOnClose(dialog, message, wParam, 0)) return TRUE;
  switch (message) {
    case WM_PAINT:
      PaintDialog(dialog);
      ShowPreview(dialog, run);
      return TRUE;
    case WM_TIMER:
      // A window timer repeats until killed, so this makes it fire once. Each change sets the same
      // timer id again, which restarts the 200 ms wait, and a burst of typing ends in one redraw.
      KillTimer(dialog, kPreviewTimer);
      ShowPreview(dialog, run);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, kPreviewTimer);
      return FALSE;
    case WM_VSCROLL:
      if (DlgIntFieldsSpin(dialog, kAngleField, 1, reinterpret_cast<HWND>(lParam), wParam))
        SetTimer(dialog, kPreviewTimer, kPreviewDelayMs, nullptr);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (DlgIntFieldsChange(dialog, kAngleField, 1, id, HIWORD(wParam))) {
        SetTimer(dialog, kPreviewTimer, kPreviewDelayMs, nullptr);
      } else if (id >= IDC_ROTATE_KIND && id <= IDC_ROTATE_KIND + 3) {
        g_kind = id - IDC_ROTATE_KIND;
        DlgEnable(dialog, {IDC_ROTATE_ANGLE, IDC_ROTATE_ANGLE_SPIN}, g_kind == 3);
        SetTimer(dialog, kPreviewTimer, kPreviewDelayMs, nullptr);
      } else if (id == IDOK) {
        EndDialog(dialog, 1);
      }
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

int ShowRotateDlg(HWND owner, int* angle) {
  // OnInit reads the active canvas's size without a test, so the dialog must not open when there
  // is none.
  CanvData* canvas = CanvGetActive();
  if (!canvas) return 0;
  RotateRun run = {nullptr};
  const bool ok = DlgRun(IDD_ROTATE_COPY, owner, RotateProc, reinterpret_cast<LPARAM>(&run)) == 1;
  if (run.sample) DibRecRelease(&run.sample);
  // Cancel leaves the caller's angle alone, but g_kind was changed on the click and stays for the
  // next opening.
  if (!ok) return 0;
  *angle = KindAngle(g_kind);
  return 1;
}
