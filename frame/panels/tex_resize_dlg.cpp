/*
 * Runs a modal dialog that sets a texture's size, spacing and rotation, with a preview beside a
 * panel of controls. The dialog, panel and preview procedures share the one record
 * g_TexResizeState, so only one such dialog can be open at a time. Panel input changes the state
 * and arms a timer; when it fires, the preview is repainted and rebuilds its picture from the
 * source bitmap. TexResizeBegin runs before the dialog is created and TexResizeOpen before the
 * panel, because the panel's controls start from the state.
 */
#include "frame/panels/tex_resize_dlg.h"

#include <cstdio>
#include <initializer_list>

#include "core/dib/dib.h"
#include "core/model/tex_resize_state.h"
#include "core/plat/modal_loop.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "frame/panels/panel_frame.h"
#include "res/ids.h"
#include "tools/input/press_hold.h"

namespace {

constexpr COLORREF kPanelColour = RGB(185, 208, 222);
constexpr int kClientWidth = 640, kClientHeight = 480;
constexpr int kRotationChoices = 5;

// Null while no dialog is open or when the view could not be created, so it is tested before use.
HWND g_preview = nullptr;
HWND g_panel = nullptr;
// Taken from the first track; both tracks are static controls and share it.
WNDPROC g_trackProc = nullptr;

TexResizeState& State() { return g_TexResizeState; }
HINSTANCE Instance(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }

// The slider of row 0 (size) or 1 (spacing).
int& SliderValue(int row) { return row == 0 ? State().size : State().spacing; }
int SliderMax(int row) { return row == 0 ? State().sizeMax : State().spacingMax; }

// The row is the distance from the first track's id, so the two track ids must be consecutive. The
// label and value ids follow the same rule.
void PaintTrack(HWND track, HDC dc) {
  RECT r;
  GetClientRect(track, &r);
  const int w = r.right, h = r.bottom, row = GetDlgCtrlID(track) - IDC_TEX_TRACK_SIZE;
  GdiFillRect(dc, 0, 0, w, h, kPanelColour);
  GdiSunkenBoxN(dc, 4, h / 2 - 2, w - 4, h / 2 + 2, RGB(96, 96, 96), 2);
  // The knob is 4 pixels wide and begins 2 to the right of the column TexKnobX gives.
  const int k = TexKnobX(w, SliderValue(row), SliderMax(row));
  GdiRaisedBoxN(dc, k + 2, 2, k + 6, h - 2, RGB(240, 240, 240), 2);
}

// A track paints its groove and knob itself whenever it is repainted.
LRESULT CALLBACK TrackProc(HWND track, UINT message, WPARAM wParam, LPARAM lParam) {
  // No erase is needed, as PaintTrack begins by filling the whole track.
  if (message == WM_ERASEBKGND) return 1;
  if (message != WM_PAINT) return CallWindowProcA(g_trackProc, track, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(track, &paint);
  PaintTrack(track, dc);
  EndPaint(track, &paint);
  return 0;
}

// Controls are created with no size and get their place in OnPanelSize. For a child window the
// menu argument carries the control id.
HWND Make(HWND panel, const char* cls, DWORD style, int id, const char* text = "") {
  return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, panel,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(panel), nullptr);
}

// The angle and its spin bar accept input only while the free rotation is chosen, so this has to
// follow every change of the rotation.
void EnableAngle(HWND panel) {
  const BOOL free = State().rotation == kTexRotateFree;
  EnableWindow(GetDlgItem(panel, IDC_TEX_ANGLE), free);
  EnableWindow(GetDlgItem(panel, IDC_TEX_ANGLE_SPIN), free);
}

void RepaintSliders(HWND panel) {
  for (int id : {IDC_TEX_TRACK_SIZE, IDC_TEX_TRACK_SPACING, IDC_TEX_VALUE_SIZE, IDC_TEX_VALUE_SPACING})
    if (HWND control = GetDlgItem(panel, id)) RefreshWindow(control);
}

// Each choice draws its mark by comparing its own index with the state, so a new choice must
// repaint the old one as well.
void RepaintChoices(HWND panel) {
  for (int i = 0; i < kRotationChoices; ++i) RefreshWindow(GetDlgItem(panel, IDC_TEX_ROTATE_FIRST + i));
}

// Leaves the preview's repaint, with its rotation and resize, to OnPanelTimer. The timer id lives
// in the state, where OnPanelTimer and WM_DESTROY find it to disarm.
void ArmRedraw(HWND panel) { NumFieldArm(panel, &State().timerId); }

void OnPanelInit(HWND panel) {
  g_panel = panel;
  for (int row = 0; row < 2; ++row) {
    HWND track = Make(panel, "static", 0, IDC_TEX_TRACK_SIZE + row);
    WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(track, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TrackProc)));
    // Kept from the first track only; TrackProc passes on to it whatever it does not handle.
    if (!g_trackProc) g_trackProc = old;
    Make(panel, "button", BS_OWNERDRAW, IDC_TEX_LABEL_SIZE + row);
    Make(panel, "button", BS_OWNERDRAW, IDC_TEX_VALUE_SIZE + row);
  }
  for (int i = 0; i < kRotationChoices; ++i) Make(panel, "button", BS_OWNERDRAW, IDC_TEX_ROTATE_FIRST + i);
  Make(panel, "edit", WS_BORDER | ES_AUTOHSCROLL, IDC_TEX_ANGLE);
  Make(panel, "scrollbar", SBS_VERT, IDC_TEX_ANGLE_SPIN);
  EnableAngle(panel);
  SetWindowFloat(GetDlgItem(panel, IDC_TEX_ANGLE), State().angle);
}

void Place(HWND panel, int id, int x, int y, int w, int h) {
  if (HWND control = GetDlgItem(panel, id)) MoveWindow(control, x, y, w, h, TRUE);
}

// With W = 304 the margin x is 15: the label covers 15 to 63, the track 63 to 249, and the value
// starts at 249.
void OnPanelSize(HWND panel, int W) {
  const int x = W / 20;
  Place(panel, IDC_TEX_RESET, 32, 380, 102, 22);
  Place(panel, IDOK, 81, 436, 102, 22);
  Place(panel, IDCANCEL, 185, 436, 102, 22);
  // Spacing and the free angle are offered for transparent textures only. Otherwise the second row
  // keeps the zero size it was created with and cannot be seen or pressed.
  const int rows = State().transparent ? 2 : 1;
  for (int r = 0; r < rows; ++r) {
    const int y = 40 + 32 * r;
    Place(panel, IDC_TEX_TRACK_SIZE + r, x + 48, y + 8, W - 2 * x - 88, 16);
    Place(panel, IDC_TEX_LABEL_SIZE + r, x, y, 48, 32);
    Place(panel, IDC_TEX_VALUE_SIZE + r, W - x - 40, y, 32, 32);
  }
  // The choices stand 36 pixels apart from 144 to 252; the fifth, when offered, continues the
  // series at 288.
  for (int i = 0; i < 4; ++i) Place(panel, IDC_TEX_ROTATE_FIRST + i, x, 144 + 36 * i, 128, 24);
  if (State().transparent) {
    Place(panel, IDC_TEX_ROTATE_LAST, x, 288, 128, 24);
    Place(panel, IDC_TEX_ANGLE, x + 144, 288, 64, 24);
    Place(panel, IDC_TEX_ANGLE_SPIN, x + 208, 288, 12, 24);
  } else {
    for (int id : {IDC_TEX_ROTATE_LAST, IDC_TEX_ANGLE, IDC_TEX_ANGLE_SPIN}) Place(panel, id, 0, 0, 0, 0);
  }
}

void OnPanelPaint(HWND panel) {
  PAINTSTRUCT paint;
  // This pair only validates the update region. The drawing below goes through GetDC, which is not
  // limited to that region, so the panel is drawn whole each time.
  BeginPaint(panel, &paint);
  EndPaint(panel, &paint);
  RECT r;
  GetClientRect(panel, &r);
  HDC dc = GetDC(panel);
  GdiRaisedBoxN(dc, 0, 0, r.right - 1, r.bottom - 1, kPanelColour, 2);
  // A dark line over a light one makes an engraved rule above the buttons: at a client height of
  // 464 the lines lie at 424 and 425, and the buttons start at 436.
  GdiLine(dc, 4, r.bottom - 40, r.right - 4, r.bottom - 40, RGB(111, 125, 133));
  GdiLine(dc, 4, r.bottom - 39, r.right - 4, r.bottom - 39, kDlgFaceColor);
  ReleaseDC(panel, dc);
  // Comes last, so that the children appear on top of the box just drawn.
  for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) RefreshWindow(child);
}

void DrawPanelItem(const DRAWITEMSTRUCT* item) {
  const RECT& r = item->rcItem;
  HDC dc = item->hDC;
  const int id = static_cast<int>(item->CtlID);
  GdiFillRect(dc, 0, 0, r.right - r.left - 1, r.bottom - r.top - 1, RGB(0, 0, 0));
  if (id >= IDC_TEX_ROTATE_FIRST && id <= IDC_TEX_ROTATE_LAST) {
    // The strings must be numbered in the same order as the choices, since the rotation indexes
    // both.
    DrawCheckItemBmp(item, LoadStr(IDS_TEX_ROTATE_NONE + id - IDC_TEX_ROTATE_FIRST),
                     id - IDC_TEX_ROTATE_FIRST == State().rotation);
    return;
  }
  GdiFillRect(dc, r.left, r.top, r.right, r.bottom, kPanelColour);
  if (id == IDC_TEX_LABEL_SIZE || id == IDC_TEX_LABEL_SPACING) {
    DrawTextAt(dc, 0, 12, 12, LoadStr(id == IDC_TEX_LABEL_SIZE ? IDS_TEX_SIZE : IDS_TEX_SPACING), RGB(0, 0, 0),
               nullptr, nullptr);
  } else if (id == IDC_TEX_VALUE_SIZE || id == IDC_TEX_VALUE_SPACING) {
    char text[16];
    // Padded to three places, so 75 is drawn with a space before it.
    std::snprintf(text, sizeof(text), "%3d%%", SliderValue(id - IDC_TEX_VALUE_SIZE));
    DrawTextAt(dc, 4, 12, 12, text, RGB(0, 0, 0), nullptr, nullptr);
  }
}

// A press inside a track drags its slider: the value follows the cursor
// from the press until the button is released (a click that is served
// after its release still sets it once); the preview follows 500 ms after.
void OnPanelPress(HWND panel, int right) {
  POINT p;
  GetCursorPos(&p);
  for (int row = 0; row < 2; ++row) {
    HWND track = GetDlgItem(panel, IDC_TEX_TRACK_SIZE + row);
    RECT r;
    // A track of zero size never contains the cursor, which leaves out the spacing row when it is
    // not laid out.
    if (!track || !GetWindowRect(track, &r) || !PtInRect(&r, p)) continue;
    PressHold press(panel, right);
    do {
      POINT at;
      GetCursorPos(&at);
      ScreenToClient(track, &at);
      RECT client;
      GetClientRect(track, &client);
      // Read on each turn, so pressing or releasing Shift in the middle of a drag takes effect at
      // once.
      const int step = right || GetKeyState(VK_SHIFT) < 0;
      const int v = TexSliderValue(at.x, client.right, SliderMax(row), step);
      // In this loop continue goes on to the Held() test, so a resting cursor does not keep the
      // drag alive after the release.
      if (v == SliderValue(row)) continue;
      SliderValue(row) = v;
      RefreshWindow(track);
      RefreshWindow(GetDlgItem(panel, IDC_TEX_VALUE_SIZE + row));
    } while (press.Held());
    // Armed once after the drag; during it only the track and its number are repainted.
    ArmRedraw(panel);
    return;
  }
}

void OnPanelCommand(HWND panel, int id) {
  TexResizeState& s = State();
  if (id >= IDC_TEX_ROTATE_FIRST && id <= IDC_TEX_ROTATE_LAST) {
    s.rotation = id - IDC_TEX_ROTATE_FIRST;
    RepaintChoices(panel);
    EnableAngle(panel);
    ArmRedraw(panel);
  } else if (id == IDC_TEX_ANGLE) {
    // The notification code is not looked at, so any notice from the edit reads the angle again.
    EditGetFloat(panel, IDC_TEX_ANGLE, &s.angle, kTexAngleMax, 0.0f);
    ArmRedraw(panel);
  } else if (id == IDC_TEX_RESET) {
    // The state is reset first, because the repaints and EnableAngle below read it.
    TexResizeReset(s);
    RepaintChoices(panel);
    SetWindowFloat(GetDlgItem(panel, IDC_TEX_ANGLE), 0.0f);
    EnableAngle(panel);
    RepaintSliders(panel);
    ArmRedraw(panel);
  } else if (id == IDOK || id == IDCANCEL) {
    // The panel is only a child window; the modal dialog to end is its parent.
    EndDialog(GetParent(panel), id == IDOK ? 1 : 0);
  }
}

void OnPanelTimer(HWND panel) {
  // Disarmed first, so one arming gives one repaint.
  NumFieldDisarm(panel, &State().timerId);
  if (g_preview) RefreshWindow(g_preview);
  // The text is brought into form here, not at each keystroke, so it does not change under the
  // user's typing.
  if (State().rotation == kTexRotateFree) NumFieldRefreshFloat(panel, IDC_TEX_ANGLE, State().angle);
}

// The preview: turned as chosen (the free angle with its fraction), scaled
// with the fast nearest pixel, centred on white and cut at the edges.
void PaintPreview(HWND view) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(view, &paint);
  RECT r;
  GetClientRect(view, &r);
  GdiFillRect(dc, 0, 0, r.right, r.bottom, RGB(255, 255, 255));
  const TexResizeState& s = State();
  c_Vms* source = s.preview;
  if (source) {
    // The source is the bitmap given to TexResizeDlg and is not freed here. turned and shown may
    // be new bitmaps, and each is freed once it is no longer needed, unless it is still the
    // source.
    c_Vms* turned = source;
    // RotateQuarter takes a code one below the rotation: rotation 1 passes 0.
    if (s.rotation >= kTexRotateRight && s.rotation <= kTexRotateLeft) turned = g_Dib.RotateQuarter(source, s.rotation - 1);
    else if (s.rotation == kTexRotateFree) turned = g_Dib.RotateFree32(source, s.angle);
    c_Vms* shown = turned;
    // At 100 per cent the turned bitmap is drawn as it is. Otherwise the resized copy takes its
    // place, and the turned one is freed even if Resize returned null.
    if (turned && s.size != 100) {
      shown = g_Dib.Resize(turned, TexScaledSide(turned->width, s.size), TexScaledSide(turned->height, s.size), 0, 0);
      if (turned != source) g_Vms.VmsFree(&turned);
    }
    // A turn or resize that returned null leaves just the white background.
    if (shown) {
      const int saved = SaveDC(dc);
      IntersectClipRect(dc, 0, 0, r.right - 1, r.bottom - 1);
      // A picture larger than the view gets a negative offset and loses equal parts on both sides:
      // 400 pixels in a view of 304 start at -48.
      g_Dib.Draw(dc, shown, (r.right - shown->width) / 2, (r.bottom - shown->height) / 2);
      RestoreDC(dc, saved);
      if (shown != source) g_Vms.VmsFree(&shown);
    }
  }
  EndPaint(view, &paint);
}

void OnDialogInit(HWND dialog) {
  // Must come before the panel is created, as OnPanelInit reads the state.
  TexResizeOpen(State());
  RECT frame = {0, 0, kClientWidth, kClientHeight};
  // SetWindowPos takes the outer size, so the wanted client area is enlarged by the frame and
  // title first.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
  PlaceWindow(dialog, 1);
  // The window class must have been registered by now; without it no view is made and the dialog
  // runs without a preview.
  g_preview = CreateWindowExA(0, "TexResizeViewClass", "", WS_CHILD | WS_VISIBLE, 8, 8, 304, 464, dialog,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TEX_PREVIEW)), Instance(dialog),
                              nullptr);
  // Creating the panel sends WM_INITDIALOG, which makes its controls; the move after it sends
  // WM_SIZE, which places them.
  HWND panel = CreateDialogParamA(Instance(dialog), IDD_TEX_RESIZE_BASE, dialog, TexResizeBaseProc, 0);
  if (panel) MoveWindow(panel, 328, 8, 304, 464, TRUE);
  if (g_preview) InvalidateRect(g_preview, nullptr, TRUE);
}

}  // namespace

// The preview bitmap is borrowed for the length of the call and may be null, in which case the
// state begins with a side of 1 by 1. size, angle and rotation are written after a cancel too, so
// the return value has to be tested before they are used. The spacing is not handed back here and
// stays in the state.
int TexResizeDlg(HWND owner, c_Vms* preview, int* size, float* angle, int* rotation, int transparent) {
  TexResizeState& s = State();
  s.preview = preview;
  TexResizeBegin(s, preview ? preview->width : 1, preview ? preview->height : 1, transparent);
  const INT_PTR result = ModalDialogBox(Instance(owner), IDD_TEX_RESIZE, owner, TexResizeDlgProc, 0);
  // Cleared so that the shared state does not keep a pointer to a bitmap the caller may free.
  s.preview = nullptr;
  *size = s.size;
  *angle = s.angle;
  *rotation = s.rotation;
  // Any result other than 1 counts as cancelled.
  return result == 1 ? 1 : 0;
}

INT_PTR CALLBACK TexResizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  INT_PTR result = 0;
  if (PanelBackground(dialog, message, kDlgFaceColor, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      OnDialogInit(dialog);
      return TRUE;
    case WM_COMMAND:
      // Enter and Escape can arrive at the dialog itself as IDOK and IDCANCEL, apart from the
      // panel's own buttons.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
      return TRUE;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command itself, so they are masked off before the
      // comparison.
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      EndDialog(dialog, 0);
      return TRUE;
    case WM_PAINT:
      PaintDialog(dialog);
      return TRUE;
    case WM_DESTROY:
      TexResizeClose(State());
      g_preview = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK TexResizeBaseProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnPanelInit(panel);
      return TRUE;
    case WM_SIZE:
      OnPanelSize(panel, LOWORD(lParam));
      return TRUE;
    case WM_PAINT:
      OnPanelPaint(panel);
      return TRUE;
    case WM_DRAWITEM:
      DrawPanelItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnPanelPress(panel, message == WM_RBUTTONDOWN);
      return TRUE;
    case WM_COMMAND:
      OnPanelCommand(panel, LOWORD(wParam));
      return TRUE;
    case WM_VSCROLL:
      // The handle tells which bar was moved; only the angle's bar changes the state.
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(panel, IDC_TEX_ANGLE_SPIN))
        EditSpinFloat(panel, IDC_TEX_ANGLE, &State().angle, kTexAngleMax, 0.0f, wParam);
      ArmRedraw(panel);
      return TRUE;
    case WM_TIMER:
      OnPanelTimer(panel);
      return TRUE;
    case WM_DESTROY:
      // The timer belongs to the panel's window, so it is disarmed while that still exists.
      NumFieldDisarm(panel, &State().timerId);
      if (g_panel == panel) g_panel = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

// The view takes no input: a left press is answered and dropped, and what it shows follows from
// the state alone.
LRESULT CALLBACK TexResizeViewProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintPreview(view);
      return 0;
    case WM_CREATE:
    case WM_SIZE:
    case WM_LBUTTONDOWN:
      return 0;
    default:
      return DefWindowProcA(view, message, wParam, lParam);
  }
}
