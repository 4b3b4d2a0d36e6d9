/*
 * Runs the tool-options bar as a window whose child controls sit at fixed pixel positions. The
 * values live in g_AppState, not in the controls: input writes them there and asks for a repaint,
 * and the paint helpers read them back. ToolBarProc3 receives the messages and hands them to one
 * helper each. WM_CREATE has to come first, since it stores g_hOptionsBar and makes the children
 * that the later messages look up by id. The opacity control is subclassed to paint itself, but
 * presses on it are handled by the bar.
 */
#include "frame/bars/options_bar.h"

#include <cstdio>

#include "core/base/str_util.h"
#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/model/app_state.h"
#include "core/win/gdi_draw.h"
#include "frame/bars/options_bar_calc.h"
#include "frame/bars/tool_palette_table.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/cur_color.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/num_edit.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "res/ids.h"
#include "tools/input/press_hold.h"

namespace {

// The tab ids are consecutive, so an id less kTabFirst is the palette group: 102 is group 2.
constexpr int kTabFirst = 100, kTabCount = 4, kOpacityId = 121, kFeatherId = 122, kSpinId = 123;
constexpr int kFeatherMax = 20;
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kStrip = RGB(164, 164, 164),
                   kLabel = RGB(64, 64, 64), kGreyLabel = RGB(128, 128, 128), kHatch = RGB(153, 153, 153);

HFONT g_featherFont = nullptr;
// The static control's own procedure, saved when OnCreate subclasses the opacity control;
// OpacityProc passes on to it what it does not handle.
WNDPROC g_staticProc = nullptr;

// Null before the bar is created and after it is destroyed, so a caller has to test the result.
HWND Item(int id) { return g_hOptionsBar ? GetDlgItem(g_hOptionsBar, id) : nullptr; }

// The control is made with no size and no place; OnSize gives it both. For a child window the menu
// argument carries the control id.
HWND MakeControl(HWND bar, const char* cls, DWORD style, int id) {
  return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, bar,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(bar, GWLP_HINSTANCE)), nullptr);
}

// The grey ramp with its hatching, the marker and the per-cent text.
void PaintOpacity(HWND bar, HDC dc) {
  RECT r;
  GetClientRect(bar, &r);
  const int w = r.right, h = r.bottom;
  if (w <= 0 || h <= 0) return;
  // Without the bitmap only the ramp is left out; the hatching, marker and text are still drawn.
  if (DibRec* ramp = g_DibRec.Create(w, h, 32)) {
    for (int y = 0; y < h; ++y) {
      uint8_t* row = DibRecRow(ramp, y);
      for (int x = 0; x < w; ++x) {
        const uint8_t level = static_cast<uint8_t>(OpacityRampLevel(x, w));
        row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = level;
      }
    }
    g_DibRec.Draw(dc, ramp, 0, 0);
    g_DibRec.Free(&ramp);
  }
  // Each line falls from (d, 0) to (d - h, h). Running d up to w + h rather than w also covers the
  // lower right corner, which is reached only by lines that start beyond the right edge.
  for (int d = 0; d < w + h; d += 8) GdiLine(dc, d, 0, d - h, h, kHatch);
  const int opacity = g_AppState.paint.opacity;
  const int x = OpacityMarkerX(opacity, w);
  // A white and a black column side by side keep the marker visible on every grey of the ramp.
  GdiLine(dc, x, 0, x, h, kWhite);
  GdiLine(dc, x - 1, 0, x - 1, h, kBlack);
  const OpacityLabel label = OpacityLabelFor(opacity, w);
  DrawTextAt(dc, label.x + 1, label.y + 1, 12, label.text, kBlack, nullptr, nullptr);
  DrawTextAt(dc, label.x, label.y, 12, label.text, kWhite, nullptr, nullptr);
}

// The opacity bar paints its whole face itself, so a repaint of the control
// never loses the value.
LRESULT CALLBACK OpacityProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    PaintOpacity(window, dc);
    EndPaint(window, &paint);
    return 0;
  }
  // Reports the background as erased, because the ramp covers the whole client area; erasing first
  // would only flicker during a drag.
  if (message == WM_ERASEBKGND) return 1;
  return CallWindowProcA(g_staticProc, window, message, wParam, lParam);
}

void OnCreate(HWND bar) {
  g_hOptionsBar = bar;
  // Keeps the bar's own drawing off its children.
  SetWindowLongPtrA(bar, GWL_STYLE, GetWindowLongPtrA(bar, GWL_STYLE) | WS_CLIPCHILDREN);
  for (int i = 0; i < kTabCount; ++i) MakeControl(bar, "button", BS_OWNERDRAW, kTabFirst + i);
  MakeControl(bar, "button", BS_OWNERDRAW, kOptBarSwatchId);
  // A static control without SS_NOTIFY is transparent to the mouse, so a press on it arrives at
  // the bar, which handles it in OnPress.
  HWND opacity = MakeControl(bar, "static", WS_BORDER | SS_BLACKRECT, kOpacityId);
  g_staticProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(opacity, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OpacityProc)));
  HWND feather = MakeControl(bar, "edit", ES_NUMBER, kFeatherId);
  if (!g_featherFont) g_featherFont = CreateUiFont(14);
  SendMessageA(feather, WM_SETFONT, reinterpret_cast<WPARAM>(g_featherFont), 0);
  SetWindowInt(feather, g_AppState.featherAmount);
  MakeControl(bar, "scrollbar", SBS_VERT, kSpinId);
}

// The bar's width plays no part. The tabs start at 4, 104, 204 and 304 and are 96 wide, which
// leaves gaps of 4 pixels; the spin at 836 touches the end of the feather field (804 + 32).
void OnSize(HWND bar) {
  for (int i = 0; i < kTabCount; ++i) MoveWindow(GetDlgItem(bar, kTabFirst + i), 4 + 100 * i, 4, 96, 24, TRUE);
  MoveWindow(GetDlgItem(bar, kOptBarSwatchId), 434, 4, 40, 18, TRUE);
  MoveWindow(GetDlgItem(bar, kOpacityId), 564, 4, 128, 18, TRUE);
  MoveWindow(GetDlgItem(bar, kFeatherId), 804, 5, 32, 18, TRUE);
  MoveWindow(GetDlgItem(bar, kSpinId), 836, 5, 10, 18, TRUE);
}

void OnPaint(HWND bar) {
  // The drawing uses GetDC, which unlike BeginPaint does not clear the update region; without this
  // call WM_PAINT would come again without end.
  ValidateRect(bar, nullptr);
  RECT r;
  GetClientRect(bar, &r);
  const int w = r.right, h = r.bottom;
  HDC dc = GetDC(bar);
  GdiLine(dc, 404, 0, 404, h, kBlack);
  GdiFillRect(dc, 405, 0, 425, h, kStrip);
  GdiLine(dc, 425, 0, 425, h, kWhite);
  GdiLine(dc, 904, 0, 904, h, kBlack);
  GdiFillRect(dc, 905, 0, w, h, kStrip);
  DrawTextFit(dc, RECT{508, 8, 564, 20}, LoadStr(IDS_OPT_OPACITY), kLabel, nullptr, 0, 0, 1);
  DrawTextFit(dc, RECT{728, 8, 804, 20}, LoadStr(IDS_OPT_FEATHER), kLabel, nullptr, 0, 0, 1);
  ReleaseDC(bar, dc);
  if (HWND opacity = GetDlgItem(bar, kOpacityId)) RefreshWindow(opacity);
}

void DrawTab(const DRAWITEMSTRUCT* item, int group) {
  const RECT& r = item->rcItem;
  const bool current = group == g_AppState.paletteGroup;
  GdiFillRect(item->hDC, r.left, r.top, r.right, r.bottom, kBlack);
  // The names of the groups are consecutive string ids from IDS_TAB_DARKROOM, in the order of the
  // tabs.
  DrawResBitmapFull(current ? "tb_tab1" : "tb_tab2", item->hDC, 0, 0, SRCCOPY);
  RECT box = {r.left + 4, r.top + 4, r.right, r.bottom - 6};
  DrawTextFit(item->hDC, box, LoadStr(IDS_TAB_DARKROOM + group), current ? kWhite : kGreyLabel, nullptr, 0, 700, 1);
}

void DrawSwatch(const DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  const int w = item->rcItem.right - item->rcItem.left, h = item->rcItem.bottom - item->rcItem.top;
  // The clip confines the pattern to the swatch, and RestoreDC takes it off again, since the
  // context belongs to the sender of the draw request.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, w, h);
  const PaintState& paint = g_AppState.paint;
  if (paint.patternImage) {
    g_Dib.Draw(dc, paint.patternImage, 0, 0);
    GdiSunkenEdge(dc, 0, 0, w - 1, h - 1);
  } else {
    GdiFillRect(dc, 0, 0, w, h, RGB(paint.CurColor.r & 255, paint.CurColor.g & 255, paint.CurColor.b & 255));
  }
  GdiRectFrame(dc, 0, 0, w - 1, h - 1, kWhite);
  GdiRectFrame(dc, 1, 1, w - 2, h - 2, kBlack);
  RestoreDC(dc, saved);
}

void OnDrawItem(const DRAWITEMSTRUCT* item) {
  const int id = static_cast<int>(item->CtlID);
  if (id >= kTabFirst && id < kTabFirst + kTabCount) DrawTab(item, id - kTabFirst);
  else if (id == kOptBarSwatchId) DrawSwatch(item);
}

// The group is stored before anything is refreshed, because DrawTab picks the current tab from it.
void OnTab(HWND bar, int group) {
  g_AppState.paletteGroup = group;
  for (int i = 0; i < kTabCount; ++i) RefreshWindow(GetDlgItem(bar, kTabFirst + i));
  if (g_hToolPalette) {
    RECT r;
    GetClientRect(g_hToolPalette, &r);
    // The palette's size has not changed; the message only makes it run its size handling again
    // with the new group.
    SendMessageA(g_hToolPalette, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
  }
  // A result of -1 means that no tool command is sent. Otherwise the tool's id goes to the frame
  // as if chosen from a menu, with the high word 0.
  const int tool = PaletteTabTool(g_AppState.paint.ToolId, group);
  if (tool != -1 && g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, static_cast<WPARAM>(tool), 0);
  if (g_hToolPalette) RedrawWindow(g_hToolPalette, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The feather amount changed by the field or its spin: the selection masks
// are rebuilt with it the next time a command needs them.
void FeatherChanged(int before) {
  if (g_AppState.featherAmount != before) CanvMarkSelDirtyAll();
}

// A press on the bar inside the opacity bar: a left drag follows the
// cursor, a right click moves the opacity one step toward it.
void OnPress(HWND bar, int right) {
  HWND opacity = GetDlgItem(bar, kOpacityId);
  if (!opacity) return;
  POINT p;
  GetCursorPos(&p);
  RECT window;
  GetWindowRect(opacity, &window);
  // Both are in screen coordinates. The window rectangle includes the border, so x may fall just
  // outside the client area; OpacityFromX clamps it to 0..255.
  if (!PtInRect(&window, p)) return;
  PressHold press(bar, right);
  while (press.Held()) {
    GetCursorPos(&p);
    ScreenToClient(opacity, &p);
    RECT client;
    GetClientRect(opacity, &client);
    // A reference into the shared state, so the new opacity is in force, and seen by PaintOpacity,
    // while the button is still down.
    int& value = g_AppState.paint.opacity;
    const int target = OpacityFromX(p.x, client.right);
    // With the value at 100 and the cursor over 180, a left press gives 180 and a right press 101.
    const int next = right ? OpacityNudge(value, target) : target;
    if (next != value) {
      value = next;
      RefreshWindow(opacity);
    }
    // Leaving after one pass makes a right press a single step, however long it is held.
    if (right) {
      press.Wait();
      break;
    }
  }
}

}  // namespace

void ToolBar3RefreshSwatch() {
  if (HWND swatch = Item(kOptBarSwatchId)) RefreshWindow(swatch);
}

void ToolBar3SyncFeather() { NumFieldRefreshInt(g_hOptionsBar, kFeatherId, g_AppState.featherAmount); }

LRESULT CALLBACK ToolBarProc3(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(window);
      return 0;
    case WM_SIZE:
      OnSize(window);
      return 0;
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_DRAWITEM:
      OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id >= kTabFirst && id < kTabFirst + kTabCount) {
        OnTab(window, id - kTabFirst);
      } else if (id == kFeatherId) {
        // No notification code is tested, so this also runs when the text has not changed;
        // comparing with the earlier amount keeps the selection masks from being marked for
        // nothing.
        const int before = g_AppState.featherAmount;
        EditGetInt(window, kFeatherId, &g_AppState.featherAmount, kFeatherMax, 0);
        FeatherChanged(before);
      }
      return 0;
    }
    case WM_VSCROLL:
      // For a scroll bar control lParam is its window handle, which tells the spin from other
      // senders.
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(window, kSpinId)) {
        const int before = g_AppState.featherAmount;
        EditSpinInt(window, kFeatherId, &g_AppState.featherAmount, kFeatherMax, 0, wParam);
        FeatherChanged(before);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      OnPress(window, message == WM_RBUTTONDOWN);
      return 0;
    case WM_DESTROY:
      // Cleared only by the window it names, so the end of another window of this class leaves it
      // alone.
      if (g_hOptionsBar == window) g_hOptionsBar = nullptr;
      if (g_featherFont) DeleteObject(g_featherFont);
      // Null again, so that the next OnCreate makes a new font.
      g_featherFont = nullptr;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
