// The dodge and burn dialogs: one level slider over the overview preview.
// They have no worker: the tick computes the region on this thread. Apply
// runs the effect on the plane restored from the copy taken at opening.
#include <windows.h>

#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "effects/crct/preview_dlg.h"
#include "effects/crct/slider_row.h"
#include "effects/filter/filter.h"
#include "effects/filter/ooi_model.h"
#include "frame/controls/dlg_util.h"
#include "res/ids.h"

namespace {

// One of the two dialogs: its state, its level and which effect it runs.
struct OoiDialog {
  // The shared preview code hands back just a pointer to this member; DialogOf finds the dialog
  // again by its address, so the two global objects must stay where they are.
  PreviewDlgState state;
  // The slider row writes here directly through the pointer that RowOf hands out.
  int32_t level;
  // 0 dodges, 1 burns; it also decides the button layout and whether Apply becomes the default
  // button.
  int burn;
  PreviewKind kind;
};

INT_PTR CALLBACK OoiBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK YakiBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);

// The null in the kind is its state pointer, which Open fills in before the kind is used.
OoiDialog g_ooi = {{}, kOoiStartLevel, 0, {IDD_OOI, IDD_CRCT_PANEL, "OoiViewClass", 1000, OoiBaseDlgProc, nullptr, 1, 1, 1}};
OoiDialog g_yaki = {
    {}, kOoiStartLevel, 1, {IDD_YAKI, IDD_CRCT_PANEL, "YakiViewClass", 1000, YakiBaseDlgProc, nullptr, 1, 1, 1}};

SliderRow RowOf(OoiDialog& d) { return {0, &d.level, 1, IDS_LEVEL}; }

// A state that is not g_yaki's counts as the dodge dialog's.
OoiDialog& DialogOf(PreviewDlgState* s) { return s == &g_yaki.state ? g_yaki : g_ooi; }

// Runs the effect at the level the slider has now; PreviewCommonCommand and the brush hand-off
// both receive it as their callback.
int OoiCorrect(PreviewDlgState* s) {
  const OoiDialog& d = DialogOf(s);
  OoiApplyLevel(s->canvas, d.level, d.burn);
  if (s->canvas->hDisplay) RefreshWindow(s->canvas->hDisplay);
  return 1;
}

// The region image computed anew from the region source.
void Preview(OoiDialog& d) {
  PreviewDlgState* s = &d.state;
  if (!s->images.preview) return;
  // Starts from the untouched source each time, so moving the slider back and forth does not pile
  // up effects.
  c_Vms* image = OoiPreviewImage(s->images.source, s->images.alpha, d.level, d.burn);
  // The old image is freed only once the new one exists; on failure the region keeps showing the
  // former one.
  if (!image) return;
  g_Vms.VmsFree(&s->images.preview);
  s->images.preview = image;
  if (s->regionView) InvalidateRect(s->regionView, nullptr, FALSE);
}

void InitPanel(OoiDialog& d, HWND panel) {
  PreviewDlgState* s = &d.state;
  s->panel = panel;
  s->applyCount = 0;
  SliderRowCreate(panel, RowOf(d));
  PreviewRegionControl(s, panel, IDC_OOI_REGION);
  PreviewMakeBrushButton(panel);
  // applyCount was just set to 0, so Revert starts out disabled.
  EnableWindow(GetDlgItem(panel, IDC_CRCT_REVERT), s->applyCount > 0);
  // Enter triggers Apply in the dodge dialog; the burn dialog keeps the default button of its
  // template.
  if (!d.burn) SendMessageA(panel, DM_SETDEFID, IDC_CRCT_APPLY, 0);
  // The first preview comes 200 ms after opening.
  PreviewChanged(s);
}

void Layout(OoiDialog& d, HWND panel, int w, int h) {
  // For a 400 by 300 panel x0 is 20 and hp is 200 - 52 = 148: the region is 360 wide and 148 high,
  // and the slider row is placed at 148 + 56 = 204.
  const int x0 = w / 20, hp = 2 * h / 3 - 52;
  MoveWindow(GetDlgItem(panel, IDC_OOI_REGION), x0, 16, w - 2 * x0, hp, FALSE);
  SliderRowPlace(panel, RowOf(d), w, hp + 56);
  PreviewPlaceButtons(panel, x0 - 4, d.burn);
  RepaintAfterLayout(panel);
}

void Command(OoiDialog& d, HWND panel, int id) {
  PreviewDlgState* s = &d.state;
  // An arrow button that changed the level ends here; other ids go on to the buttons.
  if (SliderRowArrow(panel, RowOf(d), id)) return PreviewChanged(s);
  // Must be tested before the common commands, since this dialog hands its canvas to the brush in
  // its own way.
  if (id == IDC_CRCT_BRUSH) {
    PreviewBrushHandOffFreeingCanvas(s, OoiCorrect, 0);
    return;
  }
  PreviewCommonCommand(s, id, OoiCorrect, 0, 1);
}

INT_PTR PanelProc(OoiDialog& d, HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  PreviewDlgState* s = &d.state;
  switch (message) {
    case WM_INITDIALOG: InitPanel(d, panel); return TRUE;
    case WM_SIZE: Layout(d, panel, LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_PAINT: {
      PreviewPaintPanel(panel);
      SliderRowPaint(panel, RowOf(d));
      PreviewRegionShow(s);
      return TRUE;
    }
    case WM_DRAWITEM: return SliderRowDrawItem(RowOf(d), reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND: Command(d, panel, LOWORD(wParam)); return TRUE;
    case WM_TIMER:
      // The timer is stopped first, so a burst of slider changes ends in one computation. That
      // computation blocks this thread until the image is ready.
      PreviewSetTimer(s, 0);
      if (s->pending) {
        Preview(d);
        s->pending = 0;
      }
      return TRUE;
    case WM_LBUTTONDOWN:
      if (SliderRowDrag(panel, RowOf(d))) PreviewChanged(s);
      return TRUE;
    case WM_DESTROY:
      // The timer goes before the images, so that no later tick computes from freed ones.
      PreviewSetTimer(s, 0);
      PreviewFree(&s->images);
      return FALSE;
    default: return FALSE;
  }
}

INT_PTR CALLBACK OoiBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  return PanelProc(g_ooi, panel, message, wParam, lParam);
}

INT_PTR CALLBACK YakiBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  return PanelProc(g_yaki, panel, message, wParam, lParam);
}

int Open(OoiDialog& d, HWND canvasWindow, CanvData* canvas) {
  // Each opening starts again at level 10, a strength of 10 * 140 / 40 = 35; the level of the last
  // session is not kept.
  d.level = kOoiStartLevel;
  d.kind.state = &d.state;
  return PreviewOpen(canvasWindow, canvas, d.kind);
}

}  // namespace

int OoiOpen(HWND canvasWindow, CanvData* canvas) { return Open(g_ooi, canvasWindow, canvas); }
int YakiOpen(HWND canvasWindow, CanvData* canvas) { return Open(g_yaki, canvasWindow, canvas); }

LRESULT CALLBACK OoiViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PreviewOverviewProc(&g_ooi.state, window, message, wParam, lParam);
}

LRESULT CALLBACK YakiViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return PreviewOverviewProc(&g_yaki.state, window, message, wParam, lParam);
}
