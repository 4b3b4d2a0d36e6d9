/*
 * Runs a modal colour picker around one working colour, g_colour, held in RGB and HSV at once.
 * Typing, dragging or taking a pocket changes components of one model, derives the other with
 * PickFromHsv or PickFromRgb, and then brings fields, marks and swatch into line. The marks are
 * inverted straight onto the controls, so g_marks and g_marked remember what is on screen and has
 * to be erased. g_updating keeps the dialog's own writes to the edits from being taken for typing.
 * The caller's colour and the pocket file are written only after OK.
 */
#include "frame/dialogs/color_dlg.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/base/color_models.h"
#include "core/base/str_util.h"
#include "core/doc/scr_row.h"
#include "core/model/app_state.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/num_edit.h"
#include "frame/dialogs/color_pick_calc.h"
#include "frame/dialogs/dlg_run.h"
#include "frame/settings/settings_file.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/input/press_point.h"

namespace {

// One run of the dialog at a time (it is modal); the pockets live for the
// whole run of the program.
PickColour g_colour;
PickColour g_marks;  // where the marks stand, while they are drawn
bool g_marked = false;
uint32_t g_pockets[kPocketWords];
char g_title[kPickTitleBytes];
bool g_updating = false;
int g_timerId = -1;

bool Percent() { return g_EnvData.colorValueDisplay == 1; }

void PocketPath(char* path) { SettingsPath(path, g_AppState.programFolder, "coldlg.dat"); }

// A client rectangle starts at (0, 0), so right and bottom are the size; it stays 0 x 0 when the
// call fails.
SIZE ClientSize(HWND control) {
  RECT r = {};
  GetClientRect(control, &r);
  return {r.right, r.bottom};
}

// The shown value of an edit of 105..110 and its bounds.
int32_t* StoredOf(int id) {
  switch (id) {
    case IDC_CSEL_HUE: return &g_colour.hue;
    case IDC_CSEL_SAT: return &g_colour.saturation;
    case IDC_CSEL_VALUE: return &g_colour.value;
    case IDC_CSEL_RED: return &g_colour.red;
    case IDC_CSEL_GREEN: return &g_colour.green;
    default: return &g_colour.blue;
  }
}
// Hue is shown in degrees in either display mode; only the other five values are scaled to per
// cent.
int ShownOf(int id) { return id == IDC_CSEL_HUE ? g_colour.hue : PickShown(*StoredOf(id), Percent()); }
int ShownMax(int id) { return id == IDC_CSEL_HUE ? 359 : PickShown(255, Percent()); }
void StoreShown(int id, int shown) { *StoredOf(id) = id == IDC_CSEL_HUE ? shown : PickStored(shown, Percent()); }

// Writes one or both groups of three fields. Setting an edit's text sends EN_CHANGE before the
// call returns, so raising g_updating around the loop is enough to keep OnType out.
void WriteFields(HWND dialog, bool rgb, bool hsv) {
  g_updating = true;
  for (int id = IDC_CSEL_HUE; id <= IDC_CSEL_BLUE; ++id) {
    // Relies on the ids running hue, saturation, value, red, green, blue without a gap.
    const bool isRgb = id >= IDC_CSEL_RED;
    if (isRgb ? rgb : hsv) DlgSetTextf(dialog, id, "%3d", ShownOf(id));
  }
  g_updating = false;
}

// The marks of a colour, drawn inverted so that a second drawing removes
// them.
void XorMarks(HWND dialog, const PickColour& c) {
  struct Mark {
    int id;
    int value, range;
  } ramps[] = {{IDC_CSEL_VALUE_RAMP, c.value, 255},
               {IDC_CSEL_RED_RAMP, c.red, 255},
               {IDC_CSEL_GREEN_RAMP, c.green, 255},
               {IDC_CSEL_BLUE_RAMP, c.blue, 255}};
  // Erasing works only if the same colour is passed again while the controls keep their size,
  // because the positions are computed afresh on both drawings.
  if (HWND field = GetDlgItem(dialog, IDC_CSEL_FIELD)) {
    const SIZE s = ClientSize(field);
    const int x = PickMarkPos(c.hue, 359, s.cx), y = PickMarkPos(c.saturation, 255, s.cy);
    HDC dc = GetDC(field);
    GdiXorDotLine(dc, x - 4, y, x + 4, y);
    GdiXorDotLine(dc, x, y - 4, x, y + 4);
    ReleaseDC(field, dc);
  }
  for (const Mark& m : ramps) {
    HWND ramp = GetDlgItem(dialog, m.id);
    if (!ramp) continue;
    const SIZE s = ClientSize(ramp);
    const int x = PickMarkPos(m.value, m.range, s.cx);
    HDC dc = GetDC(ramp);
    GdiXorDotLine(dc, x, 0, x, s.cy);
    ReleaseDC(ramp, dc);
  }
}

void RemoveMarks(HWND dialog) {
  // Uses g_marks, not g_colour, which may already hold the new colour; inverting at the new place
  // would leave the old marks and add a second set.
  if (g_marked) XorMarks(dialog, g_marks);
  g_marked = false;
}

void DrawMarks(HWND dialog) {
  // The old marks must go before g_marks is overwritten, since their position is known from
  // nowhere else.
  RemoveMarks(dialog);
  g_marks = g_colour;
  XorMarks(dialog, g_marks);
  g_marked = true;
}

void FillControl(HWND dialog, int id, COLORREF colour) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return;
  const SIZE s = ClientSize(control);
  HDC dc = GetDC(control);
  GdiFillRect(dc, 0, 0, s.cx, s.cy, colour);
  ReleaseDC(control, dc);
}

void FillSwatch(HWND dialog) { FillControl(dialog, IDC_CSEL_SWATCH, RGB(g_colour.red, g_colour.green, g_colour.blue)); }

void FillPocket(HWND dialog, int i) {
  int r, g, b;
  PocketColour(g_pockets[i], &r, &g, &b);
  FillControl(dialog, IDC_CSEL_POCKET + i, RGB(r, g, b));
}

void RepaintEdits(HWND dialog) {
  for (int id = IDC_CSEL_HUE; id <= IDC_CSEL_BLUE; ++id)
    if (HWND edit = GetDlgItem(dialog, id)) RefreshWindow(edit);
}

// After a change by the mouse: marks, fields and swatch follow.
void ShowChange(HWND dialog) {
  DrawMarks(dialog);
  WriteFields(dialog, true, true);
  FillSwatch(dialog);
  RepaintEdits(dialog);
}

// Paints one of the field and the ramps row by row through the screen-row
// blitter: the pixel of column x and row y from the level function.
template <typename Pixel>
void PaintRows(HWND dialog, int id, Pixel pixel) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return;
  RefreshWindow(control);
  const SIZE s = ClientSize(control);
  if (s.cx <= 0 || s.cy <= 0) return;
  // One row buffer serves the whole control: four bytes a pixel, in the order blue, green, red,
  // zero.
  std::vector<uint8_t> row(static_cast<size_t>(s.cx) * 4);
  HDC dc = GetDC(control);
  for (int y = 0; y < s.cy; ++y) {
    for (int x = 0; x < s.cx; ++x) {
      int r = 0, g = 0, b = 0;
      pixel(x, y, s, &r, &g, &b);
      uint8_t* p = &row[static_cast<size_t>(x) * 4];
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
      p[3] = 0;
    }
    ScrRowPut(dc, y, 0, s.cx - 1, row.data());
  }
  ReleaseDC(control, dc);
}

void OnPaint(HWND dialog) {
  PaintOverChildren(dialog);
  // Must be cleared before DrawMarks below, which would otherwise invert the old marks onto fresh
  // pixels and so draw them instead of removing them.
  g_marked = false;  // the repaint wipes them
  PaintRows(dialog, IDC_CSEL_FIELD, [](int x, int y, SIZE s, int* r, int* g, int* b) {
    // The field is painted at full value whatever the working colour's value is. Hue goes in on a
    // 0..255 scale with a last argument of 1, whereas PickFromHsv passes 0..359 with 0.
    HsvToRgb(PickRampLevel(x, s.cx), PickRampLevel(y, s.cy), 255, r, g, b, 1);
  });
  PaintRows(dialog, IDC_CSEL_VALUE_RAMP, [](int x, int, SIZE s, int* r, int* g, int* b) {
    *r = *g = *b = PickRampLevel(x, s.cx);
  });
  for (int k = 0; k < 3; ++k) {
    // PaintRows starts each pixel at black, so setting component k alone gives a pure red, green
    // or blue ramp. The three ramp ids must be consecutive.
    PaintRows(dialog, IDC_CSEL_RED_RAMP + k, [k](int x, int, SIZE s, int* r, int* g, int* b) {
      int* c[] = {r, g, b};
      *c[k] = PickRampLevel(x, s.cx);
    });
  }
  // The marks invert what lies under them, so the field and ramps have to be painted first.
  DrawMarks(dialog);
  FillSwatch(dialog);
  for (int i = 0; i < kPocketCount; ++i) FillPocket(dialog, i);
  DrawDialogFrame(dialog);
}

bool CursorIn(HWND dialog, int id, POINT screen) {
  HWND control = GetDlgItem(dialog, id);
  RECT r;
  return control && GetWindowRect(control, &r) && PtInRect(&r, screen);
}

// Unlike the overload above, this gives the present cursor position in the control's own
// coordinates. It may lie outside the control during a drag; PickValueAt clamps it.
POINT CursorIn(HWND control) {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(control, &p);
  return p;
}

// Follows the left button in the field or a ramp until it is released.
void Drag(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  const SIZE s = ClientSize(control);
  // A position no cursor takes, so the first turn in the field is not skipped as unmoved.
  POINT last = {-100000, -100000};
  ShowCursor(FALSE);
  // One more turn once the button is up: the colour is the one where it was
  // let go, however late the loop saw the last move, and a quick click that
  // was released before the first look still picks where it was made.
  for (bool held = true; held;) {
    held = g_Input.InputLButton() != 0;
    const POINT p = CursorIn(control);
    if (id == IDC_CSEL_FIELD) {
      // The continue still goes through the loop test, so a motionless drag ends once held is
      // false.
      if (p.x == last.x && p.y == last.y) continue;
      last = p;
      const int hue = PickValueAt(p.x, 359, s.cx), sat = PickValueAt(p.y, 255, s.cy);
      if (hue == g_colour.hue && sat == g_colour.saturation) continue;
      g_colour.hue = hue;
      g_colour.saturation = sat;
      // At value 0 every hue and saturation is black, and a pick in the field would change nothing
      // visible; the value is therefore raised to full.
      if (g_colour.value == 0) g_colour.value = 255;
      PickFromHsv(&g_colour);
    } else if (id == IDC_CSEL_VALUE_RAMP) {
      const int value = PickValueAt(p.x, 255, s.cx);
      if (value == g_colour.value) continue;
      g_colour.value = value;
      PickFromHsv(&g_colour);
    } else {
      int32_t* c[] = {&g_colour.red, &g_colour.green, &g_colour.blue};
      // The ramp's distance from the red one selects the component: 0 red, 1 green, 2 blue.
      int32_t& component = *c[id - IDC_CSEL_RED_RAMP];
      const int value = PickValueAt(p.x, 255, s.cx);
      if (value == component) continue;
      component = value;
      PickFromRgb(&g_colour);
    }
    ShowChange(dialog);
  }
  // ShowCursor keeps a counter, so this call has to balance the one before the loop; every path
  // through the loop reaches it.
  ShowCursor(TRUE);
}

// The pressed look of a pocket, held while the button stays down.
void HoldPocket(HWND dialog, int i, bool left) {
  HWND pocket = GetDlgItem(dialog, IDC_CSEL_POCKET + i);
  const SIZE s = ClientSize(pocket);
  RECT inner = {2, 2, s.cx - 2, s.cy - 2};
  HDC dc = GetDC(pocket);
  InvertRect(dc, &inner);
  // Waits by polling the button that made the press; the pocket's colour is taken or replaced only
  // after this returns.
  while (left ? g_Input.InputLButton() : g_Input.InputRButton()) {
  }
  // Inverting the same rectangle again restores the pixels.
  InvertRect(dc, &inner);
  ReleaseDC(pocket, dc);
}

int PocketAt(HWND dialog, POINT screen) {
  for (int i = 0; i < kPocketCount; ++i)
    if (CursorIn(dialog, IDC_CSEL_POCKET + i, screen)) return i;
  return -1;
}

void OnLeftDown(HWND dialog) {
  const POINT p = PressPoint();
  // The field and the four ramps are tried first, then the pockets; the loop needs their ids to be
  // consecutive.
  for (int id = IDC_CSEL_FIELD; id <= IDC_CSEL_BLUE_RAMP; ++id) {
    if (CursorIn(dialog, id, p)) {
      Drag(dialog, id);
      return;
    }
  }
  const int i = PocketAt(dialog, p);
  if (i < 0) return;
  HoldPocket(dialog, i, true);
  PocketColour(g_pockets[i], &g_colour.red, &g_colour.green, &g_colour.blue);
  PickFromRgb(&g_colour);
  WriteFields(dialog, true, true);
  RefreshWindow(dialog);
}

void OnRightDown(HWND dialog) {
  const POINT p = PressPoint();
  const int i = PocketAt(dialog, p);
  if (i < 0) return;
  HoldPocket(dialog, i, false);
  // Changes the pocket in memory only; the file follows if the dialog ends with OK.
  g_pockets[i] = PocketWord(g_colour.red, g_colour.green, g_colour.blue);
  FillPocket(dialog, i);
}

// Takes a typed value into the working colour. In per cent mode, 50 typed for red is stored as
// 128, and hue, saturation and value are then derived from the new RGB.
void OnType(HWND dialog, int id) {
  RemoveMarks(dialog);
  int shown = ShownOf(id);
  EditGetInt(dialog, id, &shown, ShownMax(id), 0);
  StoreShown(id, shown);
  const bool hsv = id <= IDC_CSEL_VALUE;
  if (hsv) PickFromHsv(&g_colour);
  else PickFromRgb(&g_colour);
  // Only the other model's fields are rewritten, so the text being typed is left alone. The timer
  // armed below leads to Reformat, which goes over all six fields.
  WriteFields(dialog, hsv, !hsv);
  DrawMarks(dialog);
  FillSwatch(dialog);
  NumFieldArm(dialog, &g_timerId);
}

// The spins step the shown value; the new text raises the typing path.
void OnSpin(HWND dialog, HWND bar, WPARAM code) {
  const int barId = GetDlgCtrlID(bar);
  if (barId < IDC_CSEL_HUE_SPIN || barId > IDC_CSEL_BLUE_SPIN) return;
  // The spin ids run parallel to the edit ids, so the third spin steps the third edit.
  const int id = IDC_CSEL_HUE + (barId - IDC_CSEL_HUE_SPIN);
  int shown = ShownOf(id);
  EditSpinInt(dialog, id, &shown, ShownMax(id), 0, LOWORD(code));
}

void Reformat(HWND dialog) {
  NumFieldDisarm(dialog, &g_timerId);
  g_updating = true;
  for (int id = IDC_CSEL_HUE; id <= IDC_CSEL_BLUE; ++id) NumFieldRefreshInt(dialog, id, ShownOf(id));
  g_updating = false;
}

INT_PTR CALLBACK ColorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // These variables outlive a run of the dialog, so leftovers of the previous one are cleared
      // before anything is drawn or typed.
      g_timerId = -1;
      g_marked = false;
      CenterWindow(dialog);
      WriteFields(dialog, true, true);
      SetWindowTextA(dialog, g_title);
      return TRUE;
    case WM_PAINT:
      OnPaint(dialog);
      return TRUE;
    case WM_LBUTTONDOWN:
      OnLeftDown(dialog);
      return TRUE;
    case WM_RBUTTONDOWN:
      OnRightDown(dialog);
      return TRUE;
    case WM_VSCROLL:
      OnSpin(dialog, reinterpret_cast<HWND>(lParam), wParam);
      return TRUE;
    case WM_TIMER:
      Reformat(dialog);
      return TRUE;
    case WM_DESTROY:
      NumFieldDisarm(dialog, &g_timerId);
      return FALSE;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a WM_SYSCOMMAND code itself, so they are masked off
      // before comparing.
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      EndDialog(dialog, 0);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id >= IDC_CSEL_HUE && id <= IDC_CSEL_BLUE) {
        if (HIWORD(wParam) == EN_CHANGE && !g_updating) OnType(dialog, id);
      } else if (id == IDOK) {
        EndDialog(dialog, 1);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

int ShowColorDlg(HWND owner, int* red, int* green, int* blue, const char* title) {
  g_colour = {};
  g_colour.red = std::clamp(*red, 0, 255);
  g_colour.green = std::clamp(*green, 0, 255);
  g_colour.blue = std::clamp(*blue, 0, 255);
  PickTitle(title, g_title);
  char path[kPathMax];
  PocketPath(path);
  // Pockets that the file does not supply keep their values from memory.
  PocketLoad(path, g_pockets);
  PickFromRgb(&g_colour);
  if (DlgRun(IDD_COLOR_PICK, owner, ColorDlgProc) == 1) {
    *red = g_colour.red;
    *green = g_colour.green;
    *blue = g_colour.blue;
    PocketSave(path, g_pockets);
  }
  return 1;
}

// Points at the live array, so later pocket changes show through it.
const uint32_t* ColorDlgPockets() { return g_pockets; }
