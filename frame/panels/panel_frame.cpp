/*
 * Gives floating panels a shared frame: a self-painting caption strip, dragging by outline,
 * docking, close handling and a background brush. PanelInitCaption has to run before the strip can
 * show its title; after that the layout and paint calls only move or refresh it. What belongs to
 * one window, the title id or the brush, is kept as a window property, while the strips share one
 * global for their former window procedure. The two message helpers return false when the caller
 * must go on handling the message.
 */
#include "frame/panels/panel_frame.h"

#include "core/doc/scr_row.h"
#include "core/model/app_state.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/command_gate.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/pal_dock.h"
#include "frame/controls/strings.h"
#include "frame/controls/text_draw.h"
#include "res/ids.h"
#include "tools/input/press_hold.h"

namespace {

constexpr int kCaptionHeight = 12;
const char kBrushProp[] = "LumivoPanelBrush";

const char kTitleProp[] = "LumivoPanelTitle";
WNDPROC g_stripProc = nullptr;

// The caption strip paints itself, so that it keeps its face whenever it is
// repainted, with the panel or alone.
LRESULT CALLBACK StripProc(HWND strip, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  // The title id goes with the window, and the message still reaches the control's former
  // procedure below.
  if (message == WM_NCDESTROY) RemovePropA(strip, kTitleProp);
  if (message != WM_PAINT) return CallWindowProcA(g_stripProc, strip, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(strip, &paint);
  RECT r;
  GetClientRect(strip, &r);
  GdiFillRect(dc, 0, 0, r.right, r.bottom, RGB(180, 195, 210));
  ScrRowShadeRect(dc, 0, 0, r.right - 1, r.bottom - 1, 255, 255, 255, 0);
  const int title = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(strip, kTitleProp)));
  DrawTextFit(dc, r, LoadStr(title), RGB(0, 0, 0), nullptr, 0, 0, 1);
  EndPaint(strip, &paint);
  return 0;
}

// Each half keeps its low 16 bits: left -5 and top 10 give 0x000AFFFB. Going through unsigned
// keeps a negative value from spilling into the other half.
int32_t Pack(LONG low, LONG high) {
  return static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFFu) | (static_cast<uint32_t>(high) << 16));
}

// Drags the panel by its outline: a dotted rectangle follows the cursor
// while the button is held; the panel moves to the release point.
void Drag(HWND panel) {
  RECT r;
  POINT cursor;
  GetWindowRect(panel, &r);
  GetCursorPos(&cursor);
  const POINT grab = {cursor.x - r.left, cursor.y - r.top};
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  POINT at = {r.left, r.top};
  // XOR drawing is undone by drawing the same rectangle again. One outline stands on the screen
  // throughout the hold, so each move erases it at the old place before the position changes, and
  // one more draw after the loop clears the last.
  GdiXorStyleRect(screen, at.x, at.y, at.x + w - 1, at.y + h - 1, PS_DOT);
  {
    PressHold press(panel, 0);
    while (press.Held()) {
      POINT now;
      GetCursorPos(&now);
      if (now.x == cursor.x && now.y == cursor.y) continue;
      cursor = now;
      GdiXorStyleRect(screen, at.x, at.y, at.x + w - 1, at.y + h - 1, PS_DOT);
      at = POINT{cursor.x - grab.x, cursor.y - grab.y};
      GdiXorStyleRect(screen, at.x, at.y, at.x + w - 1, at.y + h - 1, PS_DOT);
    }
  }
  GdiXorStyleRect(screen, at.x, at.y, at.x + w - 1, at.y + h - 1, PS_DOT);
  ReleaseDC(nullptr, screen);
  // The panel can have been destroyed during the hold, so its handle is tested before it is moved.
  if (!IsWindow(panel)) return;
  GetCursorPos(&cursor);
  MoveWindow(panel, cursor.x - grab.x, PanelDropY(cursor.y - grab.y, g_AppState.screenHeight), w, h, TRUE);
}

}  // namespace

void PanelPlace(HWND panel, int32_t pos, int32_t size, const PanelRect& fallback) {
  const PanelRect r = PanelPlaceFromSaved(pos, size, g_AppState.screenWidth, g_AppState.screenHeight, fallback);
  MoveWindow(panel, r.x, r.y, r.width, r.height, TRUE);
}

void PanelStorePlace(HWND panel, int32_t* pos, int32_t* size) {
  RECT r;
  if (!GetWindowRect(panel, &r)) return;
  *pos = Pack(r.left, r.top);
  *size = Pack(r.right - r.left, r.bottom - r.top);
}

void PanelLayoutCaption(HWND panel, int width) {
  // The title stands in the middle, so the whole strip is drawn again.
  if (HWND strip = GetDlgItem(panel, IDC_PANEL_CAPTION)) {
    MoveWindow(strip, 0, 0, width, kCaptionHeight, TRUE);
    RepaintAfterLayout(strip);
  }
}

void PanelPaintCaption(HWND panel) {
  // BeginPaint and EndPaint validate the panel; without them Windows would go on sending WM_PAINT.
  // The strip is a window of its own and is refreshed separately.
  PAINTSTRUCT paint;
  BeginPaint(panel, &paint);
  EndPaint(panel, &paint);
  if (HWND strip = GetDlgItem(panel, IDC_PANEL_CAPTION)) RefreshWindow(strip);
}

void PanelInitCaption(HWND panel, int titleId) {
  HWND strip = GetDlgItem(panel, IDC_PANEL_CAPTION);
  if (!strip) return;
  SetPropA(strip, kTitleProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(titleId)));
  WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(strip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StripProc)));
  // Only the first strip's former procedure is kept. Setting up the same strip again gets
  // StripProc back from SetWindowLongPtrA, and storing that would make StripProc call itself
  // without end.
  if (!g_stripProc) g_stripProc = old;
}

bool PanelCommonMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam, int toggleCommand, INT_PTR* result) {
  switch (message) {
    case WM_LBUTTONDOWN:
      Drag(panel);
      break;
    case WM_WINDOWPOSCHANGED:
      // Docking follows the new place; the default handling still sends the
      // move and size messages that lay the panel out.
      PalDockPosChanged(panel, reinterpret_cast<const WINDOWPOS*>(lParam));
      return false;
    case WM_GETMINMAXINFO: {
      MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = POINT{kPanelMinWidth, kPanelMinHeight};
      break;
    }
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the system command itself, so they are masked off before
      // the comparison.
      if ((wParam & 0xFFF0) != SC_CLOSE) return false;
      // The panel's close is a command of the frame's: inside a loop it
      // waits (once, however often it is asked meanwhile).
      if (CommandGateBusy()) {
        CommandGateHold(panel, message, wParam, lParam, kGateKeepOnce);
        break;
      }
      if (g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, static_cast<WPARAM>(toggleCommand), 0);
      else DestroyWindow(panel);
      break;
    default:
      return false;
  }
  *result = TRUE;
  return true;
}

bool PanelBackground(HWND window, UINT message, COLORREF colour, INT_PTR* result) {
  if (message == WM_DESTROY) {
    // RemovePropA returns the brush as it detaches it, so the brush is deleted once.
    if (HBRUSH brush = static_cast<HBRUSH>(RemovePropA(window, kBrushProp))) DeleteObject(brush);
    return false;
  }
  if (message != WM_CTLCOLORDLG) return false;
  HBRUSH brush = static_cast<HBRUSH>(GetPropA(window, kBrushProp));
  // The colour counts only when the brush is made; later calls get the stored brush, whatever
  // colour they pass.
  if (!brush) {
    brush = CreateSolidBrush(colour);
    SetPropA(window, kBrushProp, brush);
  }
  *result = reinterpret_cast<INT_PTR>(brush);
  return true;
}
