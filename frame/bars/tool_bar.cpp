// The main tool bar: a row of command buttons along the top of the main
// frame. Each button sends its command to the frame when the mouse button is
// released, looks grey while the command is not available, lights up under
// the cursor and shows the command's menu text as a tooltip after the
// cursor rests on it.
#include <cstdio>

#include "frame/bars/tool_bar.h"

#include "core/doc/canv_undo.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "frame/bars/bar_port.h"
#include "frame/bars/screen_tip.h"
#include "frame/bars/tool_bar_table.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/strings.h"
#include "frame/settings/settings_env.h"
#include "io/clip/clip.h"
#include "res/ids.h"
#include "tools/input/input.h"

namespace {

// Measured from the button's top left corner: 36 down puts the tip 8 pixels below a button 28
// pixels high.
constexpr int kTipOffsetX = 20, kTipOffsetY = 36;

// The grey state each button had when last painted. OnClick reads it, so a click with a canvas
// follows what the button shows; separators stay 0.
int g_greyFlags[kToolBarButtons];
// Index of the lit button, -1 for none. PaintButton reads it, so it must be changed before the
// button concerned is repainted.
int g_hotIndex = -1;
// The hover: the button holding the capture, the hover timer, the tooltip.
HWND g_hoverHolder = nullptr;
// -1 means that no timer is running.
int g_hoverTimer = -1;
int g_tipShown = 0;

// Child ids are table indices, so an id from 0 to 15 can index kToolBarTable and g_greyFlags
// directly; any other id gives -1.
int IndexOf(HWND button) {
  int index = GetDlgCtrlID(button);
  return index >= 0 && index < kToolBarButtons ? index : -1;
}

void RepaintIndex(int index) {
  if (index >= 0 && g_hToolBar)
    if (HWND button = GetDlgItem(g_hToolBar, index)) RefreshWindow(button);
}

// Without a canvas the frame's menu decides: a command it lacks, or greys,
// is unavailable.
int FrameMenuRefuses(int command) {
  if (!g_AppState.menuInit) return 1;
  // GetMenuState returns -1, all bits set, for a command the menu does not have.
  UINT state = GetMenuState(g_AppState.menuInit, static_cast<UINT>(command), MF_BYCOMMAND);
  return state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

// While the canvas menu is not shown the frame's menu decides; otherwise the clipboard and the
// active canvas do.
int IsGrey(int command) {
  if (!g_AppState.canvasMenuShown) return FrameMenuRefuses(command);
  // Zeroed first, so that with no active canvas canvasUsable stays 0 and only paste can come out
  // grey.
  ToolBarCanvasState state = {};
  int w, h, bits;
  state.clipHasDib = ClipGetDibInfo(&w, &h, &bits) != 0;
  if (CanvData* canvas = CanvGetActive()) {
    state.canvasUsable = 1;
    state.canUndo = g_CanvUndo.CanvCanUndo(canvas);
    state.canRedo = g_CanvUndo.CanvCanRedo(canvas);
    state.zoom = canvas->zoom;
  }
  return ToolBarGreyWithCanvas(command, state);
}

// Asks for the cursor's present position instead of taking it from a message, because WM_PAINT
// carries none.
int CursorInside(HWND window) {
  POINT p;
  RECT r;
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  GetClientRect(window, &r);
  return PtInRect(&r, p);
}

// Draws the button from live state: the cursor and mouse button decide pressed, g_hotIndex decides
// lit. The grey state is worked out anew at each paint and stored for OnClick.
void PaintButton(HWND button, int index) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(button, &paint);
  const ToolBarEntry& entry = kToolBarTable[index];
  int pressed = CursorInside(button) && g_Input.InputLButton();
  g_greyFlags[index] = 0;
  RECT r;
  GetClientRect(button, &r);
  GdiFillRect(dc, 0, 0, r.right, r.bottom, RGB(0, 0, 0));
  if (!ToolBarIsSeparator(entry.command)) {
    int grey = IsGrey(entry.command);
    g_greyFlags[index] = grey;
    char name[64];
    ToolBarBitmapName(entry.bitmap, grey, pressed, index == g_hotIndex, name, sizeof(name));
    DrawResBitmapFull(name, dc, 0, 0, SRCCOPY);
  }
  EndPaint(button, &paint);
}

void EndHover() { g_ScreenTip.EndHover(&g_tipShown, &g_hoverHolder, &g_hoverTimer); }

// The first move over a button starts the hover and lights it. From then on the holder has the
// capture and also receives moves made outside it, so the cursor is tested against the bar's
// children. Leaving the holder, or the program becoming inactive, ends the hover; a neighbouring
// button lights up only with a later move.
void OnMouseMove(HWND button, int index) {
  if (g_hoverHolder) {
    if (g_AppState.appActive) {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(g_hToolBar, &p);
      if (ChildWindowFromPoint(g_hToolBar, p) == g_hoverHolder) return;
    }
    EndHover();
    // The index is kept aside and g_hotIndex cleared first, since the repaint would otherwise draw
    // the button lit again.
    int former = g_hotIndex;
    g_hotIndex = -1;
    RepaintIndex(former);
    return;
  }
  if (!g_AppState.appActive) return;
  g_ScreenTip.BeginHover(button, &g_hoverHolder, &g_hoverTimer);
  int former = g_hotIndex;
  g_hotIndex = index;
  RefreshWindow(button);
  if (former != index) RepaintIndex(former);
}

// Works as a one-shot: the timer is stopped before anything else, and a tip already on show is
// left alone.
void OnTimer(HWND button, int index) {
  if (g_hoverTimer != -1) KillTimer(button, static_cast<UINT_PTR>(g_hoverTimer));
  g_hoverTimer = -1;
  if (g_tipShown) return;
  // Stays empty when there is no menu or the menu lacks the command, which gives an empty label.
  char menuText[256] = "";
  if (g_AppState.menuChild)
    GetMenuStringA(g_AppState.menuChild, static_cast<UINT>(kToolBarTable[index].command), menuText,
                   sizeof(menuText), MF_BYCOMMAND);
  char label[256];
  ToolBarMenuLabel(menuText, label, sizeof(label));
  char text[c_ScreenTip::kTextMax];
  std::snprintf(text, sizeof(text), LoadStr(IDS_TIP_FORMAT), label);
  RECT r;
  GetWindowRect(button, &r);
  g_tipShown = g_ScreenTip.Show(button, POINT{r.left + kTipOffsetX, r.top + kTipOffsetY}, text);
}

// Runs on button down and holds on until the release before sending the command. The hover ends
// first, taking its timer and tip with it.
void OnClick(HWND button, int index) {
  EndHover();
  int command = kToolBarTable[index].command;
  // A separator has no command; without a size it is never clicked anyway.
  if (ToolBarIsSeparator(command)) return;
  // The frame's menu is asked again here because the stored flag dates from the last paint.
  if (!g_AppState.canvasMenuShown && FrameMenuRefuses(command)) return;
  if (g_greyFlags[index]) return;
  // Painted while the mouse button is still down, so the pressed bitmap appears; the second
  // repaint, after the release and with no hot button, restores the plain one.
  RefreshWindow(button);
  g_Input.InputWaitLUp();
  g_hotIndex = -1;
  RefreshWindow(button);
  if (g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
  // Looked up only after the command has run, since the command may have changed the active
  // canvas.
  if (CanvData* canvas = CanvGetActive())
    if (canvas->hCanvas) SetFocus(canvas->hCanvas);
}

void CreateButtons(HWND bar) {
  HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(bar, GWLP_HINSTANCE));
  // Separators get a window too, which keeps child ids equal to table indices. The windows start
  // without a size; Layout places them on WM_SIZE.
  for (int i = 0; kToolBarTable[i].command != kToolBarEnd; ++i)
    CreateWindowExA(0, "ToolBarIconClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, bar,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)), module, nullptr);
}

void Layout(HWND bar) {
  ToolBarSlot slots[kToolBarButtons];
  ToolBarLayout(g_ToolBarShown, slots);
  // The moves do not repaint; one refresh of the bar and its children follows when all are in
  // place.
  for (int i = 0; i < kToolBarButtons; ++i)
    if (HWND button = GetDlgItem(bar, i))
      MoveWindow(button, slots[i].x, slots[i].y, slots[i].width, slots[i].height, FALSE);
  RefreshWindowAndChildren(bar);
}

}  // namespace

LRESULT CALLBACK ToolBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The bar's face is its class brush; clipping its buttons keeps that
      // face from covering them whenever the bar is repainted.
      SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) | WS_CLIPCHILDREN);
      g_hToolBar = window;
      CreateButtons(window);
      return 0;
    case WM_SIZE:
      Layout(window);
      return 0;
    case WM_PAINT: {
      // Nothing is drawn here, but the area must be marked valid or Windows would keep sending
      // WM_PAINT.
      ValidateRect(window, nullptr);
      return 0;
    }
    case WM_RBUTTONDOWN:
      // A right click changes the option only from 0 to 1; with any other value there is no new
      // layout.
      if (g_EnvData.ctrlPanelOption == 0) {
        g_EnvData.ctrlPanelOption = 1;
        BarRelayoutFrame();
      }
      return 0;
    case WM_DESTROY:
      // Cleared only if it still names this window, so that a bar created since keeps its handle.
      if (g_hToolBar == window) g_hToolBar = nullptr;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK ToolBarIconProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = IndexOf(window);
  if (index < 0) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      PaintButton(window, index);
      return 0;
    case WM_TIMER:
      OnTimer(window, index);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(window, index);
      return 0;
    case WM_LBUTTONDOWN:
      OnClick(window, index);
      return 0;
    case WM_DESTROY:
      // A button that goes away during its hover must give it up, or the holder would name a dead
      // window.
      if (g_hoverHolder == window) EndHover();
      if (g_hotIndex == index) g_hotIndex = -1;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
