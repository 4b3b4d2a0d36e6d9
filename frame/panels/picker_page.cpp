/*
 * Shows the current colour on sliders, field, ramp and number fields, and turns pointer, typing
 * and spin input back into it. Input writes channels of the shared g_AppState.paint.CurColor,
 * calls SetCurColor with the model they belong to, then repaints the surfaces and rewrites fields.
 * The surfaces are subclassed child controls that read CurColor afresh on each paint, so a value
 * must be stored before the repaint. g_writing keeps the page's own field writes from being taken
 * as typing. After typing or spinning, a timer brings the fields into their canonical form.
 */
#include "frame/panels/picker_page.h"

#include <cstdint>
#include <initializer_list>

#include "core/dib/dib_rec.h"
#include "core/model/app_state.h"
#include "core/plat/modal_loop.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/cur_color.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/text_draw.h"
#include "frame/panels/color_panel.h"
#include "frame/panels/panel_frame.h"
#include "frame/panels/picker_calc.h"
#include "res/ids.h"
#include "tools/input/press_hold.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kLetter = RGB(128, 128, 128);

// The six number fields with their channel of CurColor and whether the
// channel is a hue (shown in degrees).
struct Field {
  // The field's spin bar has this id plus one; OnSpin and Layout depend on it.
  int id;
  int32_t CurColorRec::*channel;
  bool hue;
};
constexpr Field kRgbFields[3] = {
    {IDC_PICK_RED, &CurColorRec::r, false},
    {IDC_PICK_GREEN, &CurColorRec::g, false},
    {IDC_PICK_BLUE, &CurColorRec::b, false},
};
constexpr Field kHsvFields[3] = {
    {IDC_PICK_HUE, &CurColorRec::hsvH, true},
    {IDC_PICK_SAT, &CurColorRec::hsvS, false},
    {IDC_PICK_VALUE, &CurColorRec::hsvV, false},
};
// The controls whose picture depends on the colour. Letters have their own list, as they are
// subclassed too but need no repaint when the colour changes.
constexpr int kSurfaces[] = {IDC_PICK_BOX,   IDC_PICK_SLIDER0, IDC_PICK_SLIDER1, IDC_PICK_SLIDER2,
                             IDC_PICK_FIELD, IDC_PICK_RAMP};
constexpr int kLetters[] = {IDC_PICK_LETTER_R, IDC_PICK_LETTER_G, IDC_PICK_LETTER_B,
                            IDC_PICK_LETTER_H, IDC_PICK_LETTER_S, IDC_PICK_LETTER_V};

// The procedure that SurfaceProc replaced, kept from the first control only, so all subclassed
// controls must share one window procedure.
WNDPROC g_staticProc = nullptr;
int g_writing = 0;       // the page is writing its own fields
int g_reformatTimer = -1;

// A reference to the live record: an assignment through it changes the program's colour even
// before SetCurColor is called.
CurColorRec& Colour() { return g_AppState.paint.CurColor; }
int Model() { return g_AppState.paint.colorModel; }
int Percent() { return g_EnvData.colorValueDisplay == 1 ? 1 : 0; }

// A hue stays in degrees in per cent mode too, while a stored saturation of 128 shows there as 50.
int Shown(const Field& f) {
  const int value = Colour().*f.channel;
  return f.hue ? value : PickerShown(value, Percent());
}

// Null for an id outside the two tables, which is how OnTyping and OnSpin ignore other controls.
const Field* FieldOf(int id) {
  for (const Field* set : {kRgbFields, kHsvFields})
    for (int i = 0; i < 3; ++i)
      if (set[i].id == id) return &set[i];
  return nullptr;
}

// Draws a bitmap of w by h whose pixel (x, y) the function colours, at
// (left, top); nothing when it cannot be made.
template <typename ColourOf>
void DrawPixels(HDC dc, int left, int top, int w, int h, ColourOf colourOf) {
  // Callers pass the control's size less 2, which is zero or negative for a collapsed control.
  if (w < 1 || h < 1) return;
  DibRec* rec = g_DibRec.Create(w, h, 32);
  if (!rec) return;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = DibRecRow(rec, y);
    for (int x = 0; x < w; ++x) {
      int r = 0, g = 0, b = 0;
      colourOf(x, y, &r, &g, &b);
      // The bytes of a pixel lie in the order blue, green, red; the fourth is not written.
      row[4 * x] = static_cast<uint8_t>(b);
      row[4 * x + 1] = static_cast<uint8_t>(g);
      row[4 * x + 2] = static_cast<uint8_t>(r);
    }
  }
  g_DibRec.Draw(dc, rec, left, top);
  g_DibRec.Free(&rec);
}

void PaintSlider(HDC dc, int channel, int w, int h) {
  const int model = Model();
  const CurColorRec colour = Colour();
  DrawPixels(dc, 1, 1, w - 2, h - 2, [&](int x, int, int* r, int* g, int* b) {
    // x counts from inside the frame: bitmap column 0 is column 1 of the control, while w is the
    // full width.
    PickerSliderColour(model, channel, PickerSliderColumnValue(x, w), colour, r, g, b);
  });
  GdiRectFrame(dc, 0, 0, w - 1, h - 1, kBlack);
  // PickerChannel wants a reference it could write through, so it gets a copy and painting leaves
  // CurColor alone.
  CurColorRec copy = colour;
  const int x = PickerSliderMarkerX(model, channel, *PickerChannel(copy, model, channel), w);
  GdiXorDotLine(dc, x, 0, x, h);
}

void PaintField(HDC dc, int w, int h) {
  // Below 6 pixels either way nothing is drawn, not even the frame.
  if (w - 2 < 4 || h - 2 < 4) return;
  DrawPixels(dc, 1, 1, w - 2, h - 2, [&](int x, int y, int* r, int* g, int* b) {
    PickerFieldColour(x, y, w, h, r, g, b);
  });
  GdiRectFrame(dc, 0, 0, w - 1, h - 1, kBlack);
  int x, y;
  PickerFieldCross(Colour().hsvH, Colour().hsvS, w, h, &x, &y);
  const int saved = SaveDC(dc);
  // The arms can reach past the control: at hue 0 the horizontal one starts at column -3.
  IntersectClipRect(dc, 0, 0, w, h);
  // PickerFieldCross counts from inside the frame; adding 1 gives control coordinates, and both
  // arms are centred there.
  GdiXorDotLine(dc, x - 3, y + 1, x + 5, y + 1);
  GdiXorDotLine(dc, x + 1, y - 3, x + 1, y + 5);
  RestoreDC(dc, saved);
}

void PaintRamp(HDC dc, int w, int h) {
  DrawPixels(dc, 1, 1, w - 2, h - 2, [&](int x, int, int* r, int* g, int* b) {
    *r = *g = *b = PickerRampLevel(x, w);
  });
  GdiRectFrame(dc, 0, 0, w - 1, h - 1, kBlack);
  const int x = PickerRampMarkerX(Colour().hsvV, w);
  GdiXorDotLine(dc, x, 0, x, h);
}

void PaintBox(HDC dc, int w, int h) {
  const CurColorRec& c = Colour();
  GdiFillRect(dc, 0, 0, w, h, RGB(c.r & 255, c.g & 255, c.b & 255));
  GdiRectFrame(dc, 0, 0, w - 1, h - 1, kWhite);
  GdiRectFrame(dc, 1, 1, w - 2, h - 2, kBlack);
}

void PaintLetter(HWND control, HDC dc, int w, int h) {
  GdiFillRect(dc, 0, 0, w, h, kDlgFaceColor);
  char letter[8] = "";
  GetWindowTextA(control, letter, sizeof(letter));
  DrawTextAt(dc, 2, 2, 12, letter, kLetter, nullptr, nullptr);
}

// Each surface of the page paints itself whole, its marker included, so a
// repaint for any reason shows every marker exactly once.
LRESULT CALLBACK SurfaceProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  // Reports the erase as done, because the painters fill the control themselves and an erase
  // before that would flicker.
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return CallWindowProcA(g_staticProc, control, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(control, &paint);
  RECT r;
  GetClientRect(control, &r);
  const int id = GetDlgCtrlID(control);
  // The slider ids must be consecutive, since the distance from the first one is the channel. The
  // letters take the default case.
  switch (id) {
    case IDC_PICK_SLIDER0:
    case IDC_PICK_SLIDER1:
    case IDC_PICK_SLIDER2:
      PaintSlider(dc, id - IDC_PICK_SLIDER0, r.right, r.bottom);
      break;
    case IDC_PICK_FIELD:
      PaintField(dc, r.right, r.bottom);
      break;
    case IDC_PICK_RAMP:
      PaintRamp(dc, r.right, r.bottom);
      break;
    case IDC_PICK_BOX:
      PaintBox(dc, r.right, r.bottom);
      break;
    default:
      PaintLetter(control, dc, r.right, r.bottom);
      break;
  }
  EndPaint(control, &paint);
  return 0;
}

void Subclass(HWND page, int id) {
  HWND control = GetDlgItem(page, id);
  if (!control) return;
  WNDPROC old = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SurfaceProc)));
  if (!g_staticProc) g_staticProc = old;
}

void RepaintSurfaces(HWND page) {
  for (int id : kSurfaces)
    if (HWND control = GetDlgItem(page, id)) RefreshWindow(control);
}

void WriteFields(HWND page, const Field (&set)[3]) {
  // Setting an edit's text sends EN_CHANGE, which would reach OnTyping and store the rounded
  // number: in per cent mode 129 shows as 51 and would come back as 130. The counter makes
  // OnTyping return early.
  ++g_writing;
  for (const Field& f : set)
    if (HWND control = GetDlgItem(page, f.id)) {
      SetWindowInt(control, Shown(f));
      // Paints the number at once instead of when the message queue runs empty, so it keeps up
      // with a drag.
      UpdateWindow(control);
    }
  --g_writing;
}

void WriteAllFields(HWND page) {
  WriteFields(page, kRgbFields);
  WriteFields(page, kHsvFields);
}

// The fields in their canonical form, 500 ms after the last typing: a value
// that was clamped or converted shows as it was stored.
void Reformat(HWND page) {
  // Disarmed first, so one arming leads to one reformat.
  NumFieldDisarm(page, &g_reformatTimer);
  ++g_writing;
  for (const Field* set : {kRgbFields, kHsvFields})
    for (int i = 0; i < 3; ++i) NumFieldRefreshInt(page, set[i].id, Shown(set[i]));
  --g_writing;
}

// The common end of typing and spinning: stores the shown value in its channel, lets SetCurColor
// work from the set it belongs to, and refreshes the rest of the page.
void ApplyField(HWND page, const Field& f, int shown) {
  Colour().*f.channel = f.hue ? shown : PickerStored(shown, Percent());
  const bool rgb = f.id == IDC_PICK_RED || f.id == IDC_PICK_GREEN || f.id == IDC_PICK_BLUE;
  SetCurColor(rgb ? kColorFromRgb : kColorFromHsv);
  RepaintSurfaces(page);
  // Only the other set is rewritten. Replacing the text being typed would get in the user's way,
  // so this field's own set waits for Reformat.
  WriteFields(page, rgb ? kHsvFields : kRgbFields);
  NumFieldArm(page, &g_reformatTimer);
}

void OnTyping(HWND page, int id) {
  const Field* f = FieldOf(id);
  if (!f || g_writing) return;
  // Seeded with the current value, which stays in force if EditGetInt leaves it unchanged.
  int shown = Shown(*f);
  EditGetInt(page, id, &shown, PickerFieldLimit(f->hue, Percent()), 0);
  ApplyField(page, *f, shown);
}

void OnSpin(HWND page, HWND bar, WPARAM code) {
  const Field* f = FieldOf(GetDlgCtrlID(bar) - 1);
  if (!f) return;
  int shown = Shown(*f);
  // Writing the stepped text applies it through the field's change notice;
  // the value is then stored once more.
  EditSpinInt(page, f->id, &shown, PickerFieldLimit(f->hue, Percent()), 0, code);
  ApplyField(page, *f, shown);
}

// After a change made on the page by the pointer: the surfaces and both
// sets of fields follow.
void Changed(HWND page, int model) {
  SetCurColor(model);
  RepaintSurfaces(page);
  WriteAllFields(page);
}

POINT CursorIn(HWND control) {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(control, &p);
  return p;
}

SIZE ClientSize(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  return SIZE{r.right, r.bottom};
}

void PressBox(HWND box, int right) {
  const SIZE s = ClientSize(box);
  HDC dc = GetDC(box);
  GdiXorRect(dc, 2, 2, s.cx - 3, s.cy - 3);
  PressHold(box, right).Wait();
  // Drawing the same XOR rectangle again restores the pixels. The box may have been destroyed
  // during the wait, hence the test.
  if (IsWindow(box)) GdiXorRect(dc, 2, 2, s.cx - 3, s.cy - 3);
  ReleaseDC(box, dc);
  char text[128];
  PickerBoxText(Colour(), Percent(), text, sizeof(text));
  ShowMsgBox(g_hFrameWnd, text, kAppTitle, kMsgOk);
}

void PressField(HWND page, HWND field, int right) {
  PressHold press(field, right);
  while (press.Held()) {
    const POINT p = CursorIn(field);
    const SIZE s = ClientSize(field);
    int hue, saturation;
    PickerFieldPick(p.x, p.y, s.cx, s.cy, &hue, &saturation);
    CurColorRec& c = Colour();
    // An unchanged pick skips the repaint; the loop still asks Held() again, so it ends with the
    // release.
    if (hue == c.hsvH && saturation == c.hsvS) continue;
    c.hsvH = hue;
    c.hsvS = saturation;
    if (c.hsvV == 0) c.hsvV = 255;  // a pick from black shows the hue
    Changed(page, kColorFromHsv);
  }
}

// A press on a ramp or slider: the left button follows the cursor while it
// is held, the right one moves the value one step toward the cursor and
// waits for the release.
template <typename Pick>
void DragValue(HWND page, HWND control, int right, int* value, int model, Pick pick) {
  PressHold press(control, right);
  auto step = [&](bool oneStep) {
    const POINT p = CursorIn(control);
    const int target = pick(p.x, ClientSize(control).cx);
    // From 100 with the target at 180, a right press gives 101 and the left button 180. On the
    // target itself the value stays and nothing is repainted.
    const int next = !oneStep ? target : target > *value ? *value + 1 : target < *value ? *value - 1 : *value;
    if (next == *value) return;
    *value = next;
    Changed(page, model);
  };
  if (right) {
    step(true);
    press.Wait();
    return;
  }
  while (press.Held()) step(false);
}

void PressModel(HWND page, HWND button) {
  HMENU menu = LoadMenuA(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page, GWLP_HINSTANCE)), "zkChannelModeMenu");
  if (!menu) return;
  RECT r;
  GetWindowRect(button, &r);
  const int chosen = static_cast<int>(ModalPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD | TPM_LEFTALIGN, r.left,
                                                     r.top, page, nullptr));
  // Frees the popup submenu as well; chosen is a plain number by now.
  DestroyMenu(menu);
  if (chosen >= CMD_MODEL_MENU_RGB && chosen <= CMD_MODEL_MENU_HLS) {
    g_AppState.paint.colorModel = chosen;
    // CurColor does not change, and the number fields show the same six channels under every
    // model, so only the surfaces need repainting.
    RepaintSurfaces(page);
  }
}

// Compares in screen coordinates. The right and bottom edges count as outside, so a control of
// zero size is never hit.
bool CursorOver(HWND control) {
  if (!control) return false;
  POINT p;
  GetCursorPos(&p);
  RECT r;
  GetWindowRect(control, &r);
  return PtInRect(&r, p) != 0;
}

// The press arrives at the page, which looks for the control under the cursor itself. The first
// hit in this order takes the press.
void OnPress(HWND page, int right) {
  if (HWND box = GetDlgItem(page, IDC_PICK_BOX); CursorOver(box)) return PressBox(box, right);
  if (HWND field = GetDlgItem(page, IDC_PICK_FIELD); CursorOver(field)) return PressField(page, field, right);
  if (HWND ramp = GetDlgItem(page, IDC_PICK_RAMP); CursorOver(ramp))
    return DragValue(page, ramp, right, &Colour().hsvV, kColorFromHsv, PickerRampPick);
  for (int channel = 0; channel < 3; ++channel) {
    HWND slider = GetDlgItem(page, IDC_PICK_SLIDER0 + channel);
    if (!CursorOver(slider)) continue;
    // Read once for the whole press: the channel pointer, its limit and the model given to
    // SetCurColor must belong together.
    const int model = Model(), max = PickerChannelMax(model, channel);
    DragValue(page, slider, right, PickerChannel(Colour(), model, channel), model,
              [max](int x, int w) { return PickerSliderPick(x, w, max); });
    return;
  }
  if (HWND button = GetDlgItem(page, IDC_PICK_MODEL); CursorOver(button)) return PressModel(page, button);
  // A press beside the controls is still followed to its release.
  PressHold(page, right).Wait();
}

void Move(HWND page, int id, int x, int y, int w, int h) {
  if (HWND control = GetDlgItem(page, id)) MoveWindow(control, x, y, w, h, TRUE);
}

// The right 60 pixels are fixed for letters, fields and bars, while sliders, field and ramp
// stretch. With W = 200 a slider runs from 26 to 140, its letter starts at 140, the number field
// at 156 and the bar covers 188 to 196.
void Layout(HWND page, int W) {
  Move(page, IDC_PICK_BOX, 4, 2, 20, 66);
  const Field* sets[2] = {kRgbFields, kHsvFields};
  for (int i = 0; i < 3; ++i) {
    Move(page, IDC_PICK_SLIDER0 + i, 26, 2 + 24 * i, W - 86, 18);
    Move(page, IDC_PICK_LETTER_R + i, W - 60, 2 + 24 * i, 16, 18);
    Move(page, sets[0][i].id, W - 44, 2 + 24 * i, 32, 18);
    Move(page, sets[0][i].id + 1, W - 12, 2 + 24 * i, 8, 18);
    Move(page, IDC_PICK_LETTER_H + i, W - 60, 72 + 26 * i, 16, 18);
    Move(page, sets[1][i].id, W - 44, 72 + 26 * i, 32, 18);
    Move(page, sets[1][i].id + 1, W - 12, 72 + 26 * i, 8, 18);
  }
  Move(page, IDC_PICK_FIELD, 4, 72, W - 64, 48);
  Move(page, IDC_PICK_RAMP, 4, 124, W - 64, 16);
  Move(page, IDC_PICK_MODEL, 44, 80, 0, 0);
}

HWND g_palette = nullptr;  // the page's own palette

}  // namespace

INT_PTR CALLBACK PickerPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = 0;
  if (PanelBackground(page, message, kDlgFaceColor, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      // Subclassing needs the controls to exist, which a dialog guarantees by the time of
      // WM_INITDIALOG.
      for (int id : kSurfaces) Subclass(page, id);
      for (int id : kLetters) Subclass(page, id);
      WriteAllFields(page);
      g_palette = CreateDialogParamA(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page, GWLP_HINSTANCE)),
                                     IDD_PALETTE_PAGE, page, PalettePageProc, 0);
      return TRUE;
    case WM_SIZE: {
      const int W = LOWORD(lParam), H = HIWORD(lParam);
      Layout(page, W);
      // On a page 145 pixels high or less the palette keeps a height of 1 instead of going to zero
      // or below.
      if (g_palette) MoveWindow(g_palette, 4, 152, W - 8, H - 144 > 1 ? H - 144 : 1, TRUE);
      // The surfaces draw their ramps to their width, so all of them again.
      RepaintAfterLayout(page);
      return TRUE;
    }
    case WM_PAINT: {
      // There is nothing to draw, but the update region has to be validated or WM_PAINT would keep
      // coming.
      PAINTSTRUCT paint;
      BeginPaint(page, &paint);
      EndPaint(page, &paint);
      return TRUE;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE) OnTyping(page, LOWORD(wParam));
      return TRUE;
    case WM_VSCROLL:
      OnSpin(page, reinterpret_cast<HWND>(lParam), wParam);
      return TRUE;
    case WM_TIMER:
      Reformat(page);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnPress(page, message == WM_RBUTTONDOWN);
      return TRUE;
    // Only the display follows here. CurColor is not written and SetCurColor not called, so the
    // notice leads to no further change.
    case kColorChangedMsg:
      RepaintSurfaces(page);
      WriteAllFields(page);
      return TRUE;
    case WM_DESTROY:
      NumFieldDisarm(page, &g_reformatTimer);
      // The palette is a child window and is destroyed with the page; only the handle has to be
      // forgotten, so that WM_SIZE does not use it again.
      g_palette = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}
