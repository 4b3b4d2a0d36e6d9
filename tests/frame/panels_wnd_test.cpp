// The colour and brush panels, the tool palette, the tool-options bar and
// the pen-mode button in the test's own process, over a frame window of the
// test that routes the panel commands through the frame's command handler
// and records every command: swatches and the picker page change the
// current colour in all four models, closing goes through the frame's
// toggle, the brush panel switches its page, the number fields re-format,
// and a real drag docks one panel under the other.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/color_models.h"
#include "core/model/app_state.h"
#include "frame/bars/options_bar.h"
#include "frame/bars/tool_palette.h"
#include "frame/bars/tool_palette_table.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/pal_dock.h"
#include "frame/main/frame_command.h"
#include "frame/main/frame_wnd.h"
#include "frame/panels/brush_panel.h"
#include "frame/panels/color_panel.h"
#include "frame/panels/texture_page.h"
#include "frame/settings/settings_env.h"
#include "res/ids.h"
#include "tools/preset/preset.h"

namespace {

// Ids of the WM_COMMAND messages that reached a window of the test's frame class, in order. Toggle
// goes through the frame too and leaves its own id here, so a test that expects an exact list
// clears this just before the step it checks.
std::vector<int> g_commands;

// Stands in for the real frame. The id is recorded before it is forwarded, and only the two panel
// commands reach FrameOnCommand. A tool command merely stores its id as the current tool, which
// relies on the tool ids lying in one run from CMD_TOOL_DAB_BRUSH to CMD_TOOL_HAND.
LRESULT CALLBACK PanelTestFrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) {
    const int id = LOWORD(wp);
    g_commands.push_back(id);
    if (id == CMD_VIEW_COLOR_PANEL || id == CMD_VIEW_BRUSH_PANEL) FrameOnCommand(w, wp, lp);
    if (id >= CMD_TOOL_DAB_BRUSH && id <= CMD_TOOL_HAND) g_AppState.paint.ToolId = id;
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

void Register(const char* name, WNDPROC proc) {
  WNDCLASSA c = {};
  c.lpfnWndProc = proc;
  c.hInstance = GetModuleHandleA(nullptr);
  c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  c.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  c.lpszClassName = name;
  RegisterClassA(&c);
}

// Serves this thread's messages for about the given time, and at least once even for 0. The signed
// difference keeps the loop right when the tick count wraps: with end = 0x22 and a current count
// of 0xFFFFFFF0, the difference is 50, where a plain comparison would stop at once.
void Pump(int ms) {
  DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

std::string Text(HWND window) {
  char text[64] = "";
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

RECT Rect(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r;
}

// A real press of the left button at the screen point, moved along the
// points and released from a thread of its own while this thread serves
// its windows.
struct Walk {
  std::vector<POINT> points;
};
// Runs on the second thread and produces nothing but input, leaving the windows to the thread that
// owns them. The first pause gives that thread time to take the press and start its drag; the
// pause after each point lets the move be handled before the next one. The release happens at the
// last point.
DWORD WINAPI WalkAndRelease(void* data) {
  const Walk* walk = static_cast<const Walk*>(data);
  Sleep(200);
  for (const POINT& p : walk->points) {
    SetCursorPos(p.x, p.y);
    Sleep(100);
  }
  INPUT up = {};
  up.type = INPUT_MOUSE;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &up, sizeof(up));
  return 0;
}
// Presses at start, lets the second thread walk and release, and returns once the drag has been
// served. The points are screen coordinates. The optional callback replaces waiting for the real
// press to be dispatched: it can send a button message directly to the window under test.
void DragWith(POINT start, std::vector<POINT> points, void (*during)(void*), void* context) {
  SetCursorPos(start.x, start.y);
  Pump(50);
  INPUT down = {};
  down.type = INPUT_MOUSE;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &down, sizeof(down));
  Walk walk = {std::move(points)};
  // The thread must run before the callback is called, because a handler that tracks the mouse
  // inside that call returns only after the release, which comes from this thread. It reads walk
  // through a pointer to this function's local, so the function has to wait for it before
  // returning.
  HANDLE thread = CreateThread(nullptr, 0, WalkAndRelease, &walk, 0, nullptr);
  if (during) during(context);
  // A plain wait would block the windows being dragged, so messages are pumped between checks, for
  // up to 100 rounds of 20 ms.
  for (int i = 0; i < 100 && WaitForSingleObject(thread, 0) == WAIT_TIMEOUT; ++i) Pump(20);
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  Pump(100);
}

// Opens a fresh frame for each test and resets the global state that the panels share. The app
// state, settings and palette are process-wide, so a field that SetUp does not reset keeps what an
// earlier test left in it.
class PanelWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Window classes last as long as the process while SetUp runs for every test, so they are
    // registered only the first time.
    static bool registered = false;
    if (!registered) {
      Register("PanelTestFrame", PanelTestFrameProc);
      Register("PalPokClass", PalPokProc);
      Register("TexSelBaseClass", TexSelBaseProc);
      Register("TexPalPokClass", TexPalPokProc);
      Register(SelPenBaseClass, SelPenBaseProc);
      Register("ToolBarClass2", ToolBarProc2);
      Register("ToolBarIconClass2", ToolBarIconProc2);
      Register("ToolBarClass3", ToolBarProc3);
      Register("PenIconClass", PenIconProc);
      registered = true;
    }
    g_AppState.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    g_AppState.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    g_AppState.appActive = 1;
    g_AppState.paint.colorModel = 0;
    g_AppState.paint.ToolId = CMD_TOOL_LAYER;
    g_AppState.shapeSize = 1;
    g_AppState.shapeTip = 0;
    // With 1 the picker's fields show per cent; the expected texts in the tests below, such as 50
    // for a stored 128, depend on it.
    g_EnvData.colorValueDisplay = 1;
    // A zero size counts as never saved, so the panels open at their default places unless a test
    // stores others first.
    g_EnvData.colorPanelPos = g_EnvData.colorPanelSize = 0;
    g_EnvData.brushPanelPos = g_EnvData.brushPanelSize = 0;
    std::memset(&g_PaletteData, 0, sizeof(g_PaletteData));
    std::memset(&g_AppState.paint.CurColor, 0, sizeof(CurColorRec));
    g_commands.clear();
    m_frame = CreateWindowExA(0, "PanelTestFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    g_hFrameWnd = m_frame;
  }
  void TearDown() override {
    for (HWND* panel : {&g_hColorPanel, &g_hBrushPanel})
      if (*panel) DestroyWindow(*panel);
    // The panels must clear their own handles when destroyed. A stale handle would make the next
    // test's toggle see a panel that no longer exists.
    EXPECT_EQ(g_hColorPanel, nullptr);
    EXPECT_EQ(g_hBrushPanel, nullptr);
    DestroyWindow(m_frame);
    g_hFrameWnd = nullptr;
  }
  // Sends the command through the frame, so the same call opens a closed panel and closes an open
  // one. The send returns after the frame has handled it; pumping then serves the messages that
  // were only queued.
  void Toggle(int command) {
    SendMessageA(m_frame, WM_COMMAND, static_cast<WPARAM>(command), 0);
    Pump(50);
  }
  // The picker page and its controls.
  HWND Picker() const {
    // The page is recognised by a control it contains, the red field. The search runs anew on each
    // call, so it stays right after the panel was closed and reopened, and gives null when no
    // child has that field.
    for (HWND w = GetWindow(g_hColorPanel, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
      if (GetDlgItem(w, IDC_PICK_RED)) return w;
    return nullptr;
  }
  HWND PickerItem(int id) const { return GetDlgItem(Picker(), id); }
  // Finds the swatch whose control id is k, the same number as its index in the palette. Swatches
  // sit one level below the picker's children, and small ids can belong to other controls, so the
  // class name is checked too.
  HWND Swatch(int k) const {
    for (HWND w = GetWindow(Picker(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
      if (HWND swatch = GetDlgItem(w, k)) {
        char cls[32] = "";
        GetClassNameA(swatch, cls, sizeof(cls));
        if (std::string(cls) == "PalPokClass") return swatch;
      }
    return nullptr;
  }

  HWND m_frame = nullptr;
};

TEST_F(PanelWindows, ASwatchGivesItsColourInEveryModelAndThePickerFollows) {
  const int32_t stored[3] = {10, 200, 30};
  std::memcpy(g_PaletteData.raw + 48 * 9, stored, sizeof(stored));
  Toggle(CMD_VIEW_COLOR_PANEL);
  ASSERT_NE(g_hColorPanel, nullptr);
  HWND swatch = Swatch(9);
  ASSERT_NE(swatch, nullptr);
  // Second column, third row of the palette.
  RECT first = Rect(Swatch(0)), ninth = Rect(swatch);
  EXPECT_GT(ninth.left, first.left);
  EXPECT_GT(ninth.top, first.top);
  SendMessageA(swatch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  // A reference to the live record, so the checks see the click's effect without copying it again.
  // The expected values of the other models come from the same conversion functions in core.
  const CurColorRec& c = g_AppState.paint.CurColor;
  EXPECT_EQ(c.r, 10);
  EXPECT_EQ(c.g, 200);
  EXPECT_EQ(c.b, 30);
  int h, s, v, cy, m, y, hh, l, ss;
  RgbToHsv(10, 200, 30, &h, &s, &v, 0);
  RgbToCmy(10, 200, 30, &cy, &m, &y);
  RgbToHls(10, 200, 30, &hh, &l, &ss, 0);
  EXPECT_EQ(c.hsvH, h);
  EXPECT_EQ(c.hsvS, s);
  EXPECT_EQ(c.c, cy);
  EXPECT_EQ(c.m, m);
  EXPECT_EQ(c.hlsL, l);
  // The picker's fields show it, in per cent and degrees.
  EXPECT_EQ(Text(PickerItem(IDC_PICK_RED)), "4");
  // 200 of 255 is 78.4 per cent, shown as 78; the hue on the next line stays in degrees.
  EXPECT_EQ(Text(PickerItem(IDC_PICK_GREEN)), "78");
  EXPECT_EQ(Text(PickerItem(IDC_PICK_HUE)), std::to_string(h));
  // A right press stores the current colour into another swatch, and
  // nothing else of the palette changes.
  g_AppState.paint.CurColor.r = 1;
  g_AppState.paint.CurColor.g = 2;
  g_AppState.paint.CurColor.b = 3;
  SendMessageA(Swatch(55), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
  int32_t kept[3];
  std::memcpy(kept, g_PaletteData.raw + 48 * 55, sizeof(kept));
  EXPECT_EQ(kept[0], 1);
  EXPECT_EQ(kept[2], 3);
  // Byte 12 is the first after the three stored ints, so it shows that the store did not run past
  // them.
  EXPECT_EQ(g_PaletteData.raw[48 * 55 + 12], 0);
}

TEST_F(PanelWindows, TypedValuesAreStoredAndTheFieldsReformat) {
  Toggle(CMD_VIEW_COLOR_PANEL);
  HWND picker = Picker();
  ASSERT_NE(picker, nullptr);
  // Setting an edit field's text notifies its parent before the call returns, so the colour can be
  // checked at once. 50 per cent becomes 128, and pure red at 128 has hue 0, full saturation and
  // value 50 per cent, which the other fields must now show.
  SetWindowTextA(PickerItem(IDC_PICK_RED), "50");
  const CurColorRec& c = g_AppState.paint.CurColor;
  EXPECT_EQ(c.r, 128);
  EXPECT_EQ(c.hsvV, 128);
  EXPECT_EQ(Text(PickerItem(IDC_PICK_HUE)), "0");
  EXPECT_EQ(Text(PickerItem(IDC_PICK_SAT)), "100");  // rewritten from the new colour
  EXPECT_EQ(Text(PickerItem(IDC_PICK_VALUE)), "50");
  SetWindowTextA(PickerItem(IDC_PICK_SAT), "999");
  EXPECT_EQ(c.hsvS, 255);
  EXPECT_EQ(Text(PickerItem(IDC_PICK_SAT)), "999");  // as typed, until the re-format
  // The timer message is sent directly, so the re-format happens here without waiting for a real
  // tick.
  SendMessageA(picker, WM_TIMER, 0, 0);
  EXPECT_EQ(Text(PickerItem(IDC_PICK_SAT)), "100");
  EXPECT_EQ(Text(PickerItem(IDC_PICK_RED)), "50");
  // The spin arrows step the field by one within its range.
  SendMessageA(picker, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(PickerItem(IDC_PICK_RED_SPIN)));
  EXPECT_EQ(Text(PickerItem(IDC_PICK_RED)), "51");
  // The step is taken on the shown number, not on the stored one: 51 per cent is 130, whereas
  // adding one to the stored 128 would give 129.
  EXPECT_EQ(c.r, 130);
}

// The cases that move the cursor and press real buttons: they run on a
// display of their own (see CMakeLists.txt).
class PanelScreenTest : public PanelWindows {};

TEST_F(PanelScreenTest, ARightClickAtASlidersEndRaisesItByOneAndALeftDragSetsTheMaximum) {
  Toggle(CMD_VIEW_COLOR_PANEL);
  HWND picker = Picker();
  g_AppState.paint.CurColor.g = 100;
  RECT slider = Rect(PickerItem(IDC_PICK_SLIDER1));
  // Two pixels in from the right edge is the last position that picks the maximum, like 98 on a
  // slider 100 wide. The messages below carry no position, so the cursor has to be put there
  // first.
  SetCursorPos(slider.right - 2, (slider.top + slider.bottom) / 2);
  SendMessageA(picker, WM_RBUTTONDOWN, MK_RBUTTON, 0);
  EXPECT_EQ(g_AppState.paint.CurColor.g, 101);
  SendMessageA(picker, WM_RBUTTONDOWN, MK_RBUTTON, 0);
  EXPECT_EQ(g_AppState.paint.CurColor.g, 102);
  // A left drag to the same place sets the maximum.
  struct Context {
    HWND picker;
  } context = {picker};
  // The drag starts near the slider's low end, so reaching 255 shows that the moves were followed
  // and not just the press. The lambda captures nothing, as DragWith takes a plain function
  // pointer, and gets the picker through the context.
  DragWith(POINT{slider.left + 5, (slider.top + slider.bottom) / 2}, {POINT{slider.right - 2, slider.top + 5}},
           [](void* p) { SendMessageA(static_cast<Context*>(p)->picker, WM_LBUTTONDOWN, MK_LBUTTON, 0); }, &context);
  EXPECT_EQ(g_AppState.paint.CurColor.g, 255);
  EXPECT_EQ(Text(PickerItem(IDC_PICK_GREEN)), "100");
}

TEST_F(PanelWindows, ClosingFromTheSystemMenuGoesThroughTheFramesToggle) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), "mqMenuInit");
  for (int command : {CMD_VIEW_COLOR_PANEL, CMD_VIEW_BRUSH_PANEL}) {
    HWND* panel = command == CMD_VIEW_COLOR_PANEL ? &g_hColorPanel : &g_hBrushPanel;
    Toggle(command);
    ASSERT_NE(*panel, nullptr) << command;
    FrameOnInitMenu(m_frame, menu);
    EXPECT_TRUE(GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) & MF_CHECKED) << command;
    // Drops the command that opened the panel, so the list compared below must hold exactly one
    // toggle from closing; a second one would open the panel again.
    g_commands.clear();
    SendMessageA(*panel, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(g_commands, std::vector<int>{command});
    EXPECT_EQ(*panel, nullptr) << command;
    FrameOnInitMenu(m_frame, menu);
    EXPECT_FALSE(GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) & MF_CHECKED) << command;
  }
  DestroyMenu(menu);
}

TEST_F(PanelWindows, APanelStoresItsPlaceAndReopensThere) {
  // The high half is y and the low half x; likewise the size is height, then width. This opens the
  // panel at 300, 200 with 240 by 280 pixels.
  g_EnvData.colorPanelPos = (200 << 16) | 300;
  g_EnvData.colorPanelSize = (280 << 16) | 240;
  Toggle(CMD_VIEW_COLOR_PANEL);
  RECT r = Rect(g_hColorPanel);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 200);
  EXPECT_EQ(r.right - r.left, 240);
  MoveWindow(g_hColorPanel, 310, 220, 250, 300, TRUE);
  // The second toggle closes the panel, and closing is what writes the moved rectangle to the
  // settings.
  Toggle(CMD_VIEW_COLOR_PANEL);
  EXPECT_EQ(g_EnvData.colorPanelPos, (220 << 16) | 310);
  EXPECT_EQ(g_EnvData.colorPanelSize, (300 << 16) | 250);
  // A panel that never had a place opens at the right edge of the screen.
  g_EnvData.colorPanelPos = g_EnvData.colorPanelSize = 0;
  Toggle(CMD_VIEW_COLOR_PANEL);
  r = Rect(g_hColorPanel);
  EXPECT_EQ(r.right, g_AppState.screenWidth);
  EXPECT_EQ(r.top, 100);
  // ... and the brush panel hangs under it.
  Toggle(CMD_VIEW_BRUSH_PANEL);
  RECT b = Rect(g_hBrushPanel);
  EXPECT_EQ(b.left, r.left);
  EXPECT_EQ(b.top, r.bottom);
}

TEST_F(PanelWindows, TheBrushPanelSwitchesItsPageAndReformatsTheSize) {
  Toggle(CMD_VIEW_BRUSH_PANEL);
  ASSERT_NE(g_hBrushPanel, nullptr);
  HWND grid = GetDlgItem(g_hBrushPanel, IDC_PEN_GRID);
  HWND page = nullptr;
  // The size page is found by its size field, as the picker is by its red one. Both pages exist
  // all the time: the one not in use is shrunk to zero width, which is why the widths are checked
  // and not the visibility.
  for (HWND w = GetWindow(g_hBrushPanel, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (GetDlgItem(w, IDC_PEN_SIZE)) page = w;
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(page, nullptr);
  auto width = [](HWND w) { RECT r = Rect(w); return r.right - r.left; };
  EXPECT_GT(width(grid), 0);
  EXPECT_EQ(width(page), 0);
  SendMessageA(g_hBrushPanel, kBrushPageMsg, 1, 0);
  EXPECT_EQ(width(grid), 0);
  EXPECT_GT(width(page), 0);
  SendMessageA(g_hBrushPanel, kBrushPageMsg, 0, 0);
  EXPECT_GT(width(grid), 0);
  // The size field: clamped when read, rewritten by the frame's tick.
  HWND field = GetDlgItem(page, IDC_PEN_SIZE);
  struct Case {
    const char* typed;
    int stored;
    const char* shown;
  };
  // The stored size is held to 1..100 as soon as the text changes, with an empty field counting as
  // 1. The text itself stays as typed until PenSizePageSync rewrites it from the stored size.
  const Case cases[] = {{"250", 100, "100"}, {"", 1, "1"}, {"37", 37, "37"}};
  for (const Case& c : cases) {
    SetWindowTextA(field, c.typed);
    EXPECT_EQ(g_AppState.shapeSize, c.stored) << c.typed;
    PenSizePageSync();
    EXPECT_EQ(Text(field), c.shown) << c.typed;
  }
  SetWindowTextA(field, "1");
  // The size is already at its minimum, so stepping down must leave both the number and the text
  // at 1.
  SendMessageA(page, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_PEN_SIZE_SPIN)));
  EXPECT_EQ(g_AppState.shapeSize, 1);
  EXPECT_EQ(Text(field), "1");
  SendMessageA(page, WM_COMMAND, IDC_PEN_TIP_SQUARE, 0);
  EXPECT_EQ(g_AppState.shapeTip, 1);
}

TEST_F(PanelScreenTest, ARealDragDocksThePanelUnderTheOther) {
  Toggle(CMD_VIEW_COLOR_PANEL);
  Toggle(CMD_VIEW_BRUSH_PANEL);
  // The panels are first set well apart, the right edge of one at 332 and the left of the other at
  // 500, so that only the drag can bring them together.
  MoveWindow(g_hColorPanel, 100, 100, 232, 300, TRUE);
  MoveWindow(g_hBrushPanel, 500, 200, 260, 150, TRUE);
  Pump(50);
  const RECT colour = Rect(g_hColorPanel);
  // Grab the brush panel's caption strip and drop it a few pixels off the
  // colour panel's lower left corner.
  POINT grab = {505, 205};
  // The grab point is 5, 5 inside the brush panel, so the end point adds 5 to each offset: the
  // panel's corner lands 3 right of and 5 below the colour panel's lower left corner, close enough
  // to dock. The exact equality below then comes from the snap, not from the drop.
  DragWith(grab, {POINT{300, 300}, POINT{colour.left + 3 + 5, colour.bottom + 5 + 5}}, nullptr, nullptr);
  const RECT brush = Rect(g_hBrushPanel);
  EXPECT_EQ(brush.left, colour.left);
  EXPECT_EQ(brush.top, colour.bottom);
  // Both take the wider width.
  EXPECT_EQ(brush.right - brush.left, 260);
  // The colour panel was not dragged, yet it must grow from 232 to 260 to match the panel docked
  // under it.
  EXPECT_EQ(Rect(g_hColorPanel).right - Rect(g_hColorPanel).left, 260);
}

TEST_F(PanelWindows, ThePenModeButtonSendsItsIdToItsParent) {
  // The parent uses the test's frame class, so whatever the button sends it lands in g_commands.
  HWND parent = CreateWindowExA(0, "PanelTestFrame", "dialog", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
  HWND button = CreateWindowExA(0, "PenIconClass", "", WS_CHILD | WS_VISIBLE, 10, 10, 81, 28, parent,
                                reinterpret_cast<HMENU>(19997), GetModuleHandleA(nullptr), nullptr);
  g_commands.clear();
  SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(g_commands, std::vector<int>{19997});
  DestroyWindow(parent);
}

TEST_F(PanelWindows, ATabSwitchesThePaletteGroupAndLeavesAToolItLacks) {
  HWND palette = CreateWindowExA(0, "ToolBarClass2", "", WS_CHILD | WS_VISIBLE, 0, 0, 36, 400, m_frame,
                                 reinterpret_cast<HMENU>(10), GetModuleHandleA(nullptr), nullptr);
  HWND bar = CreateWindowExA(0, "ToolBarClass3", "", WS_CHILD | WS_VISIBLE, 0, 0, 900, 28, m_frame,
                             reinterpret_cast<HMENU>(11), GetModuleHandleA(nullptr), nullptr);
  ASSERT_EQ(g_hToolPalette, palette);
  ASSERT_EQ(g_hOptionsBar, bar);
  // Gives a button's top edge in the palette's client coordinates, or -1 when the button has no
  // width, which is how the palette hides tools outside the current group.
  auto shownAt = [&](int command) {
    RECT r = Rect(ToolBar2ButtonOf(command));
    POINT p = {r.left, r.top};
    ScreenToClient(palette, &p);
    return r.right > r.left ? p.y : -1;
  };
  g_AppState.paletteGroup = 0;
  g_AppState.paint.ToolId = CMD_TOOL_RECT;
  SendMessageA(bar, WM_COMMAND, 103, 0);  // paint
  EXPECT_EQ(g_AppState.paletteGroup, 3);
  EXPECT_EQ(shownAt(CMD_IMAGE_TEXT), 236);
  EXPECT_EQ(shownAt(CMD_TOOL_RECT), -1);
  // The new group lacks the box tool, so the switch must select the layer tool with a single
  // command. The test's frame stores that id as the current tool, and the box tool has to be set
  // again before the next case.
  EXPECT_EQ(g_commands, std::vector<int>{CMD_TOOL_LAYER});
  g_commands.clear();
  g_AppState.paint.ToolId = CMD_TOOL_RECT;
  SendMessageA(bar, WM_COMMAND, 101, 0);  // correction: the box tool stays
  EXPECT_TRUE(g_commands.empty());
  // A click on a palette button sends its command.
  g_AppState.canvasMenuShown = 0;
  SendMessageA(ToolBar2ButtonOf(CMD_TOOL_CLONE), WM_LBUTTONDOWN, MK_LBUTTON, 0);
  EXPECT_EQ(g_commands, std::vector<int>{CMD_TOOL_CLONE});
  // The feather field is read within 0..20 and re-formatted by the tick.
  HWND feather = GetDlgItem(bar, 122);
  SetWindowTextA(feather, "25");
  // The feather amount is limited when the text changes, 25 to 20, while the field keeps the typed
  // text until the sync below.
  EXPECT_EQ(g_AppState.featherAmount, 20);
  ToolBar3SyncFeather();
  EXPECT_EQ(Text(feather), "20");
  SendMessageA(bar, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(GetDlgItem(bar, 123)));
  EXPECT_EQ(g_AppState.featherAmount, 19);
  // SetUp resets neither the feather amount nor the palette group, so they are put back here for
  // the tests that follow.
  g_AppState.featherAmount = 0;
  g_AppState.paletteGroup = 0;
  // TearDown destroys only the two panels and the frame, so the bars are destroyed here, where
  // their handles can be checked for having been cleared.
  DestroyWindow(palette);
  DestroyWindow(bar);
  EXPECT_EQ(g_hToolPalette, nullptr);
  EXPECT_EQ(g_hOptionsBar, nullptr);
}

}  // namespace
