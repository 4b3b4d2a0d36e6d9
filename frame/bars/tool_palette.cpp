// The tool palette: one column of tool buttons for the palette group chosen
// on the tool-options bar. The button of the current tool is drawn
// selected; buttons that do not work on the current plane are grey and
// ignore clicks; each button sends its command to the frame when the mouse
// button is released and shows its tooltip after the cursor rests on it.
#include "frame/bars/tool_palette.h"

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/win/gdi_draw.h"
#include "frame/bars/screen_tip.h"
#include "frame/bars/tool_palette_table.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/draw_items.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/strings.h"
#include "tools/input/input.h"
#include "tools/input/press_hold.h"
#include "tools/paste/paste.h"

namespace {

constexpr int kTipOffsetX = 30, kTipOffsetY = 4;

// The hover of the palette and that of the pen-mode buttons, each apart
// from the main tool bar's: the button holding the capture, the hover
// timer, the tooltip.
struct Hover {
  HWND holder = nullptr;
  int timer = -1;
  int tipShown = 0;
  void Begin(HWND button) { g_ScreenTip.BeginHover(button, &holder, &timer); }
  void End() { g_ScreenTip.EndHover(&tipShown, &holder, &timer); }
  void Tip(HWND button, const char* text) {
    if (timer != -1) KillTimer(button, static_cast<UINT_PTR>(timer));
    timer = -1;
    if (tipShown) return;
    RECT r;
    GetWindowRect(button, &r);
    tipShown = g_ScreenTip.Show(button, POINT{r.left + kTipOffsetX, r.top + kTipOffsetY}, text);
  }
};

Hover g_paletteHover, g_penHover;
int g_hotIndex = -1;

int IndexOf(HWND button) {
  int index = GetDlgCtrlID(button);
  return index >= 0 && index < kPaletteButtons ? index : -1;
}

HWND ButtonAt(int index) { return g_hToolPalette && index >= 0 ? GetDlgItem(g_hToolPalette, index) : nullptr; }

void RepaintIndex(int index) {
  if (HWND button = ButtonAt(index)) RefreshWindow(button);
}

int CurrentPlane() {
  const CanvData* canvas = CanvGetActive();
  return canvas ? canvas->curPlane : 0;
}

int CursorInside(HWND window) {
  POINT p;
  RECT r;
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  GetClientRect(window, &r);
  return PtInRect(&r, p);
}

// The child of the window under the cursor.
HWND ChildUnderCursor(HWND window) {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(window, &p);
  return ChildWindowFromPoint(window, p);
}

void PaintButton(HWND button, int index) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(button, &paint);
  const PaletteEntry& entry = kPaletteTable[index];
  RECT r;
  GetClientRect(button, &r);
  GdiFillRect(dc, 0, 0, r.right, r.bottom, RGB(0, 0, 0));
  if (entry.bitmap) {
    const int pressed = CursorInside(button) && g_Input.InputLButton();
    const int selected = entry.command == g_AppState.paint.ToolId || pressed;
    const int grey = PaletteGrey(g_AppState.canvasMenuShown, CurrentPlane(), index);
    char name[64];
    ToolBarBitmapName(entry.bitmap, grey, selected, index == g_hotIndex, name, sizeof(name));
    DrawResBitmapFull(name, dc, 0, 0, SRCCOPY);
  }
  EndPaint(button, &paint);
}

void OnMouseMove(HWND button, int index) {
  Hover& hover = g_paletteHover;
  if (hover.holder) {
    if (g_AppState.appActive && ChildUnderCursor(g_hToolPalette) == hover.holder) return;
    hover.End();  // the button stays lit until another is hovered or one is clicked
    return;
  }
  if (!g_AppState.appActive) return;
  hover.Begin(button);
  const int former = g_hotIndex;
  g_hotIndex = index;
  if (former != index) {
    RefreshWindow(button);
    RepaintIndex(former);
  }
}

void OnClick(HWND button, int index) {
  g_paletteHover.End();
  if (PaletteRefusesClick(g_AppState.canvasMenuShown, CurrentPlane(), index)) return;
  const int command = kPaletteTable[index].command;
  if (command == -1) return;  // a separator has no size and no command
  // A float whose commit is refused stays, and the paste tool with it.
  if (!PasteEnd(CanvGetActive())) return;
  RefreshWindow(button);
  PressHold(button, 0).Wait();
  if (!IsWindow(button)) return;
  RefreshWindow(button);
  const int former = g_hotIndex;
  g_hotIndex = -1;
  if (former != index) RepaintIndex(former);
  const int oldTool = g_AppState.paint.ToolId;
  if (g_hFrameWnd) SendMessageA(g_hFrameWnd, WM_COMMAND, static_cast<WPARAM>(command), 0);
  ToolBar2RepaintTool(oldTool);
  ToolBar2RepaintTool(g_AppState.paint.ToolId);
}

void Layout(HWND palette) {
  ToolBarSlot slots[kPaletteButtons];
  PaletteLayout(g_AppState.paletteGroup, slots);
  for (int i = 0; i < kPaletteButtons; ++i)
    if (HWND button = GetDlgItem(palette, i))
      MoveWindow(button, slots[i].x, slots[i].y, slots[i].width, slots[i].height, TRUE);
}

void CreateButtons(HWND palette) {
  HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(palette, GWLP_HINSTANCE));
  for (int i = 0; i < kPaletteButtons; ++i)
    CreateWindowExA(0, "ToolBarIconClass2", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, palette,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)), module, nullptr);
}

void PaintPenButton(HWND button) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(button, &paint);
  RECT r;
  GetClientRect(button, &r);
  GdiFillRect(dc, 0, 0, r.right, r.bottom, RGB(0, 0, 0));
  const int pressed = CursorInside(button) && g_Input.InputLButton();
  DrawResBitmap(pressed ? "flt_pen" : "flt_pen__", dc, 0, 0, r.right, r.bottom, SRCCOPY);
  EndPaint(button, &paint);
}

void OnPenMouseMove(HWND button) {
  Hover& hover = g_penHover;
  if (hover.holder) {
    HWND parent = GetParent(button);
    if (g_AppState.appActive && parent && ChildUnderCursor(parent) == hover.holder) return;
    hover.End();
    return;
  }
  if (g_AppState.appActive) hover.Begin(button);
}

void OnPenClick(HWND button) {
  g_penHover.End();
  RefreshWindow(button);
  PressHold(button, 0).Wait();
  if (!IsWindow(button)) return;
  RefreshWindow(button);
  if (HWND parent = GetParent(button))
    SendMessageA(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)), 0);
}

}  // namespace

HWND ToolBar2ButtonOf(int command) { return ButtonAt(ToolBar2FindTool(command)); }

void ToolBar2RepaintTool(int command) {
  if (HWND button = ToolBar2ButtonOf(command)) RefreshWindow(button);
}

LRESULT CALLBACK ToolBarProc2(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The palette's face is its class brush; clipping its buttons keeps
      // that face from covering them whenever the palette is repainted.
      SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) | WS_CLIPCHILDREN);
      g_hToolPalette = window;
      CreateButtons(window);
      return 0;
    case WM_SIZE:
      Layout(window);
      return 0;
    case WM_DESTROY:
      if (g_hToolPalette == window) g_hToolPalette = nullptr;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK ToolBarIconProc2(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = IndexOf(window);
  if (index < 0) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      PaintButton(window, index);
      return 0;
    case WM_TIMER:
      g_paletteHover.Tip(window, kPaletteTable[index].tip ? LoadStr(kPaletteTable[index].tip) : "");
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(window, index);
      return 0;
    case WM_LBUTTONDOWN:
      OnClick(window, index);
      return 0;
    case WM_DESTROY:
      if (g_paletteHover.holder == window) g_paletteHover.End();
      if (g_hotIndex == index && GetParent(window) == g_hToolPalette) g_hotIndex = -1;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK PenIconProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintPenButton(window);
      return 0;
    case WM_TIMER:
      g_penHover.Tip(window, "ペンモード");
      return 0;
    case WM_MOUSEMOVE:
      OnPenMouseMove(window);
      return 0;
    case WM_LBUTTONDOWN:
      OnPenClick(window);
      return 0;
    case WM_DESTROY:
      if (g_penHover.holder == window) g_penHover.End();
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
