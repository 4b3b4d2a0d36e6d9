// The panel of the text dialog: the text, the two faces, the warp style and
// the frame, the drop shadow with its offset, softness and colour, the frame
// thickness and colour, and the backing paper. Every change goes into the
// text settings at once; the preview follows 200 ms after the last change.
#include <windows.h>

#include <cstring>
#include <utility>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/model/text_set.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "frame/dialogs/color_dlg.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/text/sticker_block.h"
#include "tools/text/text.h"
#include "tools/text/text_lines.h"
#include "tools/text/text_panel_layout.h"

namespace {

constexpr COLORREF kPanelFace = RGB(185, 208, 222);
constexpr COLORREF kSeparatorDark = RGB(111, 125, 133);
constexpr COLORREF kSeparatorLight = RGB(224, 223, 227);
constexpr COLORREF kGroove = RGB(96, 96, 96);
constexpr COLORREF kThumb = RGB(240, 240, 240);
constexpr UINT kPreviewDelayMs = 200;
constexpr int kShadowReach = 20;
constexpr int kShadowBlurMax = 10;
constexpr int kThicknessMax = STICKER_MAX_THICKNESS;
constexpr int kStickerStartWidth = 256, kStickerStartHeight = 72;
constexpr int kLabelHeight = 12;
// The position in this list is stored as frameType itself, so the order must match the frame type
// values.
const char* const kFrameNames[] = {"枠なし", "円", "長方形"};
// The backing paper's picker has no title in the string table.
const char kBackingColourTitle[] = "台紙の色";

// OnInit sets it to -1 for no timer; the arming and disarming helpers get its address. As a file
// variable it serves one panel at a time.
int g_timer = -1;
bool g_guard = false;  // set while the panel writes its own controls

c_TextSet& Set() { return g_TextSet; }

// One slider: its control, the control that shows its number, its range with both ends included,
// and a pointer straight into the text settings, so a drag changes the setting itself.
struct Slider {
  int id, valueId, min, max;
  int32_t* value;
};

// Any id other than the two offsets yields the blur slider, so callers pass only ids from
// kSliders.
Slider SliderOf(int id) {
  c_TextSet& s = Set();
  switch (id) {
    case IDC_TEXT_SHADOW_X: return {id, IDC_TEXT_SHADOW_X_VALUE, -kShadowReach, kShadowReach, &s.shadowX};
    case IDC_TEXT_SHADOW_Y: return {id, IDC_TEXT_SHADOW_Y_VALUE, -kShadowReach, kShadowReach, &s.shadowY};
    default: return {IDC_TEXT_BLUR, IDC_TEXT_BLUR_VALUE, 0, kShadowBlurMax, &s.shadowBlur};
  }
}
const int kSliders[] = {IDC_TEXT_SHADOW_X, IDC_TEXT_SHADOW_Y, IDC_TEXT_BLUR};

void Repaint(HWND panel, int id) { InvalidateRect(GetDlgItem(panel, id), nullptr, FALSE); }

void ShowNumber(HWND panel, int id, int value) {
  SetWindowInt(GetDlgItem(panel, id), value);
  Repaint(panel, id);
}

// The places of the controls for the panel's size and the settings; a
// rectangle frame has no backing paper.
void Layout(HWND panel) {
  c_TextSet& s = Set();
  // This clears the setting itself, not just the display: going back to another frame type leaves
  // the backing off until it is ticked again.
  if (s.frameType == kTextFrameRect) s.backingOn = 0;
  RECT client;
  GetClientRect(panel, &client);
  TextItemPlace places[kTextPanelPlaces];
  const bool japanese = CompareNoCase(LoadStr(IDS_LOCALE), "Japanese") == 0;
  const int n = TextPanelLayout(client.right, japanese, s.shadowOn, s.frameType, s.backingOn, places);
  for (int i = 0; i < n; ++i)
    SetWindowPos(GetDlgItem(panel, places[i].id), nullptr, places[i].x, places[i].y, places[i].width,
                 places[i].height, SWP_NOZORDER | SWP_NOACTIVATE);
  // Erases the background too, since controls that moved or shrank to nothing leave their old
  // picture on the panel.
  InvalidateRect(panel, nullptr, TRUE);
}

// Every face goes into the first list, but only those with the Shift-JIS character set into the
// second. A null table leaves both lists empty.
void FillFaces(HWND panel) {
  const c_TextSet& s = Set();
  HWND latin = GetDlgItem(panel, IDC_TEXT_FACE1), japanese = GetDlgItem(panel, IDC_TEXT_FACE2);
  for (int i = 0; i < s.faceTableCount && s.faceTable; ++i) {
    const TextFaceEntry& e = s.faceTable[i];
    SendMessageA(latin, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name));
    if (e.charSet == SHIFTJIS_CHARSET) SendMessageA(japanese, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name));
  }
  // A face that is not listed leaves its list without a choice.
  for (auto [list, face] : {std::make_pair(latin, s.face1), std::make_pair(japanese, s.face2)}) {
    // Starting at -1 searches from the top of the list. When nothing matches, the result is
    // CB_ERR, which is also -1, and CB_SETCURSEL takes that as clearing the choice.
    const LRESULT found = SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face));
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  }
}

void OnInit(HWND panel) {
  c_TextSet& s = Set();
  // The fills below can send notifications back to the panel; the guard keeps them from being
  // taken as the user's changes and from arming the preview timer.
  g_guard = true;
  g_timer = -1;
  // The size starts afresh each time the panel opens; text, faces, colours and the other settings
  // are kept.
  s.stickerWidth = kStickerStartWidth;
  s.stickerHeight = kStickerStartHeight;
  SetDlgItemTextA(panel, IDC_TEXT_EDIT, s.text);
  // Selects the whole text, so that typing replaces it.
  SendDlgItemMessageA(panel, IDC_TEXT_EDIT, EM_SETSEL, 0, -1);
  FillFaces(panel);
  SetWindowInt(GetDlgItem(panel, IDC_TEXT_THICKNESS), s.frameThickness);
  HWND frames = GetDlgItem(panel, IDC_TEXT_FRAME);
  for (const char* name : kFrameNames) SendMessageA(frames, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SendMessageA(frames, CB_SETCURSEL, static_cast<WPARAM>(s.frameType), 0);
  // The styles run up to the string that is a single blank.
  HWND styles = GetDlgItem(panel, IDC_TEXT_STYLE);
  // The position in the list is stored as warpStyle, so the strings must stay in the order of the
  // styles, without gaps.
  for (int id = IDS_WARP_FIRST; id < IDS_WARP_END; ++id) {
    const char* name = LoadStr(id);
    if (std::strcmp(name, " ") == 0) break;
    SendMessageA(styles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  SendMessageA(styles, CB_SETCURSEL, static_cast<WPARAM>(s.warpStyle), 0);
  for (int id : kSliders) SetWindowInt(GetDlgItem(panel, SliderOf(id).valueId), *SliderOf(id).value);
  // Comes while the guard is still set and after the settings are in the controls, because the
  // places depend on the shadow, frame and backing settings.
  Layout(panel);
  g_guard = false;
}

// The selected entry of a list; -1 when none.
int Selection(HWND panel, int id) { return static_cast<int>(SendDlgItemMessageA(panel, id, CB_GETCURSEL, 0, 0)); }

// CB_GETLBTEXT takes no buffer size, so the length is checked first. A name that would not fit
// with its terminator, or a list without a choice, leaves the old face in place.
void TakeFace(HWND panel, int id, char* face) {
  const int i = Selection(panel, id);
  HWND list = GetDlgItem(panel, id);
  if (i < 0 || SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= kTextFaceMax) return;
  SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(face));
}

// rgb points to the first of three neighbouring fields, red, green and blue, so callers pass the
// address of the red one and the three must stay together in that order. The settings change only
// when the picker reports success.
void PickColour(HWND panel, int buttonId, int32_t* rgb, const char* title) {
  int r = rgb[0], g = rgb[1], b = rgb[2];
  if (ShowColorDlg(GetParent(panel), &r, &g, &b, title)) {
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
  }
  Repaint(panel, buttonId);
}

// A command of the panel; false when it ends without arming the preview.
bool OnCommand(HWND panel, int id, int code) {
  c_TextSet& s = Set();
  const bool lists = id == IDC_TEXT_FACE1 || id == IDC_TEXT_FACE2 || id == IDC_TEXT_STYLE || id == IDC_TEXT_FRAME;
  // Lists also notify when they open, close or gain the focus; only a new choice counts as a
  // change.
  if (lists && code != CBN_SELCHANGE) return false;
  switch (id) {
    // The panel is a child, so the modal dialog to end is its parent. False keeps a preview from
    // being armed for a dialog that is closing.
    case IDC_TEXT_OK: EndDialog(GetParent(panel), 0); return false;
    case IDC_TEXT_CANCEL: EndDialog(GetParent(panel), -1); return false;
    case IDC_TEXT_EDIT:
      // A text longer than the buffer is cut at a byte count, which can split a double-byte
      // character; the trim afterwards deals with a half left at the end.
      GetDlgItemTextA(panel, IDC_TEXT_EDIT, s.text, sizeof(s.text));
      DbcsTrimDangling(s.text);
      break;
    case IDC_TEXT_FACE1: TakeFace(panel, id, s.face1); break;
    case IDC_TEXT_FACE2: TakeFace(panel, id, s.face2); break;
    case IDC_TEXT_SHADOW:
      s.shadowOn = !s.shadowOn;
      Repaint(panel, id);
      Layout(panel);
      break;
    case IDC_TEXT_SHADOW_COLOR: PickColour(panel, id, &s.shadowR, LoadStr(IDS_SHADOW_COLOR)); break;
    case IDC_TEXT_FRAME_COLOR: PickColour(panel, id, &s.frameR, LoadStr(IDS_FRAME_COLOR)); break;
    case IDC_TEXT_BACKING_COLOR: PickColour(panel, id, &s.backingR, kBackingColourTitle); break;
    case IDC_TEXT_THICKNESS: {
      // Starts as the present thickness, so the setting stays as it is if the helper leaves the
      // value unwritten.
      int value = s.frameThickness;
      EditGetInt(panel, id, &value, kThicknessMax, 0);
      s.frameThickness = value;
      break;
    }
    case IDC_TEXT_STYLE:
      // Without a choice the selection is -1, which must not get into the settings as a style.
      if (Selection(panel, id) >= 0) s.warpStyle = Selection(panel, id);
      break;
    case IDC_TEXT_FRAME:
      if (Selection(panel, id) >= 0) s.frameType = Selection(panel, id);
      // The frame type decides which controls are visible, and the layout also turns the backing
      // off for a rectangle.
      Layout(panel);
      break;
    case IDC_TEXT_BACKING:
      s.backingOn = !s.backingOn;
      Repaint(panel, id);
      Layout(panel);
      break;
    default: break;
  }
  return true;
}

// The timer's tick: the text cut to what the decorated text takes and the
// fields rewritten, then the preview rendered again.
void OnTimer(HWND panel) {
  c_TextSet& s = Set();
  // Windows timers repeat, so it is stopped first: one change gives one preview, however many
  // changes came before it within the delay.
  NumFieldDisarm(panel, &g_timer);
  g_guard = true;
  // The cut goes into a second buffer because the source is still being read. Both have the same
  // size, so copying it back fits.
  char cut[sizeof(s.text)];
  TextCutLines(s.text, cut, sizeof(cut));
  std::strcpy(s.text, cut);
  char shown[sizeof(s.text)];
  GetDlgItemTextA(panel, IDC_TEXT_EDIT, shown, sizeof(shown));
  // Setting the text moves the caret to the start, so the field is rewritten only if the cut
  // really changed something; otherwise typing would be disturbed at every tick.
  if (std::strcmp(shown, s.text) != 0) SetDlgItemTextA(panel, IDC_TEXT_EDIT, s.text);
  NumFieldRefreshInt(panel, IDC_TEXT_THICKNESS, s.frameThickness);
  g_guard = false;
  // Comes last, once the settings hold the cut text that the preview is to show.
  RefreshWindow(GetDlgItem(GetParent(panel), IDC_TEXT_VIEW));
}

void DrawSlider(HDC dc, const RECT& r, const Slider& s) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  GdiFillRect(dc, r.left, r.top, r.right, r.bottom, kPanelFace);
  GdiSunkenBoxN(dc, r.left + 4, r.top + h / 2 - 2, r.left + w - 4, r.top + h / 2 + 2, kGroove, 2);
  // The thumb is drawn 2 to 6 pixels right of x, so its centre lies at x + 4. In a slider 144
  // wide, 0 in -20..20 gives x = 20 * 135 / 40 = 67 and a thumb from 69 to 73.
  const int x = r.left + TextSliderThumb(*s.value, s.min, s.max, w);
  GdiRaisedBoxN(dc, x + 2, r.top + 2, x + 6, r.top + h - 2, kThumb, 2);
}

// Drags the slider's value while the left button is down.
void DragSlider(HWND panel, const Slider& s) {
  HWND control = GetDlgItem(panel, s.id);
  RECT r;
  GetClientRect(control, &r);
  // Polls the button and cursor instead of waiting for mouse messages, so the whole drag happens
  // inside one WM_LBUTTONDOWN.
  while (g_Input.InputLButton()) {
    int cx, cy;
    g_Input.InputCursor(&cx, &cy);
    POINT cursor = {cx, cy};
    ScreenToClient(control, &cursor);
    // The cursor may leave the slider during the drag: the position is relative to the control and
    // the value is clamped to the range.
    const int value = TextSliderValue(cursor.x, s.min, s.max, r.right);
    // Redraws only when the value changes, so that holding the mouse still does not flicker.
    if (value != *s.value) {
      *s.value = value;
      RefreshWindow(control);
      ShowNumber(panel, s.valueId, value);
    }
  }
}

bool OnButtonDown(HWND panel, int x, int y) {
  for (int id : kSliders) {
    RECT r;
    GetDlgItemRect(panel, id, &r);
    // Right and bottom are exclusive, and a slider hidden by the layout has size zero, so it can
    // never be hit.
    if (r.right <= r.left || x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
    DragSlider(panel, SliderOf(id));
    // Armed after the drag has ended, so the preview is rendered for the final value and not for
    // each step.
    TimerArm(panel, &g_timer, kPreviewDelayMs);
    return true;
  }
  return false;
}

// Reads three neighbouring fields from the red one on, the same arrangement that PickColour
// writes.
COLORREF ColourOf(const int32_t* rgb) { return RGB(rgb[0], rgb[1], rgb[2]); }

void DrawColourButton(const DRAWITEMSTRUCT* item, COLORREF colour, const char* label) {
  const RECT& r = item->rcItem;
  // A pressed button is drawn 2 pixels smaller on every side, while its label stays where it is.
  const int o = (item->itemState & ODS_SELECTED) ? 2 : 0;
  GdiRaisedBoxN(item->hDC, r.left + o, r.top + o, r.right - 1 - o, r.bottom - 1 - o, colour, 2);
  // White on black XORed: the label shows as the inverse of the colour.
  TextDrawXor(item->hDC, r.left + 8, r.top + 4, kLabelHeight, label, nullptr);
}

void OnDrawItem(const DRAWITEMSTRUCT* item) {
  c_TextSet& s = Set();
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  GdiFillRect(dc, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0));
  switch (item->CtlID) {
    case IDC_TEXT_SHADOW: DrawCheckItem(item, LoadStr(IDS_TEXT_SHADOW), s.shadowOn); return;
    case IDC_TEXT_BACKING: DrawCheckItem(item, LoadStr(IDS_TEXT_BACKING), s.backingOn); return;
    case IDC_TEXT_SHADOW_COLOR: DrawColourButton(item, ColourOf(&s.shadowR), LoadStr(IDS_TEXT_SHADOW_COLOR)); return;
    case IDC_TEXT_FRAME_COLOR: DrawColourButton(item, ColourOf(&s.frameR), LoadStr(IDS_TEXT_FRAME_COLOR)); return;
    case IDC_TEXT_BACKING_COLOR:
      DrawColourButton(item, ColourOf(&s.backingR), LoadStr(IDS_TEXT_BACKING_COLOR));
      return;
    case IDC_TEXT_SHADOW_X:
    case IDC_TEXT_SHADOW_Y:
    case IDC_TEXT_BLUR: DrawSlider(dc, r, SliderOf(static_cast<int>(item->CtlID))); return;
    default: break;
  }
  // Other owner-drawn controls show their window text on the panel colour. The numbers beside the
  // sliders change this way: ShowNumber sets the text and then invalidates the control.
  GdiFillRect(dc, r.left, r.top, r.right, r.bottom, kPanelFace);
  char text[256] = "";
  GetWindowTextA(item->hwndItem, text, sizeof(text));
  DrawTextFit(dc, r, text, RGB(0, 0, 0), nullptr, 0, 0, 0);
}

void OnPaint(HWND panel) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(panel, &ps);
  RECT r;
  GetClientRect(panel, &r);
  GdiRaisedBoxN(dc, 0, 0, r.right - 1, r.bottom - 1, kPanelFace, 2);
  // These lines separate the groups placed by TextPanelLayout, such as the shadow from 228, the
  // frame from 334 and the backing from 382, so they must move together with its coordinates. With
  // a client height of 464 the first lies at 424, above the buttons at 436.
  for (int y : {static_cast<int>(r.bottom) - 40, 212, 316, 368}) {
    GdiLine(dc, 4, y, r.right - 4, y, kSeparatorDark);
    GdiLine(dc, 4, y + 1, r.right - 4, y + 1, kSeparatorLight);
  }
  EndPaint(panel, &ps);
}

}  // namespace

INT_PTR CALLBACK TextPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OnInit(panel); return TRUE;
    case WM_SIZE:
      // Skipped while OnInit fills the controls, which ends with a Layout of its own.
      if (!g_guard) Layout(panel);
      return TRUE;
    case WM_COMMAND:
      // Writing an edit field can send its change notification back here before the call returns;
      // without this test OnTimer's own rewriting would arm the timer again.
      if (g_guard) return TRUE;
      if (OnCommand(panel, LOWORD(wParam), HIWORD(wParam))) TimerArm(panel, &g_timer, kPreviewDelayMs);
      return TRUE;
    case WM_TIMER: OnTimer(panel); return TRUE;
    case WM_VSCROLL:
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(panel, IDC_TEXT_THICKNESS_SPIN)) {
        // This branch arms no timer itself. The guard is clear, so a change notification from the
        // rewritten field goes through OnCommand like typed input.
        int value = Set().frameThickness;
        EditSpinInt(panel, IDC_TEXT_THICKNESS, &value, kThicknessMax, 0, LOWORD(wParam));
        Set().frameThickness = value;
      }
      return TRUE;
    case WM_LBUTTONDOWN:
      // The casts to short keep the sign, as mouse coordinates are signed 16-bit values.
      return OnButtonDown(panel, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))) ? TRUE : FALSE;
    case WM_DRAWITEM: OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_PAINT: OnPaint(panel); return TRUE;
    // Stops a pending tick from reaching a panel that is being taken down.
    case WM_DESTROY: NumFieldDisarm(panel, &g_timer); return FALSE;
    default: return FALSE;
  }
}
