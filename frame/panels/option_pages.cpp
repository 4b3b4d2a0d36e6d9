/*
 * Runs child dialogs for brush and wand settings, plus owner-drawn icon panels. On the text page
 * an edit changes g_text and restarts a timer; when that runs out, RenderText borrows g_TextSet
 * for one render, keeps the image as preview and gives g_AppState an inverted copy as the brush's
 * tip. The range page writes g_range, and its host rebuilds it on kPanelPageMsg. The icon panels
 * share one dialog procedure and differ by a constant descriptor kept in DWLP_USER; a click
 * becomes a frame command or a value in g_EnvData. The settings outlive the windows, so a reopened
 * page starts from the last values.
 */
#include "frame/panels/option_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/dib/packed_dib.h"
#include "core/doc/scr_row.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/text_set.h"
#include "core/plat/modal_loop.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/command_gate.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "frame/dialogs/spare_dlgs.h"
#include "frame/panels/option_pages_calc.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/text/text.h"

namespace {

HWND CreatePage(const char* name, HWND parent, DLGPROC proc, LPARAM param = 0) {
  return CreateDialogParamA(GetModuleHandleA(nullptr), name, parent, proc, param);
}

// ---- Text-brush page --------------------------------------------------------------

constexpr int kTextMax = 80;
// The crop in RenderText and the row buffer in TakeTip share this limit, so a rendered row cannot
// be wider than the buffer that takes it.
constexpr int kTipMax = 256;
constexpr int kTextSizeMin = 2;
constexpr int kTextSizeMax = 100;
constexpr UINT kTextDelayMs = 500;

// One instance serves the page. Text, face, size and style survive its closing; the timer and the
// preview belong to the open window and go at WM_DESTROY.
struct TextPage {
  bool used;  // the first opening sets the start values
  char text[kTextMax + 1];
  char face[kTextFaceMax];
  int size;
  int bold, italic;
  c_Vms* preview;
  // -1 means that no timer runs. The zero that g_text starts with would count as a live timer, so
  // WM_INITDIALOG sets -1 before anything is armed.
  int timerId;
  // Set while WM_INITDIALOG fills the fields, so that the EN_CHANGE notifications this raises are
  // not taken as edits.
  bool updating;
};
TextPage g_text = {};

// Killing the old timer first restarts the wait, so a render comes 500 ms after the last change
// and not once per keystroke. Ids are tried from 10000 up until SetTimer accepts one; if none is
// accepted, timerId stays -1 and no render is due.
void ArmTextTimer(HWND page) {
  if (g_text.timerId != -1) KillTimer(page, static_cast<UINT_PTR>(g_text.timerId));
  g_text.timerId = -1;
  for (int id = 10000; id < 30000; ++id) {
    if (SetTimer(page, static_cast<UINT_PTR>(id), kTextDelayMs, nullptr)) {
      g_text.timerId = id;
      return;
    }
  }
}

void DisarmTextTimer(HWND page) {
  if (g_text.timerId != -1) KillTimer(page, static_cast<UINT_PTR>(g_text.timerId));
  g_text.timerId = -1;
}

// The rendered text, inverted, as the brush's custom tip; the preview keeps
// the render itself.
void TakeTip(c_Vms* render) {
  const int w = render->width, h = render->height;
  // The new tip is made and filled before the old one is freed, so a failed allocation leaves the
  // brush with the tip it had.
  DibRec* tip = g_DibRec.Create(w, h, 8);
  if (!tip) return;
  uint8_t row[kTipMax];
  for (int y = 0; y < h; ++y) {
    g_Vms.VmsReadRow(render, y, 0, w - 1, row);
    for (int x = 0; x < w; ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
    g_DibRec.PutRun8(tip, y, 0, w - 1, row);
  }
  g_DibRec.Free(&g_AppState.paint.customTip);
  g_AppState.paint.customTip = tip;
}

void RenderText(HWND page) {
  // The page's own settings for one render; four options that the page
  // does not offer are off meanwhile.
  const c_TextSet saved = g_TextSet;
  DbcsCopy(g_TextSet.text, sizeof(g_TextSet.text), g_text.text);
  DbcsCopy(g_TextSet.face1, sizeof(g_TextSet.face1), g_text.face);
  DbcsCopy(g_TextSet.face2, sizeof(g_TextSet.face2), g_text.face);
  g_TextSet.size = g_text.size;
  g_TextSet.bold = g_text.bold;
  g_TextSet.italic = g_text.italic;
  g_TextSet.vertical = g_TextSet.hollow = g_TextSet.shadowOn = g_TextSet.invert = 0;
  c_Vms* image = nullptr;
  c_Vms* mask = nullptr;
  TextRenderMask(&image, &mask, 0);
  // Restored before the first return, so that a failed render cannot leave the page's values in
  // g_TextSet.
  g_TextSet = saved;
  if (mask) g_Vms.VmsFree(&mask);
  if (!image) return;
  // Crop takes inclusive corners, hence w - 1 and h - 1 below. A render of 400 by 90 is cut to 256
  // by 90.
  const int w = std::min(image->width, kTipMax), h = std::min(image->height, kTipMax);
  c_Vms* cropped = g_Dib.Crop(image, 0, 0, w - 1, h - 1);
  g_Vms.VmsFree(&image);
  if (!cropped) return;
  // The previous preview goes only once its replacement exists; after a failed render or crop both
  // picture and tip stay as they were.
  if (g_text.preview) g_Vms.VmsFree(&g_text.preview);
  g_text.preview = cropped;
  TakeTip(cropped);
  if (HWND view = GetDlgItem(page, IDC_OTEXT_VIEW)) InvalidateRect(view, nullptr, FALSE);
}

void PlaceTextControls(HWND page) {
  struct Place {
    int id, x, y, w, h;
  } places[] = {{IDC_OTEXT_TEXT, 22, 2, 80, 20},      {IDC_OTEXT_SIZE, 142, 2, 26, 20},
                {IDC_OTEXT_SIZE_SPIN, 168, 2, 10, 20}, {IDC_OTEXT_VIEW, 22, 74, 156, 56},
                {IDC_OTEXT_FACE, 22, 26, 156, 16},     {IDC_OTEXT_BOLD, 22, 44, 18, 18},
                {IDC_OTEXT_ITALIC, 40, 44, 18, 18}};
  for (const Place& p : places) MoveWindow(GetDlgItem(page, p.id), p.x, p.y, p.w, p.h, FALSE);
  // The four page buttons have consecutive ids and stand at y 50, 70, 90 and 110; OnTextCommand
  // turns the id back into a page number from 0 to 3.
  for (int i = 0; i < 4; ++i) MoveWindow(GetDlgItem(page, IDC_OTEXT_PAGE + i), 0, 50 + 20 * i, 20, 20, FALSE);
}

void ChooseFace(HWND page) {
  HMENU menu = CreatePopupMenu();
  const int count = std::min(g_TextSet.faceTableCount, 30000);
  // Menu ids are the face index plus one, since TPM_RETURNCMD gives 0 for a dismissed menu: the
  // first face returns 1 and is read back as faceTable[0].
  for (int i = 0; i < count; ++i) AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(i + 1), g_TextSet.faceTable[i].name);
  RECT r;
  GetWindowRect(GetDlgItem(page, IDC_OTEXT_FACE), &r);
  const int chosen = ModalPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, r.left, r.bottom, page, nullptr);
  DestroyMenu(menu);
  if (chosen <= 0 || chosen > count) return;
  DbcsCopy(g_text.face, sizeof(g_text.face), g_TextSet.faceTable[chosen - 1].name);
  InvalidateRect(GetDlgItem(page, IDC_OTEXT_FACE), nullptr, FALSE);
}

void DrawTextItem(const DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  switch (item->CtlID) {
    case IDC_OTEXT_VIEW:
      GdiFillRect(dc, r.left, r.top, r.right, r.bottom, RGB(255, 255, 255));
      GdiRectFrame(dc, r.left, r.top, r.right - 1, r.bottom - 1, RGB(64, 64, 64));
      if (g_text.preview) g_Dib.Draw(dc, g_text.preview, 1, 1);
      break;
    case IDC_OTEXT_FACE: {
      GdiRaisedBox(dc, r.left, r.top, r.left + 4, r.bottom, RGB(111, 125, 133));
      GdiRaisedBox(dc, r.left + 4, r.top, r.right, r.bottom, RGB(192, 192, 192));
      const RECT box = {r.left + 6, r.top + 1, r.right - 2, r.bottom - 1};
      DrawTextFit(dc, box, g_text.face, RGB(0, 0, 0), nullptr, 0, FW_NORMAL, 0);
      break;
    }
    default: {
      const bool bold = item->CtlID == IDC_OTEXT_BOLD;
      DrawResBitmap(bold ? "ptext_bold" : "ptext_italic", dc, r.left, r.top, r.right - r.left, r.bottom - r.top,
                    SRCCOPY);
      if (bold ? g_text.bold : g_text.italic) GdiRectFrame(dc, r.left, r.top, r.right - 1, r.bottom - 1, RGB(255, 0, 0));
      break;
    }
  }
}

// Changes g_text from the control that spoke, then restarts the render timer. The early returns
// skip the timer: no active canvas, a page button, a notification other than EN_CHANGE from an
// edit field, or an unknown id. A dismissed face menu still restarts it, which renders the same
// settings again.
void OnTextCommand(HWND page, int id, int code) {
  if (!CanvGetActive()) return;
  if (id >= IDC_OTEXT_PAGE && id < IDC_OTEXT_PAGE + 4) {
    SendMessageA(GetParent(page), kPanelPageMsg, static_cast<WPARAM>(id - IDC_OTEXT_PAGE), 0);
    CanvFocusActive();
    return;
  }
  switch (id) {
    case IDC_OTEXT_FACE: ChooseFace(page); break;
    case IDC_OTEXT_TEXT: {
      if (code != EN_CHANGE) return;
      char text[kTextMax + 1] = "";
      // The buffer holds 80 bytes and the terminator. The cut is made by bytes and can fall inside
      // a double-byte character, so a dangling half is trimmed before the copy.
      GetDlgItemTextA(page, id, text, sizeof(text));
      DbcsTrimDangling(text);
      DbcsCopy(g_text.text, sizeof(g_text.text), text);
      break;
    }
    case IDC_OTEXT_SIZE:
      if (code != EN_CHANGE) return;
      EditGetInt(page, id, &g_text.size, kTextSizeMax, kTextSizeMin);
      break;
    case IDC_OTEXT_BOLD:
    case IDC_OTEXT_ITALIC: {
      int& flag = id == IDC_OTEXT_BOLD ? g_text.bold : g_text.italic;
      flag = !flag;
      InvalidateRect(GetDlgItem(page, id), nullptr, FALSE);
      break;
    }
    default:
      return;
  }
  ArmTextTimer(page);
}

INT_PTR CALLBACK OptTextPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (!g_text.used) {
        g_text.used = true;
        DbcsCopy(g_text.text, sizeof(g_text.text), kAppTitle);
        DbcsCopy(g_text.face, sizeof(g_text.face), LoadStr(IDS_UI_FACE));
        g_text.size = 20;
      }
      g_text.timerId = -1;
      g_text.updating = true;
      SendDlgItemMessageA(page, IDC_OTEXT_TEXT, EM_LIMITTEXT, kTextMax, 0);
      SetDlgItemTextA(page, IDC_OTEXT_TEXT, g_text.text);
      SetWindowInt(GetDlgItem(page, IDC_OTEXT_SIZE), g_text.size);
      g_text.updating = false;
      PlaceTextControls(page);
      // No preview exists yet, so the first render is asked for here and comes about half a second
      // after opening.
      ArmTextTimer(page);
      return TRUE;
    case WM_COMMAND:
      if (!g_text.updating) OnTextCommand(page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_VSCROLL:
      if (!CanvGetActive() || !lParam || GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_OTEXT_SIZE_SPIN) return TRUE;
      EditSpinInt(page, IDC_OTEXT_SIZE, &g_text.size, kTextSizeMax, kTextSizeMin, LOWORD(wParam));
      ArmTextTimer(page);
      return TRUE;
    case WM_TIMER:
      // A Windows timer repeats until it is killed, so it is stopped first and each arming gives a
      // single render.
      DisarmTextTimer(page);
      RenderText(page);
      return TRUE;
    case WM_DRAWITEM:
      DrawTextItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DESTROY:
      DisarmTextTimer(page);
      if (g_text.preview) g_Vms.VmsFree(&g_text.preview);
      return FALSE;
  }
  return FALSE;
}

// ---- Range page and its host -------------------------------------------------------

RangeChoice g_range = {20, -2, -1};
constexpr int kRangeStepMs = 5;

// Draws straight on the control's device context. At each column the upper half shows the grey
// that a press there would choose, by the same RangeThresholdAt that reads the cursor. The whole
// control is refilled each time, so the XOR marker never has to be erased by itself.
void PaintRamp(HWND page) {
  HWND ramp = GetDlgItem(page, IDC_ORANGE_RAMP);
  if (!ramp) return;
  RECT r;
  GetClientRect(ramp, &r);
  HDC dc = GetDC(ramp);
  GdiFillRect(dc, 0, 0, r.right, r.bottom, GetSysColor(COLOR_BTNFACE));
  for (int x = 0; x < r.right; ++x) {
    const int level = RangeThresholdAt(x, r.right);
    GdiFillRect(dc, x, 0, x + 1, r.bottom / 2, RGB(level, level, level));
  }
  const int mark = RangeMarkX(g_range.threshold, r.right);
  GdiXorDotLine(dc, mark, 0, mark, r.bottom);
  ReleaseDC(ramp, dc);
}

void PaintThreshold(HWND page) {
  HWND value = GetDlgItem(page, IDC_ORANGE_VALUE);
  if (!value) return;
  RECT r;
  GetClientRect(value, &r);
  HDC dc = GetDC(value);
  GdiFillRect(dc, 0, 0, r.right, r.bottom, RGB(120, 120, 120));
  char text[8];
  std::snprintf(text, sizeof(text), "%3d", g_range.threshold);
  DrawTextCentred(dc, r, text, RGB(255, 255, 255), r.bottom, nullptr);
  ReleaseDC(value, dc);
}

// A chosen layer without an image falls back to layer 0 for the caption alone; g_range keeps the
// choice. The negative choices pass a null name, as RangeLayerCaption has fixed words for them.
void LabelRangeButtons(HWND page) {
  char text[kPlaneNameBytes];
  CanvData* canvas = CanvGetActive();
  int layer = g_range.layer;
  const char* name = nullptr;
  if (layer >= 0) {
    if (!canvas || !canvas->planes[std::min(layer, kLayerMax - 1)][0].image) layer = 0;
    name = canvas ? canvas->planes[layer][0].name : "";
  }
  RangeLayerCaption(g_range.layer < 0 ? g_range.layer : layer, name, text, sizeof(text));
  SetDlgItemTextA(page, IDC_ORANGE_LAYER, text);
  RangePlaneCaption(g_range.layer, g_range.plane, text, sizeof(text));
  SetDlgItemTextA(page, IDC_ORANGE_PLANE, text);
}

// The press loops call this over and over, so an unchanged value returns before any painting. A
// new one is drawn at once, without waiting for WM_PAINT.
void SetThreshold(HWND page, int threshold) {
  if (threshold == g_range.threshold) return;
  g_range.threshold = threshold;
  PaintRamp(page);
  PaintThreshold(page);
}

// The cursor may leave the ramp during a drag; RangeThresholdAt then gives 0 on the left and 255
// on the right. The ramp is not tested for null here, so callers must ask CursorOnRamp first, as
// the press handlers do.
int ThresholdUnderCursor(HWND page) {
  HWND ramp = GetDlgItem(page, IDC_ORANGE_RAMP);
  RECT r;
  GetClientRect(ramp, &r);
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(ramp, &p);
  return RangeThresholdAt(p.x, r.right);
}

bool CursorOnRamp(HWND page) {
  RECT r;
  POINT p;
  GetCursorPos(&p);
  HWND ramp = GetDlgItem(page, IDC_ORANGE_RAMP);
  return ramp && GetWindowRect(ramp, &r) && PtInRect(&r, p);
}

// The dialog works on copies, so declining it leaves g_range alone. A plane of -1 is offered to it
// as 0.
void ChooseRangeSource(HWND page) {
  CanvData* canvas = CanvGetActive();
  if (!canvas) return;
  int layer = g_range.layer, plane = std::max(g_range.plane, 0);
  if (ShowLayerChoiceDlg(page, canvas, &layer, &plane, 0)) {
    g_range.layer = layer;
    g_range.plane = plane;
  }
  LabelRangeButtons(page);
  CanvFocusActive();
}

INT_PTR CALLBACK OptRangePageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      LabelRangeButtons(page);
      return TRUE;
    case WM_PAINT:
      PaintOverChildren(page);
      PaintRamp(page);
      PaintThreshold(page);
      return TRUE;
    case WM_LBUTTONDOWN:
      if (!CursorOnRamp(page)) return FALSE;
      while (g_Input.InputLButton()) SetThreshold(page, ThresholdUnderCursor(page));
      return TRUE;
    case WM_RBUTTONDOWN:
      if (!CursorOnRamp(page)) return FALSE;
      // Where the left button jumps to the value under the cursor, the right one walks there a
      // level at a time with a 5 ms wait: from 20 to 120 it takes 100 steps, about half a second
      // or more.
      while (g_Input.InputRButton()) {
        SetThreshold(page, RangeStepToward(g_range.threshold, ThresholdUnderCursor(page)));
        Sleep(kRangeStepMs);
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_ORANGE_PLANE || LOWORD(wParam) == IDC_ORANGE_LAYER) ChooseRangeSource(page);
      return TRUE;
  }
  return FALSE;
}

HWND g_rangePage = nullptr;

// The old page goes first, so the host holds at most one. With a tool other than the wand no page
// is made and customTipFlag is cleared. The tool is read only here, so kPanelPageMsg has to come
// after ToolId has changed.
void BuildRangePage(HWND host) {
  if (g_rangePage) DestroyWindow(g_rangePage);
  g_rangePage = nullptr;
  if (g_AppState.paint.ToolId == CMD_TOOL_WAND) g_rangePage = CreatePage(IDD_OPT_RANGE, host, OptRangePageProc);
  else g_AppState.paint.customTipFlag = 0;
}

INT_PTR CALLBACK OptRangeHostProc(HWND host, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      BuildRangePage(host);
      return TRUE;
    case kPanelPageMsg:
      BuildRangePage(host);
      return TRUE;
    case WM_DESTROY:
      // Windows destroys the child page along with the host, so only the handle is dropped; if
      // kept, it would be passed to DestroyWindow when the next host is built.
      g_rangePage = nullptr;
      return FALSE;
  }
  return FALSE;
}

// ---- Icon panels ---------------------------------------------------------------------

struct IconButton {
  const char* icon;
  int command;  // 0: a setting of the panel
};

constexpr IconButton kToolIcons[] = {
    {"pen2.bmp", CMD_TOOL_BRUSH},       {"pen.bmp", CMD_TOOL_DAB_BRUSH},   {"boxfill.bmp", CMD_TOOL_RECT},
    {"line.bmp", CMD_TOOL_LINE},         {"circle.bmp", CMD_TOOL_ELLIPSE},  {"poly.bmp", CMD_TOOL_POLYGON},
    {"pline.bmp", CMD_TOOL_POLYLINE},    {"spln.bmp", CMD_TOOL_SPLINE},     {"bezie.bmp", CMD_TOOL_BEZIER},
    {"fbezie.bmp", CMD_TOOL_FREE_BEZIER}, {"wire.bmp", CMD_TOOL_WIRE},      {"fill.bmp", CMD_TOOL_WAND},
    {"del.bmp", CMD_SEL_NONE},           {"selarea.bmp", CMD_SEL_STYLE_NEXT},
};
// The order matters: buttons 0 and 1 send commands and can be shaded by IconIsDark, while 2 to 4
// stand for afterShape 0 to 2 by their position.
constexpr IconButton kFillIcons[] = {
    {"o_paint.bmp", CMD_IMAGE_FILL}, {"o_line.bmp", CMD_IMAGE_STROKE}, {"op_area.bmp", 0},
    {"op_line.bmp", 0},              {"op_fill.bmp", 0},
};

struct IconPanel {
  const IconButton* buttons;
  int count;
  int perLine;
  int gapAfter;
  bool tools;
};
// The counts are written by hand and must match the tables; IconPanelProc creates that many
// buttons, with ids from 0 to count - 1. Both descriptors are static, so the pointer a panel keeps
// stays valid.
const IconPanel kToolPanel = {kToolIcons, 14, 7, -1, true};
const IconPanel kFillPanel = {kFillIcons, 5, 5, 1, false};

// Null until WM_INITDIALOG has stored the descriptor. IconPanelProc tests for that, as a dialog
// can get messages such as WM_SETFONT earlier.
const IconPanel* PanelOf(HWND panel) {
  return reinterpret_cast<const IconPanel*>(GetWindowLongPtrA(panel, DWLP_USER));
}

void LayOutIcons(HWND panel, const IconPanel* p) {
  RECT r;
  GetClientRect(panel, &r);
  // A panel wider than high fills rows and any other fills columns, so a resize can turn the
  // arrangement at the next WM_SIZE.
  const bool alongRow = r.right > r.bottom;
  for (int i = 0; i < p->count; ++i) {
    const IconPos at = IconButtonPos(i, p->perLine, alongRow, p->gapAfter);
    MoveWindow(GetDlgItem(panel, i), at.x, at.y, kIconSide, kIconSide, TRUE);
  }
}

bool IconIsCurrent(const IconPanel* p, int i) {
  if (p->tools) return g_AppState.paint.ToolId == p->buttons[i].command;
  return i >= 2 && g_EnvData.afterShape == i - 2;
}

// Without a canvas the kind counts as kSelKindNone: the fill button then stays lit and the stroke
// button is dark.
bool IconIsDark(const IconPanel* p, int i) {
  if (p->tools || i > 1) return false;
  CanvData* canvas = CanvGetActive();
  const int kind = canvas ? canvas->selShapes[kSelCommitted].kind : kSelKindNone;
  return i == 0 ? !SelKindCanFill(kind) : !SelKindCanStroke(kind);
}

void DrawIcon(const IconPanel* p, const DRAWITEMSTRUCT* item) {
  const int i = static_cast<int>(item->CtlID);
  if (i < 0 || i >= p->count) return;
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  GdiFillRect(dc, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0));
  GdiFillRect(dc, r.left, r.top, r.right - 1, r.bottom - 1, GetSysColor(COLOR_BTNFACE));
  const int o = (item->itemState & ODS_SELECTED) || IconIsCurrent(p, i) ? 2 : 0;
  char path[kPathMax];
  const int n = std::snprintf(path, sizeof(path), "%sicon2\\%s", g_AppState.programFolder, p->buttons[i].icon);
  // snprintf returns the length it wanted to write, so a path that was cut short is not opened.
  if (n > 0 && n < static_cast<int>(sizeof(path))) {
    // A missing or refused file leaves the face empty.
    uint64_t bytes = 0;
    PackedDib icon = PackedDibLoadBmp(path, &bytes);
    if (icon) {
      PackedDibDraw(dc, icon, bytes, r.left + o, r.top + o);
      PackedDibFree(&icon);
    }
  }
  if (IconIsDark(p, i)) ScrRowShadeRect(dc, r.left, r.top, r.right - 1, r.bottom - 1, 0, 0, 0, 100);
}

void OnIconClick(HWND panel, const IconPanel* p, int i) {
  if (i < 0 || i >= p->count) return;
  if (p->buttons[i].command) {
    if (p->tools && g_hBrushPanel) SetWindowTextA(g_hBrushPanel, "ペン");
    if (g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, static_cast<WPARAM>(p->buttons[i].command), 0);
  } else {
    g_EnvData.afterShape = i - 2;
  }
  // A new current button also ends another's current look, so all are repainted. SendMessage
  // returns after the frame has handled the command, so they are drawn from the state it left.
  for (int k = 0; k < p->count; ++k) InvalidateRect(GetDlgItem(panel, k), nullptr, FALSE);
  CanvFocusActive();
}

INT_PTR CALLBACK IconPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  const IconPanel* p = PanelOf(panel);
  switch (message) {
    case WM_INITDIALOG:
      p = reinterpret_cast<const IconPanel*>(lParam);
      SetWindowLongPtrA(panel, DWLP_USER, lParam);
      for (int i = 0; i < p->count; ++i)
        CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, kIconSide, kIconSide, panel,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)), GetModuleHandleA(nullptr), nullptr);
      LayOutIcons(panel, p);
      return TRUE;
    case WM_SIZE:
      if (p) LayOutIcons(panel, p);
      return TRUE;
    case WM_DRAWITEM:
      if (p) DrawIcon(p, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (!p || HIWORD(wParam) != BN_CLICKED) return TRUE;
      // A click that sends a command waits while a command runs or a modal
      // loop is up, and is taken again after them.
      if (LOWORD(wParam) < p->count && p->buttons[LOWORD(wParam)].command && CommandGateBusy()) {
        CommandGateHold(panel, message, wParam, lParam);
        return TRUE;
      }
      // A setting button has no command and changes g_EnvData at once, even while the gate is
      // busy.
      OnIconClick(panel, p, LOWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      // The panel may stand as the brush panel itself; its handle must not
      // outlive it.
      if (g_hBrushPanel == panel) g_hBrushPanel = nullptr;
      return FALSE;
  }
  return FALSE;
}

}  // namespace

HWND OptTextPageCreate(HWND parent) { return CreatePage(IDD_OPT_TEXT, parent, OptTextPageProc); }
HWND OptRangeHostCreate(HWND parent) { return CreatePage(IDD_OPT_RANGE_HOST, parent, OptRangeHostProc); }
RangeChoice& OptRangeChoice() { return g_range; }

HWND ToolIconPanelCreate(HWND parent) {
  return CreatePage(IDD_TOOL_ICONS, parent, IconPanelProc, reinterpret_cast<LPARAM>(&kToolPanel));
}

HWND FillIconPanelCreate(HWND parent) {
  return CreatePage(IDD_FILL_ICONS, parent, IconPanelProc, reinterpret_cast<LPARAM>(&kFillPanel));
}
