/*
 * Keeps the status bar's message, zoom and coordinate texts in one state and draws the bar from
 * it. Messages arrive as WM_USER with a code in wParam; StatusSetCoords and StatusSetZoom change
 * the two fields directly. Code that changes the state does so before it repaints, as repaints
 * happen at once. A text sent by pointer goes through StatusSendText and a per-thread slot, and
 * the bar reads it only when the slot confirms it. WM_CREATE clears the state, so texts set
 * earlier are lost.
 */
#include "frame/bars/status_bar.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/modal_loop.h"
#include "core/port/status_msg.h"
#include "core/win/gdi_draw.h"
#include "frame/bars/bar_port.h"
#include "frame/bars/status_text.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/own_send.h"
#include "frame/controls/strings.h"
#include "frame/controls/test_hook.h"
#include "frame/controls/text_draw.h"
#include "res/ids.h"

const char StatusBarClass[] = "StatusBarClass";

// The -1 ends the loop that builds the zoom menu. OnZoomMenu also checks the choice against 15,
// the number of presets before it, so the two change together.
const double kZoomPresets[16] = {10, 25, 50, 75, 100, 150, 200, 300, 400, 500, 600, 700, 800, 900, 1000, -1};

namespace {

constexpr int kTextBytes = 256;
constexpr int kFieldBytes = 84;
constexpr int kMessageLeft = 160;
constexpr COLORREF kCoordsOnColor = RGB(185, 208, 222);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The current and lasting texts have the same size, because they are copied into each other whole.
struct StatusState {
  char current[kTextBytes];
  // The text that kStatusDone brings back after passing texts or progress.
  char lasting[kTextBytes];
  char zoom[kFieldBytes];
  char coords[kFieldBytes];
  // Zero means that no progress picture is drawn.
  int percent;
  int rectX0, rectY0, rectX1, rectY1;
  // The last position reported, kept up to date even while the coordinate display is off.
  int lastX, lastY;
};
StatusState g_status;
// The text that StatusSendText is handing to the bar.
thread_local OwnSlot g_textSlot;

// A null text counts as an empty one.
void CopyText(char* to, size_t size, const char* from) { DbcsCopy(to, size, from ? from : ""); }

// UpdateWindow paints before it returns, so progress is visible even while the caller is busy and
// handles no messages.
void Repaint(HWND bar) {
  SetWindowTextA(bar, g_status.current);
  InvalidateRect(bar, nullptr, FALSE);
  UpdateWindow(bar);
}

void RepaintField(int id) {
  if (!g_hStatusBar) return;
  HWND field = GetDlgItem(g_hStatusBar, id);
  if (field) {
    InvalidateRect(field, nullptr, TRUE);
    UpdateWindow(field);
  }
}

// The zoom control is a static with an empty text, and its face is drawn over it from outside.
// Whatever repaints the control wipes that face, so this has to run again afterwards.
void DrawZoomField(HWND bar) {
  HWND field = GetDlgItem(bar, kStatusZoomId);
  if (!field) return;
  RECT r;
  GetClientRect(field, &r);
  HDC dc = GetDC(field);
  GdiRaisedBox(dc, 0, 0, r.right - 2, r.bottom - 2, kDlgFaceColor);
  DrawTextAt(dc, 8, 4, 12, g_status.zoom, kBlack, nullptr, nullptr);
  ReleaseDC(field, dc);
}

void Paint(HWND bar) {
  // Needed because the drawing uses GetDC, which leaves the update region as it is; WM_PAINT would
  // otherwise repeat endlessly.
  ValidateRect(bar, nullptr);
  RECT r;
  GetClientRect(bar, &r);
  int w = r.right, h = r.bottom;
  HDC dc = GetDC(bar);
  GdiRaisedBox(dc, kMessageLeft, 0, w - 4, h - 1, kDlgFaceColor);
  GdiFillRect(dc, 169, 1, w - 4, h - 2, kDlgFaceColor);
  GdiSunkenEdge(dc, 165, 1, w - 4, h - 2);
  int end = 170;
  DrawTextAt(dc, 170, 2, 14, g_status.current, kBlack, &end, nullptr);
  if (g_status.percent) {
    DrawResBitmapFull("percent", dc, end + 8, 4, SRCCOPY);
    // The picture counts as 300 pixels wide, 3 for each per cent, and white covers the part not
    // yet reached: at 40 per cent the cover starts 120 pixels in and is 180 wide.
    GdiFillRect(dc, end + 8 + 3 * g_status.percent, 4, end + 308, 16, RGB(255, 255, 255));
  }
  ReleaseDC(bar, dc);
  HWND zoom = GetDlgItem(bar, kStatusZoomId);
  // The control paints first and its face is drawn after it; in the other order the control's own
  // paint would wipe the zoom text.
  if (zoom) {
    InvalidateRect(zoom, nullptr, TRUE);
    UpdateWindow(zoom);
  }
  DrawZoomField(bar);
}

void DrawCoordsField(const DRAWITEMSTRUCT* item) {
  // While the button is held down, face and text move one pixel right and down.
  int s = (item->itemState & ODS_SELECTED) ? 1 : 0;
  const RECT& r = item->rcItem;
  COLORREF face = g_EnvData.coordDisplay ? kCoordsOnColor : kDlgFaceColor;
  GdiRaisedBox(item->hDC, s, s, r.right - r.left - 2, r.bottom - r.top - 2, face);
  RECT box = {r.left + s + 8, r.top + s + 3, r.right + s - 2, r.bottom + s - 4};
  DrawTextFit(item->hDC, box, g_status.coords, kBlack, nullptr, 0, 0, 0);
}

void ShowProgress(HWND bar, int format, LPARAM percent) {
  char text[kTextBytes];
  std::snprintf(text, sizeof(text), LoadStr(format), static_cast<int>(percent));
  CopyText(g_status.current, sizeof(g_status.current), text);
  // Set before Repaint, which draws the picture from it at once. At 0 per cent the text stands
  // alone.
  g_status.percent = static_cast<int>(percent);
  Repaint(bar);
}

// Shows a passing text; nothing is repainted when it is already shown.
void ShowPassing(HWND bar, const char* text) {
  char cut[kTextBytes];
  // Cut to the buffer size before comparing; an overlong text would otherwise differ from its
  // stored form each time and be repainted at every call.
  CopyText(cut, sizeof(cut), text);
  if (std::strcmp(cut, g_status.current) == 0) return;
  std::memcpy(g_status.current, cut, sizeof(cut));
  Repaint(bar);
}

// A text pointer of codes 14 and 15 comes only from StatusSendText.
bool TakeText(int code, LPARAM lParam) {
  if (OwnTake(&g_textSlot, lParam)) return true;
  TestHookLog("status text %d refused", code);
  return false;
}

void OnStatusMsg(HWND bar, WPARAM wParam, LPARAM lParam) {
  // Cleared for every code; the progress codes set it again in ShowProgress.
  g_status.percent = 0;
  const int code = LOWORD(wParam);
  // Only these two codes carry a pointer in lParam. A refused one returns here, before the pointer
  // is read.
  if ((code == kStatusPassing || code == kStatusLasting) && !TakeText(code, lParam)) return;
  switch (code) {
    case kStatusDone:
      std::memcpy(g_status.current, g_status.lasting, sizeof(g_status.current));
      Repaint(bar);
      break;
    case kStatusWorking:
    case kStatusWorking2:
      ShowProgress(bar, IDS_WORKING, lParam);
      break;
    case kStatusReading:
      ShowProgress(bar, IDS_READING, lParam);
      break;
    case kStatusWriting:
      ShowProgress(bar, IDS_WRITING, lParam);
      break;
    case kStatusRectStart:
      // Only stores the corner; nothing is shown until kStatusRectEnd, which therefore has to
      // follow it.
      StatusUnpackPoint(lParam, &g_status.rectX0, &g_status.rectY0);
      break;
    case kStatusRectEnd: {
      // The start corner stays stored, so one start can be followed by many ends, as while a
      // rectangle is being dragged.
      StatusUnpackPoint(lParam, &g_status.rectX1, &g_status.rectY1);
      char text[kTextBytes];
      StatusRectText(LoadStr(IDS_RECT_INFO), g_status.rectX0, g_status.rectY0, g_status.rectX1, g_status.rectY1, text,
                     sizeof(text));
      ShowPassing(bar, text);
      break;
    }
    case kStatusPassing:
      ShowPassing(bar, reinterpret_cast<const char*>(lParam));
      break;
    case kStatusLasting:
      CopyText(g_status.current, sizeof(g_status.current), reinterpret_cast<const char*>(lParam));
      std::memcpy(g_status.lasting, g_status.current, sizeof(g_status.lasting));
      Repaint(bar);
      break;
    default:
      break;
  }
}

// Puts back the title and both labels. The lasting text is kept, so a later kStatusDone still
// shows it.
void Reset(HWND bar) {
  std::snprintf(g_status.current, sizeof(g_status.current), "[%s]", kAppTitle);
  CopyText(g_status.zoom, sizeof(g_status.zoom), LoadStr(IDS_ZOOM_LABEL));
  CopyText(g_status.coords, sizeof(g_status.coords), LoadStr(IDS_COORDS_LABEL));
  Repaint(bar);
  RepaintField(kStatusCoordsId);
}

void OnCreate(HWND bar) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(bar, GWLP_HINSTANCE));
  g_status = StatusState{};
  // With zeros here, a first position of (0, 0) would count as unchanged and not be shown.
  g_status.lastX = g_status.lastY = -1;
  // An owner-drawn button: its click arrives as WM_COMMAND and its face is asked for with
  // WM_DRAWITEM.
  CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 0, 96, 19, bar,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusCoordsId)), instance, nullptr);
  // Without SS_NOTIFY the static lets mouse presses through to the bar, which then checks with
  // CursorInZoomField whether they fell on it.
  CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_SIMPLE, 96, 0, 63, 19, bar,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusZoomId)), instance, nullptr);
  std::snprintf(g_status.current, sizeof(g_status.current), "[ %s ]", kAppTitle);
  SetWindowTextA(bar, g_status.current);
  CopyText(g_status.zoom, sizeof(g_status.zoom), LoadStr(IDS_ZOOM_LABEL));
  CopyText(g_status.coords, sizeof(g_status.coords), LoadStr(IDS_COORDS_LABEL));
  // Stored last, so that RepaintField does nothing until both fields exist.
  g_hStatusBar = bar;
}

// The active canvas window when it holds a document, else null.
HWND ActiveCanvasWindow(CanvData** canvas) {
  *canvas = CanvGetActive();
  return *canvas ? (*canvas)->hCanvas : nullptr;
}

void OnCoordsClick() {
  CanvData* canvas;
  HWND window = ActiveCanvasWindow(&canvas);
  if (!window) return;
  // Switching off brings the label back through StatusSetZoom. Switching on leaves the label until
  // StatusSetCoords gets a position that differs from the last one.
  g_EnvData.coordDisplay = !g_EnvData.coordDisplay;
  RepaintField(kStatusCoordsId);
  StatusSetZoom(window, canvas);
  // The click gave the button the keyboard focus; this hands it back to the canvas.
  SetFocus(window);
}

// Works in screen coordinates. The rectangle is also a result: OnZoomMenu opens the menu at its
// top left corner.
bool CursorInZoomField(HWND bar, RECT* field) {
  HWND zoom = GetDlgItem(bar, kStatusZoomId);
  POINT p;
  return zoom && GetWindowRect(zoom, field) && GetCursorPos(&p) && PtInRect(field, p);
}

void OnZoomMenu(HWND bar) {
  CanvData* canvas;
  RECT field;
  if (!ActiveCanvasWindow(&canvas) || !CursorInZoomField(bar, &field)) return;
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  for (int i = 0; kZoomPresets[i] >= 0; ++i) {
    char text[32];
    std::snprintf(text, sizeof(text), "[%d %%]", static_cast<int>(kZoomPresets[i]));
    // The ids start at 1 because a menu with TPM_RETURNCMD returns 0 when nothing is chosen; id 5
    // is thus preset 4, 100 per cent.
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(i + 1), text);
  }
  int chosen = ModalPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, field.left, field.top, bar,
                              nullptr);
  DestroyMenu(menu);
  // The active canvas is fetched again, since the menu ran its own message loop and the earlier
  // pointer may no longer hold.
  if (chosen >= 1 && chosen <= 15 && (canvas = CanvGetActive()) != nullptr)
    BarSetCanvasZoom(canvas, kZoomPresets[chosen - 1]);
}

// A right press elsewhere on the bar, or with no document open, does nothing.
void OnZoomReset(HWND bar) {
  CanvData* canvas;
  RECT field;
  if (ActiveCanvasWindow(&canvas) && CursorInZoomField(bar, &field)) BarSetCanvasZoom(canvas, 100.0);
}

}  // namespace

LRESULT CALLBACK StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(window);
      return 0;
    case WM_DESTROY:
      if (g_hStatusBar == window) g_hStatusBar = nullptr;
      return 0;
    case WM_SIZE:
      MoveWindow(GetDlgItem(window, kStatusCoordsId), 0, 0, 96, 19, TRUE);
      MoveWindow(GetDlgItem(window, kStatusZoomId), 96, 0, 63, 19, TRUE);
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_DRAWITEM:
      if (wParam == kStatusCoordsId) {
        DrawCoordsField(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == kStatusCoordsId) OnCoordsClick();
      return 0;
    case WM_LBUTTONDOWN:
      OnZoomMenu(window);
      return 0;
    case WM_RBUTTONDOWN:
      OnZoomReset(window);
      return 0;
    case WM_USER:
      OnStatusMsg(window, wParam, lParam);
      return 0;
    case kStatusResetMsg:
      Reset(window);
      return 0;
    case kStatusZoomRedrawMsg:
      DrawZoomField(window);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void StatusSetCoords(CanvData*, int x, int y) {
  // Mouse messages often repeat a position; returning here spares the field a repaint.
  if (x == g_status.lastX && y == g_status.lastY) return;
  g_status.lastX = x;
  g_status.lastY = y;
  if (!g_EnvData.coordDisplay) return;
  std::snprintf(g_status.coords, sizeof(g_status.coords), "x=%4d, y=%4d", x, y);
  RepaintField(kStatusCoordsId);
}

// The zoom is cut to a whole number, so 66.7 shows as 66. A null canvas keeps the earlier zoom
// text but still redraws both fields.
void StatusSetZoom(HWND, CanvData* canvas) {
  if (canvas) std::snprintf(g_status.zoom, sizeof(g_status.zoom), "%d %%", static_cast<int>(canvas->zoom));
  if (g_hStatusBar) DrawZoomField(g_hStatusBar);
  if (!g_EnvData.coordDisplay) CopyText(g_status.coords, sizeof(g_status.coords), LoadStr(IDS_COORDS_LABEL));
  RepaintField(kStatusCoordsId);
}

// The pointer travels as lParam and is also given to the slot, where TakeText looks for it in the
// bar's own thread. A text pointer sent with a plain WM_USER is not in the slot and is refused.
LRESULT StatusSendText(HWND window, int code, const char* text) {
  const LPARAM value = reinterpret_cast<LPARAM>(text);
  return OwnSend(&g_textSlot, window, WM_USER, static_cast<WPARAM>(code), value, value);
}

// Points into the live state, so the next message may change the text; copy it to keep it.
const char* StatusBarText() { return g_status.current; }
int StatusBarPercent() { return g_status.percent; }
