// The normal print's panel: the size and place of the picture on the page in
// millimetres or inches, kept to the picture's aspect, fit to the page,
// centring, the copies, printer set-up and print.
#include <cstdio>

#include "core/model/canv_data.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/num_edit.h"
#include "io/print/prt_dlg.h"
#include "io/print/prt_panel.h"
#include "io/print/prt_printer.h"
#include "res/ids.h"

namespace {

// The four fields of the rectangle with their spins, unit labels and labels,
// in the panel's rows.
struct Field {
  int edit, spin, unit, label;
  int y;  // of the edit; the labels sit 2 pixels lower
  // A pointer to the PrtRect member lets one table drive layout, display, typing and spinning;
  // g_PrtRect.*value is the live number.
  float PrtRect::*value;
  // The lower limit for typed values and the one for the spin differ for the sides: typing may go
  // down to 0.1, the spin only to 1.
  float min, spinMin;
};
const Field kFields[4] = {
    {IDC_PRT_WIDTH, IDC_PRT_WIDTH_SPIN, IDC_PRT_WIDTH_UNIT, IDC_PRT_WIDTH_LABEL, 10, &PrtRect::width, 0.1f, 1.0f},
    {IDC_PRT_HEIGHT, IDC_PRT_HEIGHT_SPIN, IDC_PRT_HEIGHT_UNIT, IDC_PRT_HEIGHT_LABEL, 38, &PrtRect::height, 0.1f, 1.0f},
    {IDC_PRT_LEFT, IDC_PRT_LEFT_SPIN, IDC_PRT_LEFT_UNIT, IDC_PRT_LEFT_LABEL, 70, &PrtRect::left, 0.0f, 0.0f},
    {IDC_PRT_TOP, IDC_PRT_TOP_SPIN, IDC_PRT_TOP_UNIT, IDC_PRT_TOP_LABEL, 98, &PrtRect::top, 0.0f, 0.0f},
};
constexpr float kMaxValue = 1000.0f;
const int kSeparators[3] = {128, 172, -72};

// Without a canvas the picture counts as 1 x 1, which keeps the aspect calculations away from a
// zero side.
int PictureWidth() { return g_PrtDlg.doc ? g_PrtDlg.doc->width : 1; }
int PictureHeight() { return g_PrtDlg.doc ? g_PrtDlg.doc->height : 1; }

// Edits don't repaint the preview themselves. They arm this timer, and OnTimer does the repaint.
void Arm(HWND panel) { NumFieldArm(panel, &g_PrtDlg.normalTimer); }

void Layout(HWND panel) {
  for (const Field& f : kFields) {
    PrtPanelMove(panel, f.label, 16, f.y + 2, 48, 14);
    PrtPanelMove(panel, f.edit, 64, f.y, 64, 20);
    PrtPanelMove(panel, f.spin, 128, f.y, 10, 20);
    PrtPanelMove(panel, f.unit, 142, f.y + 2, 44, 14);
  }
  PrtPanelMove(panel, IDC_PRT_UNIT_LABEL, 16, 144, 48, 14);
  PrtPanelMove(panel, IDC_PRT_MM, 104, 140, 64, 24);
  PrtPanelMove(panel, IDC_PRT_INCH, 168, 140, 64, 24);
  PrtPanelMove(panel, IDC_PRT_FIT, 16, 184, 138, 24);
  PrtPanelMove(panel, IDC_PRT_CENTRE, 158, 184, 138, 24);
  PrtPanelPlaceButtons(panel);
}

void ShowFields(HWND panel) {
  // SetWindowFloat changes the edit's text, which makes the edit send EN_CHANGE; the flag makes
  // OnCommand ignore it. The former value is restored instead of 0 because OnInit gets here
  // through PrtDefaults with the flag already set and still needs it afterwards.
  const int was = g_PrtDlg.updating;
  g_PrtDlg.updating = 1;
  for (const Field& f : kFields) SetWindowFloat(GetDlgItem(panel, f.edit), g_PrtRect.*f.value);
  g_PrtDlg.updating = was;
}

void ShowUnit(HWND panel) {
  const char* unit = g_PrtRect.unit == kPrtInch ? "inch" : "mm";
  for (const Field& f : kFields) SetWindowTextA(GetDlgItem(panel, f.unit), unit);
  // The unit buttons are owner-drawn from g_PrtRect.unit, so a repaint is all it takes to move the
  // mark.
  for (int id : {IDC_PRT_MM, IDC_PRT_INCH}) InvalidateRect(GetDlgItem(panel, id), nullptr, FALSE);
}

void ShowCopies(HWND panel) {
  const int was = g_PrtDlg.updating;
  g_PrtDlg.updating = 1;
  SetWindowInt(GetDlgItem(panel, IDC_PRT_COPIES), g_PrtCopies);
  g_PrtDlg.updating = was;
}

void OnInit(HWND panel) {
  // Stored here because PrtDefaults finds the panel through g_PrtDlg, and the dialog's assignment
  // from CreateDialogParamA comes only after this message has returned.
  g_PrtDlg.normalPanel = panel;
  g_PrtDlg.normalTimer = -1;
  g_PrtDlg.updating = 1;
  // At later openings the rectangle stays when it still fits the picture.
  if (g_PrtFirstOpening || !PrtRectMatchesPicture(g_PrtRect, PictureWidth(), PictureHeight())) {
    g_PrtFirstOpening = 0;
    PrtDefaults();
  } else {
    ShowFields(panel);
    ShowCopies(panel);
  }
  ShowUnit(panel);
  g_PrtDlg.updating = 0;
  Arm(panel);
}

// A typed value of one of the four fields, and the other side that keeps
// the picture's aspect.
void OnFieldChange(HWND panel, int id) {
  for (const Field& f : kFields) {
    if (f.edit != id) continue;
    // The edit's text goes straight into the PrtRect member, with kMaxValue and the field's own
    // minimum as limits.
    EditGetFloat(panel, id, &(g_PrtRect.*f.value), kMaxValue, f.min);
    if (id == IDC_PRT_WIDTH || id == IDC_PRT_HEIGHT) {
      const bool width = id == IDC_PRT_WIDTH;
      float& other = width ? g_PrtRect.height : g_PrtRect.width;
      other = width ? PrtHeightForWidth(g_PrtRect.width, PictureWidth(), PictureHeight())
                    : PrtWidthForHeight(g_PrtRect.height, PictureWidth(), PictureHeight());
      // Only the other side's edit is rewritten here, with its EN_CHANGE muted; otherwise that
      // change would compute the typed side anew and the two fields would drive each other. The
      // edit being typed in is left for OnTimer to refresh. Clearing the flag to 0 is right
      // because OnCommand lets this run only when it is 0.
      g_PrtDlg.updating = 1;
      SetWindowFloat(GetDlgItem(panel, width ? IDC_PRT_HEIGHT : IDC_PRT_WIDTH), other);
      g_PrtDlg.updating = 0;
    }
    Arm(panel);
    return;
  }
}

void OnSpin(HWND panel, HWND spin, WPARAM code) {
  const int id = GetDlgCtrlID(spin);
  if (id == IDC_PRT_COPIES_SPIN) {
    EditSpinInt(panel, IDC_PRT_COPIES, &g_PrtCopies, 100, 1, code);
    return;
  }
  for (const Field& f : kFields)
    if (f.spin == id) EditSpinFloat(panel, f.edit, &(g_PrtRect.*f.value), kMaxValue, f.spinMin, code);
}

void OnUnit(HWND panel, int32_t unit) {
  // Pressing the unit already in use converts nothing, so the numbers don't go through another
  // conversion.
  if (unit == g_PrtRect.unit) return;
  PrtUnitConvert(unit);
  Arm(panel);
}

void OnSetup(HWND panel) {
  // The panel takes no mouse or keyboard input while the printer set-up is running.
  EnableWindow(panel, FALSE);
  g_Printer.Setup();
  EnableWindow(panel, TRUE);
  // The set-up may have changed the page, so the rectangle is made anew from the printer's current
  // caps. This also puts the copies back to 1 and drops a size typed before.
  PrtDefaults();
  Arm(panel);
}

void OnCommand(HWND panel, int id, int code) {
  // While the program itself is writing to the fields, every command is dropped, not just the
  // edits' changes.
  if (g_PrtDlg.updating) return;
  switch (id) {
    case IDC_PRT_WIDTH:
    case IDC_PRT_HEIGHT:
    case IDC_PRT_LEFT:
    case IDC_PRT_TOP:
      if (code == EN_CHANGE) OnFieldChange(panel, id);
      return;
    case IDC_PRT_COPIES:
      // The copies are stored without arming the timer, unlike the rectangle's fields.
      if (code == EN_CHANGE) EditGetInt(panel, id, &g_PrtCopies, 100, 1);
      return;
    case IDC_PRT_FIT:
      PrtFitToPage(&g_PrtRect, g_Printer.Caps(), PictureWidth(), PictureHeight());
      ShowFields(panel);
      Arm(panel);
      return;
    case IDC_PRT_CENTRE:
      PrtCentre(&g_PrtRect, g_Printer.Caps());
      ShowFields(panel);
      Arm(panel);
      return;
    case IDC_PRT_MM:
      OnUnit(panel, kPrtMm);
      return;
    case IDC_PRT_INCH:
      OnUnit(panel, kPrtInch);
      return;
    case IDC_PRT_SETUP:
      OnSetup(panel);
      return;
  }
  PrtPanelEnds(panel, id);
}

void OnTimer(HWND panel) {
  // A Windows timer keeps firing until it is stopped, so it is disarmed first; each arming then
  // leads to one repaint.
  NumFieldDisarm(panel, &g_PrtDlg.normalTimer);
  PrtRepaintPreview();
  // The refresh may write the stored values back into the edits, and muting keeps that from
  // counting as typing and arming the timer again.
  g_PrtDlg.updating = 1;
  for (const Field& f : kFields) NumFieldRefreshFloat(panel, f.edit, g_PrtRect.*f.value);
  g_PrtDlg.updating = 0;
}

void OnDrawItem(const DRAWITEMSTRUCT* item) {
  if (item->CtlID == IDC_PRT_MM || item->CtlID == IDC_PRT_INCH) {
    const int32_t unit = item->CtlID == IDC_PRT_MM ? kPrtMm : kPrtInch;
    DrawCheckItemBmp(item, unit == kPrtMm ? "mm" : "inch", g_PrtRect.unit == unit);
    return;
  }
  PrtDrawTextItem(item);
}

}  // namespace

void PrtDefaults() {
  g_PrtRect = PrtDefaultRect(g_Printer.Caps(), PictureWidth(), PictureHeight());
  g_PrtCopies = 1;
  // The panel exists only while the dialog is open; without it just the stored values change.
  if (HWND panel = g_PrtDlg.normalPanel) {
    ShowFields(panel);
    ShowCopies(panel);
    ShowUnit(panel);
  }
}

void PrtBaseSync() {
  HWND panel = g_PrtDlg.normalPanel;
  if (!panel) return;
  // ShowFields mutes the edits' notifications, so nothing else would arm the timer and the preview
  // would keep the old rectangle.
  ShowFields(panel);
  Arm(panel);
}

void PrtUnitConvert(int32_t unit) {
  // The rectangle is converted before the fields are shown, as they read their numbers from it. No
  // timer is armed here: OnUnit does that itself, and PrtSetMode repaints directly.
  PrtConvertUnit(&g_PrtRect, unit);
  if (HWND panel = g_PrtDlg.normalPanel) {
    ShowUnit(panel);
    ShowFields(panel);
  }
}

INT_PTR CALLBACK PrtBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result;
  if (PrtPanelFaceMessage(panel, message, wParam, kSeparators, 3, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      OnInit(panel);
      // FALSE tells the dialog manager not to set the keyboard focus to a control of this panel.
      return FALSE;
    case WM_SIZE:
      Layout(panel);
      return TRUE;
    case WM_DRAWITEM:
      OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_VSCROLL:
      OnSpin(panel, reinterpret_cast<HWND>(lParam), wParam);
      return TRUE;
    case WM_COMMAND:
      OnCommand(panel, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_TIMER:
      OnTimer(panel);
      return TRUE;
    case WM_DESTROY:
      NumFieldDisarm(panel, &g_PrtDlg.normalTimer);
      // From here on PrtDefaults, PrtUnitConvert and PrtBaseSync leave the panel's controls alone.
      g_PrtDlg.normalPanel = nullptr;
      return FALSE;
  }
  return FALSE;
}
