// The gradation dialog: the shape of the gradation mask, the angle of the
// angled ramp and shading or random dots, edited in place.
#include <windows.h>

#include <cstring>
#include <vector>

#include "core/doc/scr_row.h"
#include "core/plat/modal_loop.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/num_edit.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/tone/tone.h"
#include "tools/tone/tone_choose.h"

namespace {

constexpr COLORREF kGrooveOn = RGB(96, 96, 96), kGrooveOff = RGB(164, 164, 164);
constexpr COLORREF kThumb = RGB(240, 240, 240), kChosen = RGB(255, 0, 0);

struct ToneDlgState {
  int timer = -1;  // -1 = none
  int guard = 0;   // set while the dialog rewrites the angle field
};
ToneDlgState g_tone;

c_ToneMask& Mask() { return g_ToneMask; }
bool Angled() { return Mask().Choice[ToneAngled] != 0; }

void DrawBar(HWND dialog) {
  HWND bar = GetDlgItem(dialog, IDC_TONE_ANGLE_BAR);
  if (!bar) return;
  HDC dc = GetDC(bar);
  if (!dc) return;
  RECT r;
  GetClientRect(bar, &r);
  const int w = r.right, h = r.bottom;
  GdiFillRect(dc, 0, 0, w, h, GetSysColor(COLOR_BTNFACE));
  GdiSunkenBoxN(dc, 4, h / 2 - 2, w - 4, h / 2 + 2, Angled() ? kGrooveOn : kGrooveOff, 2);
  // The thumb's centre runs from 4 at angle 0 to w - 5 at 359, so its two pixels to either side
  // stay within the bar.
  const int x = ToneAngleThumbX(Mask().Angle, w);
  GdiRaisedBoxN(dc, x - 2, 2, x + 2, h - 2, kThumb, 2);
  ReleaseDC(bar, dc);
}

void RepaintShapes(HWND dialog) {
  for (int id = IDC_TONE_SHAPE_FIRST; id <= IDC_TONE_SHAPE_LAST; ++id)
    if (HWND b = GetDlgItem(dialog, id)) InvalidateRect(b, nullptr, FALSE);
}

// Brings the controls in line with the choices: OK needs some choice to be on, the angle field
// needs the angled ramp, and the bar is redrawn because its groove colour depends on the same
// test. Call it after the choices have changed.
void EnableStep(HWND dialog) {
  EnableWindow(GetDlgItem(dialog, IDOK), ToneAnyChoice());
  EnableWindow(GetDlgItem(dialog, IDC_TONE_ANGLE), Angled());
  DrawBar(dialog);
}

void RewriteAngle(HWND dialog) {
  // A change of the field's text makes the edit control send EN_CHANGE at once. Without the guard
  // OnCommand would take that for typing and read the field back into the angle.
  g_tone.guard = 1;
  NumFieldRefreshInt(dialog, IDC_TONE_ANGLE, Mask().Angle);
  g_tone.guard = 0;
}

void DrawShapeButton(const DRAWITEMSTRUCT* item) {
  // The shape buttons' ids must run in the order of the ToneShape values, since the difference is
  // used directly as an index of Choice.
  const int shape = static_cast<int>(item->CtlID) - IDC_TONE_SHAPE_FIRST;
  const RECT& r = item->rcItem;
  ToneDrawShapePreview(item->hDC, shape, r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (Mask().Choice[shape]) ToneDrawChosenFrame(item->hDC, r);
  // The focus rectangle starts three pixels in, just inside the chosen frame, which takes the
  // first and second pixel from the edge; both can show at once.
  if (item->itemState & ODS_FOCUS) GdiXorStyleRect(item->hDC, r.left + 3, r.top + 3, r.right - 4, r.bottom - 4, PS_DOT);
}

// Drags the thumb while the left button is held; the field follows.
void DragAngle(HWND dialog) {
  HWND bar = GetDlgItem(dialog, IDC_TONE_ANGLE_BAR);
  RECT r;
  GetClientRect(bar, &r);
  // Polls the button and the cursor instead of waiting for mouse messages, so a drag goes on when
  // the cursor leaves the bar; ToneAngleAtX then holds the angle at 0 or 359.
  while (g_Input.InputLButton()) {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(bar, &at);
    const int angle = ToneAngleAtX(at.x, r.right);
    if (angle == Mask().Angle) continue;
    Mask().Angle = angle;
    DrawBar(dialog);
    g_tone.guard = 1;
    SetWindowInt(GetDlgItem(dialog, IDC_TONE_ANGLE), angle);
    g_tone.guard = 0;
    // The dialog's own message loop does not run during the drag, so the field is painted here at
    // once to keep up with the thumb.
    UpdateWindow(GetDlgItem(dialog, IDC_TONE_ANGLE));
  }
  // The WM_TIMER branch later disarms this timer and writes the field again from the mask's angle.
  NumFieldArm(dialog, &g_tone.timer);
}

int InBar(HWND dialog) {
  RECT r;
  // The window rectangle and the cursor position are both in screen coordinates, so they compare
  // without conversion.
  GetWindowRect(GetDlgItem(dialog, IDC_TONE_ANGLE_BAR), &r);
  POINT at;
  GetCursorPos(&at);
  return PtInRect(&r, at);
}

void OnCommand(HWND dialog, int id, int code) {
  switch (id) {
    case IDOK: EndDialog(dialog, 1); return;
    case IDCANCEL: EndDialog(dialog, 0); return;
    case IDC_TONE_SHADING:
    case IDC_TONE_RANDOM:
      // Shading gives 0 and random dots 1, which needs the two ids to be consecutive. The previews
      // are drawn with the current dithering, hence the repaint.
      Mask().Dither = id - IDC_TONE_SHADING;
      RepaintShapes(dialog);
      return;
    case IDC_TONE_ANGLE:
      if (code == EN_CHANGE && !g_tone.guard) {
        EditGetInt(dialog, IDC_TONE_ANGLE, &Mask().Angle, kToneAngleMax, 0);
        DrawBar(dialog);
      }
      return;
    default:
      if (id >= IDC_TONE_SHAPE_FIRST && id <= IDC_TONE_SHAPE_LAST) {
        // The choice comes first, because both calls after it read the new choices: one for the
        // red frame, the other for OK, the field and the bar.
        ToneChooseShape(id - IDC_TONE_SHAPE_FIRST);
        RepaintShapes(dialog);
        EnableStep(dialog);
      }
  }
}

INT_PTR CALLBACK ToneDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CenterWindow(dialog);
      g_tone.guard = 1;
      SetWindowInt(GetDlgItem(dialog, IDC_TONE_ANGLE), Mask().Angle);
      g_tone.guard = 0;
      CheckRadioButton(dialog, IDC_TONE_SHADING, IDC_TONE_RANDOM, IDC_TONE_SHADING + (Mask().Dither ? 1 : 0));
      EnableStep(dialog);
      return TRUE;
    case WM_PAINT:
      PaintOverChildren(dialog);
      DrawBar(dialog);
      DrawDialogFrame(dialog);
      return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID >= IDC_TONE_SHAPE_FIRST && item->CtlID <= IDC_TONE_SHAPE_LAST) DrawShapeButton(item);
      return TRUE;
    }
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_LBUTTONDOWN:
      if (Angled() && InBar(dialog)) DragAngle(dialog);
      return TRUE;
    case WM_TIMER:
      NumFieldDisarm(dialog, &g_tone.timer);
      RewriteAngle(dialog);
      return TRUE;
    case WM_DESTROY:
      // The timer is dropped while the dialog window still exists, so no tick is left pending for
      // it.
      NumFieldDisarm(dialog, &g_tone.timer);
      RewriteAngle(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void ToneDrawShapePreview(HDC dc, int shape, int left, int top, int w, int h) {
  const std::vector<uint32_t> px = ToneShapePreview(shape, w, h);
  // A box without area gives an empty preview, and the test keeps the loop from indexing it.
  for (int y = 0; y < h && !px.empty(); ++y)
    ScrRowPut(dc, top + y, left, left + w - 1, &px[static_cast<size_t>(y) * w]);
}

void ToneDrawChosenFrame(HDC dc, const RECT& box) {
  GdiRectFrame(dc, box.left + 1, box.top + 1, box.right - 2, box.bottom - 2, kChosen);
  GdiRectFrame(dc, box.left + 2, box.top + 2, box.right - 3, box.bottom - 3, kChosen);
}

int32_t ToneDlg(HWND owner) {
  // Starts each run of the dialog without a timer and with the guard off, whatever the last run
  // left.
  g_tone = ToneDlgState{};
  EnablePanels(0);
  const INT_PTR result = ModalDialogBox(GetModuleHandleA(nullptr), IDD_TONE, owner, ToneDlgProc, 0);
  EnablePanels(1);
  // Only the 1 that OK passes to EndDialog counts as accepted; a dialog that could not be opened
  // reads as cancelled.
  return result == 1 ? 1 : 0;
}
