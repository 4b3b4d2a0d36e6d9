// The compositing dialog "画像の合成": the picture of another open canvas
// laid onto the active one as a new layer, with its opacity, size,
// gradation pattern and place chosen over a preview. The outer dialog holds
// the preview window and the panel; the panel refreshes the preview 500 ms
// after the last change.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/str_util.h"
#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/doc/scr_row.h"
#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "core/vms/vms.h"
#include "core/win/gdi_draw.h"
#include "effects/geometry/geometry.h"
#include "effects/geometry/mix_calc.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "res/ids.h"
#include "tools/input/input.h"
#include "tools/select/sel_commit.h"
#include "tools/tone/tone.h"

namespace {

constexpr int kMixDocMax = 100;
constexpr int kClientWidth = 640, kClientHeight = 480;
constexpr UINT kTimerMs = 500;
constexpr COLORREF kPanelFace = RGB(185, 208, 222);
constexpr COLORREF kPanelDark = RGB(111, 125, 133);
constexpr COLORREF kPanelLight = RGB(224, 223, 227);

// The one state shared by the outer dialog, the panel and the view, whose procedures reach it as a
// global. MixOpen clears it before and after each run; cleared, it has null windows and a null
// target, which the timer, drag and paint code test before they work. The canvases in docs are
// borrowed, not owned.
struct MixState {
  CanvData* docs[kMixDocMax];
  int count;
  // Index into docs and also the row selected in the list.
  int chosen;
  CanvData* target;
  HWND outer, view, panel;
  MixSettings settings;
  int timerId;
  int syncing;  // the edits are being written by the dialog itself
};

MixState g_mix;
// Written by MixPreviewPaint and read by MixViewDrag, so a drag is measured against the picture
// last painted. While it is all zero, a drag returns at once.
MixViewGeom g_geom;
// The chosen source as the preview shows it, taken once for the repaints
// of a drag or an opacity change; dropped when the dialog ends.
MixSourceCache g_shown;

HWND Item(int id) { return GetDlgItem(g_mix.panel, id); }

// Returns a reference, so callers both read and set through it. The index is the same offset that
// is added to IDC_MIX_TRACK, IDC_MIX_EDIT and the other slider items: 0 for opacity, 1 for size.
int32_t& SliderValue(int i) { return i == 0 ? g_mix.settings.opacity : g_mix.settings.size; }

BOOL CALLBACK MixEnumProc(HWND window, LPARAM) {
  // Only the canvas windows themselves: the direct children of the MDI
  // client without an owner (an icon title of a minimised child has one).
  if (GetParent(window) != g_hMdiClient || GetWindow(window, GW_OWNER)) return TRUE;
  CanvData* canvas = CanvasOf(window);
  // The target cannot be its own source, and the count test keeps the write inside docs; canvases
  // beyond the hundredth are left out.
  if (canvas && canvas != g_mix.target && g_mix.count < kMixDocMax) g_mix.docs[g_mix.count++] = canvas;
  return TRUE;
}

void MixArmTimer(int on) {
  if (!g_mix.panel) return;
  if (on)
    TimerArm(g_mix.panel, &g_mix.timerId, kTimerMs);
  else
    NumFieldDisarm(g_mix.panel, &g_mix.timerId);
}

void MixSyncEdits() {
  // Setting an edit's text sends EN_CHANGE before the call returns. MixCommand ignores commands
  // while this flag is set, so the dialog's own writing does not count as typing and arm the timer
  // again.
  g_mix.syncing = 1;
  for (int i = 0; i < 2; ++i) {
    char want[16], have[32] = "";
    std::snprintf(want, sizeof(want), "%d", SliderValue(i));
    GetWindowTextA(Item(IDC_MIX_EDIT + i), have, sizeof(have));
    // Text that already matches is left alone, because setting it would move the caret while the
    // user is typing.
    if (std::strcmp(want, have) != 0) SetWindowTextA(Item(IDC_MIX_EDIT + i), want);
  }
  g_mix.syncing = 0;
}

// --- The sliders -------------------------------------------------------------

void MixDrawTrack(int i) {
  HWND track = Item(IDC_MIX_TRACK + i);
  RECT rc;
  GetClientRect(track, &rc);
  HDC dc = GetDC(track);
  GdiFillRect(dc, 0, 0, rc.right, rc.bottom, kPanelFace);
  // The groove is inset 4 pixels at each end, in line with the range of knob centres from
  // MixKnobX.
  GdiSunkenBoxN(dc, 4, rc.bottom / 2 - 2, rc.right - 4, rc.bottom / 2 + 2, RGB(96, 96, 96), 2);
  ReleaseDC(track, dc);
}

void MixDrawKnob(int i) {
  HWND track = Item(IDC_MIX_TRACK + i);
  RECT rc;
  GetClientRect(track, &rc);
  HDC dc = GetDC(track);
  const int x = MixKnobX(SliderValue(i), rc.right);
  GdiRaisedBoxN(dc, x - 2, 2, x + 2, rc.bottom - 2, RGB(240, 240, 240), 2);
  ReleaseDC(track, dc);
}

void MixDrawSlider(int i) {
  // The track goes first, since its fill is what erases the knob from its old place.
  MixDrawTrack(i);
  MixDrawKnob(i);
}

void MixDragSlider(int i) {
  HWND track = Item(IDC_MIX_TRACK + i);
  RECT rc;
  GetClientRect(track, &rc);
  // The body runs before the button is tested, so a short click still sets the value. The loop
  // then follows the cursor until the button is released, and the timer is armed only after that.
  do {
    int sx, sy;
    g_Input.InputCursor(&sx, &sy);
    POINT p = {sx, sy};
    ScreenToClient(track, &p);
    const int v = MixSliderValue(p.x, rc.right);
    // Nothing is redrawn while the value stands still, which avoids flicker when the button is
    // held without moving.
    if (v != SliderValue(i)) {
      SliderValue(i) = v;
      MixDrawSlider(i);
      g_mix.syncing = 1;
      SetWindowInt(Item(IDC_MIX_EDIT + i), v);
      g_mix.syncing = 0;
      // Has the new number painted at once, during the drag.
      UpdateWindow(Item(IDC_MIX_EDIT + i));
    }
  } while (g_Input.InputLButton());
  MixArmTimer(1);
}

// The click arrives at the panel, so the track under it is found by hand. GetCursorPos and
// GetWindowRect both use screen coordinates and can be compared directly.
void MixBaseLButton() {
  POINT p;
  GetCursorPos(&p);
  for (int i = 0; i < 2; ++i) {
    RECT r;
    GetWindowRect(Item(IDC_MIX_TRACK + i), &r);
    if (PtInRect(&r, p)) {
      MixDragSlider(i);
      return;
    }
  }
}

// --- Owner-drawn items -------------------------------------------------------

void MixDrawPattern(const DRAWITEMSTRUCT* item, int k) {
  HDC dc = item->hDC;
  const int w = item->rcItem.right - item->rcItem.left, h = item->rcItem.bottom - item->rcItem.top;
  if (w < 1 || h < 1) return;
  GdiRaisedBox(dc, 0, 0, w - 1, h - 1, kPanelLight);
  if (k == 0) {
    GdiRaisedBox(dc, 2, 2, w - 3, h - 3, RGB(0, 0, 0));
  } else {
    // The sample is made with the real gradation mask, so the scope is needed to leave the user's
    // own choices as they were.
    const MixToneScope tone(k);
    std::vector<uint8_t> strength(static_cast<size_t>(w)), row(4 * static_cast<size_t>(w));
    for (int j = 0; j < h; ++j) {
      ToneMaskRow(j, 0, w - 1, 0, 0, w - 1, h - 1, strength.data(), 1);
      for (int x = 0; x < w; ++x) {
        // Inverted, so that full strength shows as black and none as white.
        const uint8_t v = static_cast<uint8_t>(255 - strength[x]);
        row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = v;
        row[4 * x + 3] = 0;
      }
      ScrRowPut(dc, j, 0, w - 1, row.data());
    }
    // The mask rows have painted over the edge of the box drawn above, so it is drawn again.
    GdiRaisedEdge(dc, 0, 0, w - 1, h - 1);
  }
  // Comes last so that the chosen pattern's sunken edge replaces the raised one.
  if (k == g_mix.settings.pattern) GdiSunkenEdge(dc, 0, 0, w - 1, h - 1);
}

void MixDrawItem(const DRAWITEMSTRUCT* item) {
  const int id = static_cast<int>(item->CtlID);
  if (id >= IDC_MIX_PATTERN && id < IDC_MIX_PATTERN + kMixPatternCount) {
    MixDrawPattern(item, id - IDC_MIX_PATTERN);
    return;
  }
  const RECT& rc = item->rcItem;
  GdiFillRect(item->hDC, rc.left, rc.top, rc.right, rc.bottom, RGB(0, 0, 0));
  GdiFillRect(item->hDC, rc.left, rc.top, rc.right, rc.bottom, kPanelFace);
  char text[64] = "";
  GetWindowTextA(item->hwndItem, text, sizeof(text));
  DrawTextAt(item->hDC, 4, 12, 12, text, RGB(0, 0, 0), nullptr, nullptr);
}

// --- The panel ---------------------------------------------------------------

void MixBaseInit(HWND panel) {
  // Must come before the first use of Item, which looks controls up in this window. WM_INITDIALOG
  // runs inside CreateDialogParamA, before MixInitDialog has the handle.
  g_mix.panel = panel;
  g_mix.timerId = -1;
  MixSyncEdits();
  HWND list = Item(IDC_MIX_LIST);
  // MixCommand uses the selected row as an index into docs, so the rows have to stay in the order
  // they are added here.
  for (int k = 0; k < g_mix.count; ++k) {
    char shown[MAX_PATH + 8];
    ShortenPath(g_mix.docs[k]->path, shown);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown));
  }
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(g_mix.chosen), 0);
  // The buttons start with no size; MixBaseLayout places them on WM_SIZE, when MixInitDialog moves
  // the panel to its final size.
  for (int k = 0; k < kMixPatternCount; ++k)
    CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 0, 0, panel,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_MIX_PATTERN + k)), GetModuleHandleA(nullptr),
                    nullptr);
}

// Only the width is used; the vertical places are fixed. For a width of 304, e is 15 and a track
// is 304 - 30 - 128 = 146 pixels wide.
void MixBaseLayout(int cw) {
  const int e = cw / 20;
  MoveWindow(Item(IDC_MIX_LIST), 16, 12, cw - 2 * e, 96, FALSE);
  for (int i = 0; i < 2; ++i) {
    const int y = 160 + 32 * i;
    MoveWindow(Item(IDC_MIX_TRACK + i), e + 56, y + 8, cw - 2 * e - 128, 16, FALSE);
    MoveWindow(Item(IDC_MIX_LABEL + i), e, y, 56, 32, FALSE);
    MoveWindow(Item(IDC_MIX_EDIT + i), cw - e - 68, y + 6, 40, 20, FALSE);
    MoveWindow(Item(IDC_MIX_PERCENT + i), cw - e - 28, y, 32, 32, FALSE);
  }
  MoveWindow(Item(IDC_MIX_PATTERN_LABEL), e, 336, 48, 32, FALSE);
  for (int k = 0; k < kMixPatternCount; ++k) MoveWindow(Item(IDC_MIX_PATTERN + k), e + 32 * k, 372, 30, 30, FALSE);
  MoveWindow(Item(IDOK), 81, 436, 102, 22, FALSE);
  MoveWindow(Item(IDCANCEL), 185, 436, 102, 22, FALSE);
  // The moves above were made without repainting, so the whole panel is redrawn once here.
  InvalidateRect(g_mix.panel, nullptr, TRUE);
}

void MixBasePaint(HWND panel) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(panel, &ps);
  RECT r;
  GetClientRect(panel, &r);
  GdiRaisedBoxN(dc, 0, 0, r.right - 1, r.bottom - 1, kPanelFace, 2);
  GdiLine(dc, 4, 312, r.right - 4, 312, kPanelDark);
  GdiLine(dc, 4, 313, r.right - 4, 313, kPanelLight);
  GdiLine(dc, 4, r.bottom - 40, r.right - 4, r.bottom - 40, kPanelDark);
  GdiLine(dc, 4, r.bottom - 39, r.right - 4, r.bottom - 39, kPanelLight);
  EndPaint(panel, &ps);
  // The sliders are drawn straight onto the track controls, outside their own painting. Any
  // painting still pending in those controls has to happen first, or it would wipe the sliders out
  // afterwards.
  for (int i = 0; i < 2; ++i) UpdateWindow(Item(IDC_MIX_TRACK + i));
  for (int i = 0; i < 2; ++i) MixDrawSlider(i);
}

void MixCommand(int id, int code) {
  if (g_mix.syncing) return;
  if (id == IDC_MIX_LIST) {
    if (code != LBN_SELCHANGE) return;
    const LRESULT sel = SendMessageA(Item(IDC_MIX_LIST), LB_GETCURSEL, 0, 0);
    if (sel != LB_ERR && sel >= 0 && sel < g_mix.count) g_mix.chosen = static_cast<int>(sel);
    MixArmTimer(1);
    return;
  }
  if (id == IDC_MIX_EDIT || id == IDC_MIX_EDIT + 1) {
    if (code != EN_CHANGE) return;
    const int i = id - IDC_MIX_EDIT;
    int value = SliderValue(i);
    EditGetInt(g_mix.panel, id, &value, 100, 0);
    SliderValue(i) = value;
    MixDrawSlider(i);
    // The edit's text is not corrected here; MixSyncEdits does that when the timer fires, so a
    // half-typed number is not rewritten under the user.
    MixArmTimer(1);
    return;
  }
  if (id >= IDC_MIX_PATTERN && id < IDC_MIX_PATTERN + kMixPatternCount) {
    const int old = g_mix.settings.pattern;
    g_mix.settings.pattern = id - IDC_MIX_PATTERN;
    // Both buttons are redrawn, because MixDrawPattern gives the sunken edge to the chosen one
    // alone.
    InvalidateRect(Item(IDC_MIX_PATTERN + old), nullptr, FALSE);
    InvalidateRect(Item(id), nullptr, FALSE);
    MixArmTimer(1);
    return;
  }
  // The buttons sit on the panel, but the modal loop belongs to the outer dialog, so that is the
  // one to end. MixOpen composes only on a result of 1.
  if (id == IDOK || id == IDCANCEL) EndDialog(g_mix.outer, id == IDOK ? 1 : 0);
}

INT_PTR CALLBACK MixBaseDlgProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: MixBaseInit(panel); return TRUE;
    case WM_SIZE: MixBaseLayout(LOWORD(lParam)); return TRUE;
    case WM_PAINT: MixBasePaint(panel); return TRUE;
    case WM_DRAWITEM: MixDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND: MixCommand(LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_LBUTTONDOWN:
      MixBaseLButton();
      MixArmTimer(1);
      return TRUE;
    case WM_TIMER:
      // Disarmed first, so one change gives one refresh. MixViewDrag also posts this message
      // itself, with no timer behind it.
      MixArmTimer(0);
      if (g_mix.view) RefreshWindow(g_mix.view);
      MixSyncEdits();
      return TRUE;
    case WM_DESTROY:
      MixArmTimer(0);
      MixSyncEdits();
      return FALSE;
    default: return FALSE;
  }
}

// --- The outer dialog and the preview ----------------------------------------

void MixInitDialog(HWND dialog) {
  g_mix.outer = dialog;
  EnablePanels(0);
  RECT frame = {0, 0, kClientWidth, kClientHeight};
  // Grows the rectangle by the frame, so that the client area is 640 by 480. The view at 8 and the
  // panel at 328, each 304 wide, then leave margins of 8 and a gap of 16.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);
  PlaceWindow(dialog, 1);
  g_mix.view = CreateWindowExA(0, "MixViewClass", "", WS_CHILD | WS_VISIBLE, 8, 8, 304, 464, dialog,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_MIX_VIEW)), GetModuleHandleA(nullptr),
                               nullptr);
  HWND panel = CreateDialogParamA(GetModuleHandleA(nullptr), IDD_MIX_PANEL, dialog, MixBaseDlgProc, 0);
  if (panel) {
    MoveWindow(panel, 328, 8, 304, 464, TRUE);
    ShowWindow(panel, SW_SHOW);
  }
  if (g_mix.view) InvalidateRect(g_mix.view, nullptr, FALSE);
}

INT_PTR CALLBACK MixDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: MixInitDialog(dialog); return TRUE;
    // Pairs with the EnablePanels(0) in MixInitDialog; placed here, it runs whichever way the
    // dialog was closed.
    case WM_DESTROY: EnablePanels(1); return FALSE;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wParam internally, so they are masked off before the
      // comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

void MixViewDrag(HWND view) {
  CanvData* target = g_mix.target;
  if (!target || g_geom.fitWidth < 1 || g_geom.fitHeight < 1) return;
  const int tw = target->width, th = target->height;
  const MixRect r = MixFrameInView(g_geom, g_mix.settings.x, g_mix.settings.y, tw, th);
  POINT start;
  GetCursorPos(&start);
  HDC dc = GetDC(view);
  int dx = 0, dy = 0;
  // Drawing the same frame twice by XOR restores the picture. Each move therefore draws at the old
  // offset, changes dx and dy, and draws again; the call after the loop removes the last frame.
  const auto xorFrame = [&] { GdiXorRect(dc, r.left + dx, r.top + dy, r.left + dx + r.width, r.top + dy + r.height); };
  xorFrame();
  while (g_Input.InputLButton()) {
    int cx, cy;
    g_Input.InputCursor(&cx, &cy);
    if (cx - start.x == dx && cy - start.y == dy) continue;
    xorFrame();
    dx = cx - start.x;
    dy = cy - start.y;
    xorFrame();
  }
  xorFrame();
  ReleaseDC(view, dc);
  MixDropPosition(g_geom, r.left + dx, r.top + dy, tw, th, &g_mix.settings.x, &g_mix.settings.y);
  // Takes the timer's path at once instead of waiting 500 ms. Being posted, it is handled after
  // this function has returned.
  if (g_mix.panel) PostMessageA(g_mix.panel, WM_TIMER, 0, 0);
}

}  // namespace

void MixPreviewPaint(HWND view, HDC dc) {
  CanvData* target = g_mix.target;
  if (!target || g_mix.count < 1) return;
  CanvData* source = g_mix.docs[g_mix.chosen];
  // The selection cuts the source's alpha, so its mask is brought up to date before the images are
  // taken.
  CanvUpdateSelMask(source);
  RECT rc;
  GetClientRect(view, &rc);
  int sw = 0, sh = 0;
  DibRec* picture = MixPreviewImage(target, &g_shown, source, g_mix.settings, &sw, &sh, rc.right, rc.bottom);
  // Returning here leaves g_geom as the last finished preview set it.
  if (!picture) return;
  g_geom.srcWidth = sw;
  g_geom.srcHeight = sh;
  int fw = picture->width, fh = picture->height;
  g_Dib.FitSize(picture->width, picture->height, rc.right, rc.bottom, &fw, &fh, 0);
  if (DibRec* fitted = g_DibRec.Create(fw, fh, 32)) {
    g_DibRec.ResizeNearest(picture, fitted);
    g_geom.fitWidth = fw;
    g_geom.fitHeight = fh;
    // Centres the picture: one 200 wide in a view 304 wide starts at 52.
    g_geom.offX = (rc.right - fw) / 2;
    g_geom.offY = (rc.bottom - fh) / 2;
    g_DibRec.Draw(dc, fitted, g_geom.offX, g_geom.offY);
    g_DibRec.Free(&fitted);
  }
  g_DibRec.Free(&picture);
}

LRESULT CALLBACK MixViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      MixPreviewPaint(window, dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: MixViewDrag(window); return 0;
    case WM_SIZE: return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

int MixOpen(HWND owner, CanvData* target) {
  g_mix = MixState{};
  g_geom = MixViewGeom{};
  g_mix.target = target;
  g_mix.timerId = -1;
  if (target && g_hMdiClient) EnumChildWindows(g_hMdiClient, MixEnumProc, 0);
  if (!target || g_mix.count == 0) {
    if (target) ShowMsgBox(owner, LoadStr(IDS_NO_MIX_SOURCE), kAppTitle, kMsgOk);
    g_mix = MixState{};
    return 0;
  }
  // In member order: full opacity, original size, no pattern, and the source's corner at the
  // canvas origin.
  g_mix.settings = {100, 100, 0, 0, 0};
  // The cache compares only the canvas pointer and the size, so it could not tell that a canvas
  // was edited between two runs. Dropping it before and after the dialog makes each run start with
  // fresh images.
  g_shown.Drop();
  const INT_PTR result = ModalDialogBox(GetModuleHandleA(nullptr), IDD_MIX, owner, MixDlgProc, 0);
  g_shown.Drop();
  // The choices are copied out because g_mix is cleared before composing; a paint of the preview
  // after that finds no target and returns.
  const MixState chosen = g_mix;
  g_mix = MixState{};
  if (result != 1) return 0;
  CanvData* source = chosen.docs[chosen.chosen];
  CanvUpdateSelMask(source);
  return MixCompose(chosen.target, source, chosen.settings) < 0 ? 0 : 1;
}
