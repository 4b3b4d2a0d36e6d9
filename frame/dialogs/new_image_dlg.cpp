/*
 * Runs the new-image dialog and turns its result into a request for a new canvas. Input from the
 * fields, spins, lists and orientation buttons goes into g_values, and the fields are then written
 * from it in the current unit. Typing also arms a timer that rewrites fields whose text differs
 * from the stored value. On OK the pixel size and resolution go to g_NewCanvReq and are remembered
 * in g_EnvData for the next opening.
 */
#include "frame/dialogs/new_image_dlg.h"

#include <initializer_list>

#include "core/doc/new_canv_req.h"
#include "core/model/app_state.h"
#include "core/plat/modal_loop.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "frame/dialogs/new_image_calc.h"
#include "res/ids.h"

namespace {

constexpr int kButtonSide = 28;
// In the order of NewImageUnit, since the list position is stored directly as the unit.
const char* const kUnitNames[] = {"pixel", "mm", "inch"};

// One set of working values for the run; the dialog is modal, so there is
// never more than one.
NewImageValues g_values;
// Set while the dialog writes its own fields. Their EN_CHANGE arrives during the write, and
// without the flag it would be read back as typing and reset the paper list.
bool g_updating = false;
int g_timerId = -1;

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// Shows that the size no longer stands for a listed paper. CB_SETCURSEL sends no CBN_SELCHANGE, so
// this does not run the paper case in OnCommand.
void SelectPaperAny(HWND dialog) { SendMessageA(Item(dialog, IDC_NEW_PAPER), CB_SETCURSEL, 0, 0); }

// Writes the size pair of the current unit into the two size fields.
void ShowSize(HWND dialog) {
  g_updating = true;
  const NewImageValues& v = g_values;
  if (v.unit == kUnitPixel) {
    SetWindowInt(Item(dialog, IDC_NEW_WIDTH), v.pixelWidth);
    SetWindowInt(Item(dialog, IDC_NEW_HEIGHT), v.pixelHeight);
  } else {
    bool mm = v.unit == kUnitMm;
    SetWindowFloat(Item(dialog, IDC_NEW_WIDTH), mm ? v.mmWidth : v.inchWidth);
    SetWindowFloat(Item(dialog, IDC_NEW_HEIGHT), mm ? v.mmHeight : v.inchHeight);
  }
  g_updating = false;
}

// Rewrites every field whose text is not the canonical form of its value,
// so a clamped or re-spelled entry is corrected after the typing stops.
void Reformat(HWND dialog) {
  g_updating = true;
  // The timer would otherwise keep firing. WM_DESTROY relies on this line too, to stop a timer
  // still pending when the dialog closes.
  NumFieldDisarm(dialog, &g_timerId);
  const NewImageValues& v = g_values;
  NumFieldRefreshInt(dialog, IDC_NEW_RESOLUTION, v.resolution);
  if (v.unit == kUnitPixel) {
    NumFieldRefreshInt(dialog, IDC_NEW_WIDTH, v.pixelWidth);
    NumFieldRefreshInt(dialog, IDC_NEW_HEIGHT, v.pixelHeight);
  } else {
    bool mm = v.unit == kUnitMm;
    NumFieldRefreshFloat(dialog, IDC_NEW_WIDTH, mm ? v.mmWidth : v.inchWidth);
    NumFieldRefreshFloat(dialog, IDC_NEW_HEIGHT, mm ? v.mmHeight : v.inchHeight);
  }
  g_updating = false;
}

void OnInit(HWND dialog) {
  // The values must be set before ShowSize, which writes from them. A run starts from the
  // remembered size and not from what a cancelled run left in g_values.
  g_values = NewImageOpen(g_EnvData.newImageWidth, g_EnvData.newImageHeight, g_EnvData.newImageResolution);
  g_timerId = -1;
  ShowSize(dialog);
  CenterWindow(dialog);
  g_updating = true;
  SetWindowInt(Item(dialog, IDC_NEW_RESOLUTION), g_values.resolution);
  g_updating = false;

  HWND unit = Item(dialog, IDC_NEW_UNIT);
  for (const char* name : kUnitNames) SendMessageA(unit, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessageA(unit, CB_SETCURSEL, static_cast<WPARAM>(g_values.unit), 0);
  HWND paper = Item(dialog, IDC_NEW_PAPER);
  // List position i is later used as the index into PaperTable, so the strings have to follow the
  // table's order.
  for (int i = 0, n = PaperCount(); i < n; ++i)
    SendMessageA(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadStr(IDS_PAPER_ANY + i)));
  SelectPaperAny(dialog);

  // Gives the two buttons a fixed size in pixels, whatever size the dialog template's units come
  // to; their positions are kept.
  for (int id : {IDC_NEW_PORTRAIT, IDC_NEW_LANDSCAPE})
    SetWindowPos(Item(dialog, id), nullptr, 0, 0, kButtonSide, kButtonSide, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A typed size or resolution: stored with clamping; a length also sets its
// side's pixels. The other unit's values stay as they were.
void OnEditChange(HWND dialog, int id) {
  NewImageValues& v = g_values;
  if (id == IDC_NEW_RESOLUTION) {
    EditGetInt(dialog, id, &v.resolution, kNewImageResolutionMax, 1);
  } else {
    bool height = id == IDC_NEW_HEIGHT;
    if (v.unit == kUnitPixel) {
      EditGetInt(dialog, id, height ? &v.pixelHeight : &v.pixelWidth, kNewImagePixelMax, 1);
    } else {
      float* length = v.unit == kUnitMm ? (height ? &v.mmHeight : &v.mmWidth) : (height ? &v.inchHeight : &v.inchWidth);
      // Typed lengths have a lower bound of 1.0 in inches as well as millimetres. The side's
      // pixels follow at once, so OK gets the right size without waiting for the timer.
      EditGetFloat(dialog, id, length, kNewImageLengthMax, 1.0f);
      NewImagePixelSideFromUnit(&v, height);
    }
  }
  SelectPaperAny(dialog);
  NumFieldArm(dialog, &g_timerId);
}

// A spin arrow. The text it writes raises the field's own change notice,
// which reads the value back and arms the re-format timer.
void OnSpin(HWND dialog, int barId, WPARAM code) {
  NewImageValues& v = g_values;
  if (barId == IDC_NEW_RESOLUTION_SPIN) {
    EditSpinInt(dialog, IDC_NEW_RESOLUTION, &v.resolution, kNewImageResolutionMax, 1, code);
    // In a length unit the size on paper is kept and the pixels change: 10 inches go from 960
    // pixels at 96 dpi to 970 at 97. In the pixel unit the pixels stay.
    NewImagePixelsFromUnit(&v);
  } else if (barId == IDC_NEW_WIDTH_SPIN || barId == IDC_NEW_HEIGHT_SPIN) {
    bool height = barId == IDC_NEW_HEIGHT_SPIN;
    int field = height ? IDC_NEW_HEIGHT : IDC_NEW_WIDTH;
    if (v.unit == kUnitPixel) {
      EditSpinInt(dialog, field, height ? &v.pixelHeight : &v.pixelWidth, kNewImagePixelMax, 1, code);
    } else {
      bool mm = v.unit == kUnitMm;
      float* length = mm ? (height ? &v.mmHeight : &v.mmWidth) : (height ? &v.inchHeight : &v.inchWidth);
      // The inch arrows stop at 100, although up to 1000 can be typed.
      EditSpinFloat(dialog, field, length, mm ? kNewImageLengthMax : kNewImageInchStepMax, 1.0f, code);
      NewImagePixelSideFromUnit(&v, height);
    }
  } else {
    // A scroll bar that belongs to none of the fields leaves the paper selection alone.
    return;
  }
  SelectPaperAny(dialog);
}

void OnCommand(HWND dialog, int id, int code) {
  switch (id) {
    case IDC_NEW_WIDTH:
    case IDC_NEW_HEIGHT:
    case IDC_NEW_RESOLUTION:
      if (code == EN_CHANGE && !g_updating) OnEditChange(dialog, id);
      return;
    case IDC_NEW_UNIT:
      if (code == CBN_SELCHANGE) {
        LRESULT unit = SendMessageA(Item(dialog, id), CB_GETCURSEL, 0, 0);
        // Rejects the -1 that CB_GETCURSEL returns without a selection. Changing the unit converts
        // nothing; ShowSize just picks another pair of g_values.
        if (unit >= kUnitPixel && unit <= kUnitInch) {
          g_values.unit = static_cast<int32_t>(unit);
          ShowSize(dialog);
        }
      }
      return;
    case IDC_NEW_PAPER:
      if (code == CBN_SELCHANGE) {
        LRESULT index = SendMessageA(Item(dialog, id), CB_GETCURSEL, 0, 0);
        // Entry 0 has no size, so choosing it leaves the values alone.
        if (index >= 1 && NewImageApplyPaper(&g_values, static_cast<int>(index))) {
          // A screen size switches the values to pixels, so the unit list has to be set to match
          // before the size is shown.
          SendMessageA(Item(dialog, IDC_NEW_UNIT), CB_SETCURSEL, static_cast<WPARAM>(g_values.unit), 0);
          ShowSize(dialog);
        }
      }
      return;
    case IDC_NEW_LANDSCAPE:
    case IDC_NEW_PORTRAIT:
      if (code == BN_CLICKED) {
        // Orienting works on the pixel pair and derives the lengths from it, so ShowSize has
        // consistent values in each unit.
        NewImageOrient(&g_values, id == IDC_NEW_LANDSCAPE);
        ShowSize(dialog);
      }
      return;
    case IDOK:
      EndDialog(dialog, 1);
      return;
    case IDCANCEL:
      EndDialog(dialog, 0);
      return;
  }
}

// The orientation buttons: black face, the page picture at its own size and
// the label in grey, all one pixel further while pressed; a dotted focus
// rectangle.
void DrawOrientButton(const DRAWITEMSTRUCT* item) {
  bool landscape = item->CtlID == IDC_NEW_LANDSCAPE;
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  int o = (item->itemState & ODS_SELECTED) ? 1 : 0;
  // The picture is loaded for each drawing and deleted below. If loading fails, the button still
  // gets its black face and label.
  if (HBITMAP picture = LoadBitmapA(GetModuleHandleA(nullptr), landscape ? "paper_h" : "paper_v")) {
    BITMAP info = {};
    GetObjectA(picture, sizeof(info), &info);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(dc, r.left + o, r.top + o, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back in first.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
  }
  DrawTextAt(dc, r.left + 16 + o, r.top + 16 + o, 10, landscape ? "横" : "縦", RGB(128, 128, 128), nullptr, nullptr);
  // The focus rectangle lies 3 pixels inside the button and shifts with the pressed offset like
  // the rest.
  if (item->itemState & ODS_FOCUS) {
    int w = r.right - r.left, h = r.bottom - r.top;
    GdiXorStyleRect(dc, r.left + 3 + o, r.top + 3 + o, r.left + w - 3 + o, r.top + h - 3 + o, PS_DOT);
  }
}

INT_PTR CALLBACK NewImageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_VSCROLL:
      // A null lParam means that the message came from a window's own scroll bar and not from a
      // spin control.
      if (lParam) OnSpin(dialog, GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), wParam);
      return TRUE;
    case WM_TIMER:
      Reformat(dialog);
      return TRUE;
    case WM_DESTROY:
      // Reformat is called here for its disarming of the timer as well as for the fields.
      Reformat(dialog);
      return FALSE;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != IDC_NEW_LANDSCAPE && item->CtlID != IDC_NEW_PORTRAIT) return FALSE;
      DrawOrientButton(item);
      return TRUE;
    }
    case WM_PAINT:
      PaintDialog(dialog);
      return TRUE;
    // Closing the window counts as Cancel, so the result is 0.
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

int ShowNewImageDlg(HWND owner) {
  // The controls are gone when this returns, but g_values outlives them and holds the result.
  INT_PTR result = ModalDialogBox(GetModuleHandleA(nullptr), IDD_NEW_IMAGE, owner, NewImageDlgProc, 0);
  // Cancel leaves before the request or the remembered values are touched.
  if (result != 1) return 0;
  const NewImageValues& v = g_values;
  // The request describes this picture alone: nothing of an earlier
  // request (a source canvas, a layer position) is carried into it.
  NewCanvReqClear(&g_NewCanvReq);
  g_NewCanvReq.width[0] = v.pixelWidth;
  g_NewCanvReq.height[0] = v.pixelHeight;
  g_NewCanvReq.bits[0] = 24;
  g_NewCanvReq.resolution = v.resolution;
  // The remembered size is in pixels whatever unit was in use, as NewImageOpen expects; the unit
  // itself is not kept.
  g_EnvData.newImageWidth = v.pixelWidth;
  g_EnvData.newImageHeight = v.pixelHeight;
  g_EnvData.newImageResolution = v.resolution;
  return 1;
}
