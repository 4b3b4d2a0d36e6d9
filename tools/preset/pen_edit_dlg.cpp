// The pen editor: a modal dialog over one preset of the table, edited in
// place; Cancel and the close box put the record back as it was.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "core/doc/scr_row.h"
#include "core/model/app_state.h"
#include "core/plat/modal_loop.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/num_edit.h"
#include "frame/dialogs/color_dlg.h"
#include "frame/settings/settings_records.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/preset/preset.h"
#include "tools/preset/preset_edit.h"

namespace {

constexpr UINT kRefreshMs = 200;
constexpr int kShapeSide = 24;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBodyGrey = RGB(96, 96, 96);
constexpr COLORREF kBoxBlue = RGB(0, 0, 255);
constexpr COLORREF kHandle = RGB(200, 80, 80);

// One shared state for the dialog procedure, reset by PenEditDlg before each run, so two editors
// cannot be open at once.
struct EditorState {
  int index = 0;
  int timer = -1;  // -1 = none
  int busy = 0;    // set while the timer rewrites the number fields
};
EditorState g_editor;

// Refers to the table entry itself, so an edit through it changes the stored preset at once;
// undoing rests on the copy that PenEditDlg keeps.
PenPreset& Preset() { return g_PenPresets[g_editor.index]; }

void Disarm(HWND dialog) { NumFieldDisarm(dialog, &g_editor.timer); }
void Arm(HWND dialog) { TimerArm(dialog, &g_editor.timer, kRefreshMs); }

void EnableRim(HWND dialog) {
  EnableWindow(GetDlgItem(dialog, IDC_PEN_EDIT_RIM), Preset().shape == kPenRimShape);
}

// Callers set busy around this, because setting a field's text sends a change notice that
// OnCommand would otherwise read back as typing.
void ShowWidths(HWND dialog) {
  SetWindowInt(GetDlgItem(dialog, IDC_PEN_EDIT_WIDTH), PenWidthOfRadius(Preset().radiusX));
  SetWindowInt(GetDlgItem(dialog, IDC_PEN_EDIT_HEIGHT), PenWidthOfRadius(Preset().radiusY));
}

// The preview: the preset's size as a grey ellipse, the tip itself when
// asked (a drag draws without it), the rim, the bounding box and its handle.
void DrawPreview(HWND dialog, int withTip) {
  HWND preview = GetDlgItem(dialog, IDC_PEN_EDIT_PREVIEW);
  if (!preview) return;
  HDC dc = GetDC(preview);
  if (!dc) return;
  RECT r;
  GetClientRect(preview, &r);
  const PenPreset& p = Preset();
  const int cx = r.right / 2, cy = r.bottom / 2;
  // Even widths give half radii, and the cast drops the half: width 10 is radius 4.5 and is drawn
  // with 4.
  const int ix = static_cast<int>(p.radiusX), iy = static_cast<int>(p.radiusY);
  GdiRaisedBox(dc, 0, 0, r.right - 1, r.bottom - 1, kWhite);
  GdiFillEllipse(dc, cx - ix, cy - iy, cx + ix, cy + iy, kBodyGrey);
  PenPicture picture;
  if (withTip && PenPreviewPicture(p, &picture)) {
    for (int y = 0; y < picture.h; ++y)
      ScrRowPut(dc, cy - iy + y, cx - ix, cx - ix + picture.w - 1, &picture.px[static_cast<size_t>(y) * picture.w]);
  }
  if (p.shape == kPenRimShape) {
    // A plain RGB COLORREF needs a zero high byte, so whatever the record holds there is masked
    // off.
    const COLORREF rim = p.rimColor & 0xFFFFFF;
    GdiEllipseFrame(dc, cx - ix + 1, cy - iy + 1, cx + ix, cy + iy, rim);
    GdiEllipseFrame(dc, cx - ix, cy - iy, cx + ix + 1, cy + iy + 1, rim);
  }
  GdiRectFrame(dc, cx - ix, cy - iy, cx + ix, cy + iy, kBoxBlue);
  // The handle only marks the box's corner; a drag may start anywhere in the preview, as
  // WM_LBUTTONDOWN tests the whole control.
  GdiRaisedBox(dc, cx + ix - 3, cy + iy - 3, cx + ix + 3, cy + iy + 3, kHandle);
  ReleaseDC(preview, dc);
}

void DrawShapeButton(const DRAWITEMSTRUCT* item) {
  const int k = static_cast<int>(item->CtlID) - IDC_PEN_EDIT_SHAPE_FIRST;
  const RECT& r = item->rcItem;
  GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0));
  char name[16];
  PenShapeBitmapName(k, item->itemAction == ODA_FOCUS, item->itemState, Preset().shape, name, sizeof(name));
  DrawResBitmap(name, item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, SRCCOPY);
}

void ChooseRimColour(HWND dialog) {
  const uint32_t c = Preset().rimColor;
  int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
  char title[64] = "";
  LoadStringA(GetModuleHandleA(nullptr), IDS_RIM_COLOR, title, sizeof(title));
  // The preset is written only after the colour dialog reports success, so a zero result leaves
  // the rim colour as it was.
  if (!ShowColorDlg(dialog, &red, &green, &blue, title)) return;
  Preset().rimColor = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
  RefreshWindow(dialog);
  DrawPreview(dialog, 1);
}

void ChooseShape(HWND dialog, int shape) {
  // The old shape must be read before it is overwritten, since two buttons need redrawing: the one
  // that loses the current mark and the one that gains it.
  const int old = Preset().shape;
  Preset().shape = shape;
  if (HWND b = GetDlgItem(dialog, IDC_PEN_EDIT_SHAPE_FIRST + old)) InvalidateRect(b, nullptr, FALSE);
  if (HWND b = GetDlgItem(dialog, IDC_PEN_EDIT_SHAPE_FIRST + shape)) InvalidateRect(b, nullptr, FALSE);
  DrawPreview(dialog, 1);
  EnableRim(dialog);
}

// Takes the field's value into the radius at once but leaves the text alone, so a half-typed
// number is not changed under the user's hands. Arm puts off the preview and any correction of the
// text to OnTimer.
void ReadWidth(HWND dialog, int id, double* radius) {
  int value = 0;
  EditGetInt(dialog, id, &value, kPenWidthMax, kPenWidthMin);
  *radius = PenRadiusOfWidth(value);
  Arm(dialog);
}

void StepWidth(HWND dialog, int id, double* radius, WPARAM code) {
  int value = 0;
  EditSpinInt(dialog, id, &value, kPenWidthMax, kPenWidthMin, code);
  *radius = PenRadiusOfWidth(value);
  Arm(dialog);
}

// Rewrites a field whose text does not give its radius back (a typed value
// outside 1..255 shows as 1 or 255).
void RefreshWidth(HWND dialog, int id, double radius) {
  // The limits are one wider than the valid range on each side, so that a bad entry still differs
  // from the stored radius. An entry read as 256 gives 127.5 against the stored 127, and the field
  // is rewritten as 255.
  int value = 0;
  EditGetInt(dialog, id, &value, kPenWidthMax + 1, 0);
  if ((value - 1) / 2.0 != radius) SetWindowInt(GetDlgItem(dialog, id), PenWidthOfRadius(radius));
}

void OnTimer(HWND dialog) {
  // Disarmed first, so that one arming leads to one refresh.
  Disarm(dialog);
  DrawPreview(dialog, 1);
  g_editor.busy = 1;
  RefreshWidth(dialog, IDC_PEN_EDIT_WIDTH, Preset().radiusX);
  RefreshWidth(dialog, IDC_PEN_EDIT_HEIGHT, Preset().radiusY);
  g_editor.busy = 0;
}

// Sizes the pen by dragging in the preview: the distance from its centre is
// the radius, both sides alike unless Shift is held.
void Drag(HWND dialog) {
  HWND preview = GetDlgItem(dialog, IDC_PEN_EDIT_PREVIEW);
  RECT r;
  GetClientRect(preview, &r);
  // The loop polls the button and dispatches no messages itself, so everything that should be seen
  // during the drag has to be drawn from inside it.
  while (g_Input.InputLButton()) {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(preview, &at);
    int rx = 0, ry = 0;
    // Without Shift only the horizontal distance counts: within the drag limits, offset (20, -7)
    // gives radii 20 and 20, and with Shift 20 and 7.
    PenDragRadii(at.x - r.right / 2, at.y - r.bottom / 2, g_Input.InputKey(VK_SHIFT), &rx, &ry);
    PenPreset& p = Preset();
    // Skips the redraw while the radii stay the same in whole pixels. A stored 4.5 counts as 4
    // here and keeps its half until the pointer gives another value.
    if (rx == static_cast<int>(p.radiusX) && ry == static_cast<int>(p.radiusY)) continue;
    p.radiusX = rx;
    p.radiusY = ry;
    g_editor.busy = 1;
    ShowWidths(dialog);
    g_editor.busy = 0;
    // The fields' WM_PAINT would wait until the drag ends, so they are repainted directly.
    UpdateWindow(GetDlgItem(dialog, IDC_PEN_EDIT_WIDTH));
    UpdateWindow(GetDlgItem(dialog, IDC_PEN_EDIT_HEIGHT));
    DrawPreview(dialog, 0);
  }
  DrawPreview(dialog, 1);
}

// Compares the cursor with the control in screen coordinates, which both calls return, so the
// message's own client coordinates are not needed.
int InPreview(HWND dialog) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, IDC_PEN_EDIT_PREVIEW), &r);
  POINT at;
  GetCursorPos(&at);
  return PtInRect(&r, at);
}

void OnInit(HWND dialog) {
  for (int id = IDC_PEN_EDIT_SHAPE_FIRST; id <= IDC_PEN_EDIT_SHAPE_LAST; ++id)
    SetDlgItemSize(dialog, id, kShapeSide, kShapeSide);
  CenterWindow(dialog);
  // Without busy, filling the fields could alter the preset before the user does anything: radius
  // 1.3 shows as width 3, which reads back as radius 1.
  g_editor.busy = 1;
  ShowWidths(dialog);
  g_editor.busy = 0;
  EnableRim(dialog);
}

void OnCommand(HWND dialog, int id) {
  // Drops notices caused by the program's own writes to the fields. Code that sets their text must
  // raise busy before and clear it after, or the radii are overwritten with rounded values.
  if (g_editor.busy) return;
  PenPreset& p = Preset();
  switch (id) {
    case IDOK: EndDialog(dialog, 1); return;
    case IDCANCEL: EndDialog(dialog, 0); return;
    case IDC_PEN_EDIT_WIDTH: ReadWidth(dialog, id, &p.radiusX); return;
    case IDC_PEN_EDIT_HEIGHT: ReadWidth(dialog, id, &p.radiusY); return;
    case IDC_PEN_EDIT_RIM: ChooseRimColour(dialog); return;
    default:
      if (id >= IDC_PEN_EDIT_SHAPE_FIRST && id <= IDC_PEN_EDIT_SHAPE_LAST) ChooseShape(dialog, id - IDC_PEN_EDIT_SHAPE_FIRST);
  }
}

INT_PTR CALLBACK PenEditProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dialog);
      return TRUE;
    case WM_PAINT:
      PaintOverChildren(dialog);
      DrawPreview(dialog, 1);
      DrawDialogFrame(dialog);
      return TRUE;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID >= IDC_PEN_EDIT_SHAPE_FIRST && item->CtlID <= IDC_PEN_EDIT_SHAPE_LAST) DrawShapeButton(item);
      // The preview repainted on its own (uncovered, say) shows the pen again.
      if (item->CtlID == IDC_PEN_EDIT_PREVIEW) DrawPreview(dialog, 1);
      return TRUE;
    }
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_VSCROLL: {
      // For a scroll message from a control lParam is that control's handle, and its id tells
      // which field and which radius to step.
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
      if (id == IDC_PEN_EDIT_WIDTH_SPIN) StepWidth(dialog, IDC_PEN_EDIT_WIDTH, &Preset().radiusX, wParam);
      else if (id == IDC_PEN_EDIT_HEIGHT_SPIN) StepWidth(dialog, IDC_PEN_EDIT_HEIGHT, &Preset().radiusY, wParam);
      return TRUE;
    }
    case WM_TIMER:
      OnTimer(dialog);
      return TRUE;
    case WM_LBUTTONDOWN:
      if (InPreview(dialog)) Drag(dialog);
      return TRUE;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wParam internally for this message, so they are masked
      // before the comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      // Stops a refresh that is still pending when the dialog closes.
      Disarm(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int32_t PenEditDlg(HWND owner, int index) {
  if (index < 0 || index >= kPenPresetCount) return 0;
  g_editor = EditorState{};
  g_editor.index = index;
  // Copies the whole record, because the editor writes straight into the table.
  const PenPreset saved = g_PenPresets[index];
  const INT_PTR result = ModalDialogBox(GetModuleHandleA(nullptr), IDD_PEN_EDIT, owner, PenEditProc, 0);
  // Only the 1 from IDOK keeps the edits; Cancel, the close box and a failed dialog all put the
  // copy back.
  if (result != 1) {
    g_PenPresets[index] = saved;
    return 0;
  }
  return 1;
}
