// The canvas view in a real canvas window: the scroll container's layout and
// scrolling, the zoom that keeps a point in place, plane selection, the
// layer pick, presses on the margin and the brush outline.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/doc/layers.h"
#include "core/doc/view_coords.h"
#include "core/model/app_state.h"
#include "frame/bars/tool_palette_table.h"
#include "core/model/canv_data.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/canvas/canv_view.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "res/ids.h"
#include "tests/frame/canvas_frame.h"
#include "tests/rig/dialog_driver.h"
#include "tests/tools/scripted_input.h"
#include "tools/stroke/stroke.h"

namespace {

using namespace canvtest;

// Serves the posted messages (the new canvas's fit-to-window command).
void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A canvas window of the outer size at 100 per cent, laid out at once.
CanvData* SizedCanvas(int width, int height, int outerWidth, int outerHeight) {
  HWND window = NewBlankCanvas(width, height);
  if (!window) return nullptr;
  Drain();
  MoveWindow(window, 0, 0, outerWidth, outerHeight, TRUE);
  CanvData* canvas = RecordOf(window);
  CanvSetZoom(window, canvas, 100.0);
  CanvScrollTo(canvas, SB_HORZ, 0);
  CanvScrollTo(canvas, SB_VERT, 0);
  return canvas;
}

// The display window's top-left corner in the container's client area.
POINT DisplayOrigin(const CanvData* canvas) {
  RECT r;
  GetWindowRect(canvas->hDisplay, &r);
  POINT p = {r.left, r.top};
  ScreenToClient(canvas->hScroll, &p);
  return p;
}

SIZE ClientOf(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

SIZE WindowSize(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// Puts the cursor on a client point of the window.
void CursorTo(HWND window, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(window, &p);
  SetCursorPos(p.x, p.y);
}

void CursorAway() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1); }

// A window of this program over the screen's lower-right corner, where the
// tests press real buttons away from the canvas: the presses land on it
// rather than on the desktop, which would take the activation away from
// the program and from the windows of the tests that follow.
class ClickPad {
 public:
  ClickPad() {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    m_pad = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, w - 300, h - 300, 300, 300, nullptr,
                            nullptr, nullptr, nullptr);
  }
  ~ClickPad() { DestroyWindow(m_pad); }
  ClickPad(const ClickPad&) = delete;
  ClickPad& operator=(const ClickPad&) = delete;

 private:
  HWND m_pad;
};

}  // namespace

TEST(CanvView, ASmallPictureIsCentredWithNothingToScroll) {
  CanvasFrame frame;
  CanvData* canvas = SizedCanvas(120, 60, 500, 400);
  ASSERT_NE(canvas, nullptr);
  const SIZE client = ClientOf(canvas->hScroll);
  EXPECT_EQ(canvas->clientWidth, client.cx);
  EXPECT_EQ(canvas->clientHeight, client.cy);
  EXPECT_EQ(canvas->hScrollRange, 136);
  EXPECT_EQ(canvas->vScrollRange, 76);
  const POINT at = DisplayOrigin(canvas);
  EXPECT_EQ(at.x, (client.cx - 120 - 16) / 2 + 8);
  EXPECT_EQ(at.y, (client.cy - 60 - 16) / 2 + 8);
  EXPECT_EQ(WindowSize(canvas->hDisplay).cx, 120);
  EXPECT_EQ(WindowSize(canvas->hDisplay).cy, 60);
  // Nothing moves when there is nothing to scroll.
  SendMessageA(canvas->hScroll, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(canvas->hScrollPos, 0);
  EXPECT_EQ(DisplayOrigin(canvas).x, at.x);
}

TEST(CanvView, ScrollCodesMoveThePictureWithThePosition) {
  CanvasFrame frame;
  CanvData* canvas = SizedCanvas(1000, 900, 400, 300);
  ASSERT_NE(canvas, nullptr);
  const int cw = canvas->clientWidth, ch = canvas->clientHeight;
  ASSERT_GT(cw, 20);
  const int maxH = 1016 - cw, maxV = 916 - ch;
  struct Step {
    UINT message;
    int code, thumb, wantPos;
  } steps[] = {
      {WM_HSCROLL, SB_LINERIGHT, 0, cw / 10},
      {WM_HSCROLL, SB_PAGERIGHT, 0, cw / 10 + cw / 2},
      {WM_HSCROLL, SB_LINELEFT, 0, cw / 2},
      {WM_HSCROLL, SB_RIGHT, 0, maxH},
      {WM_HSCROLL, SB_PAGERIGHT, 0, maxH},
      {WM_HSCROLL, SB_THUMBPOSITION, 77, 77},
      {WM_HSCROLL, SB_THUMBTRACK, -5, 0},
      {WM_HSCROLL, SB_ENDSCROLL, 0, 0},
      {WM_VSCROLL, SB_LINEDOWN, 0, ch / 10},
      {WM_VSCROLL, SB_BOTTOM, 0, maxV},
      {WM_VSCROLL, SB_PAGEUP, 0, maxV - ch / 2},
      {WM_VSCROLL, SB_TOP, 0, 0},
  };
  for (const Step& s : steps) {
    SendMessageA(canvas->hScroll, s.message, MAKEWPARAM(s.code, static_cast<WORD>(s.thumb)), 0);
    const bool horizontal = s.message == WM_HSCROLL;
    EXPECT_EQ(horizontal ? canvas->hScrollPos : canvas->vScrollPos, s.wantPos) << s.code;
    // The display window moves with the position: view coordinates stay the
    // display window's client coordinates.
    const POINT at = DisplayOrigin(canvas);
    EXPECT_EQ(horizontal ? at.x : at.y, 8 - s.wantPos) << s.code;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    GetScrollInfo(canvas->hScroll, horizontal ? SB_HORZ : SB_VERT, &info);
    EXPECT_EQ(info.nPos, s.wantPos) << s.code;
  }
  // At the right end the picture's 8-pixel margin meets the container's edge.
  SendMessageA(canvas->hScroll, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(DisplayOrigin(canvas).x + 1000 + 8, cw);
}

TEST(CanvView, PositionsBeyondSixteenBitsAreCarried) {
  CanvasFrame frame;
  CanvData* canvas = SizedCanvas(20000, 20, 400, 300);
  ASSERT_NE(canvas, nullptr);
  CanvSetZoom(canvas->hCanvas, canvas, 300.0);
  ASSERT_EQ(CanvGetZoomedWidth(canvas), 60000);
  CanvScrollTo(canvas, SB_HORZ, 40000);
  EXPECT_EQ(canvas->hScrollPos, 40000);
  CanvScrollTo(canvas, SB_HORZ, 1 << 30);
  EXPECT_EQ(canvas->hScrollPos, 60016 - canvas->clientWidth);
}

TEST(CanvView, AZoomKeepsTheCentreOrThePointUnderTheCursor) {
  CanvasFrame frame;
  CanvData* canvas = SizedCanvas(800, 600, 400, 300);
  ASSERT_NE(canvas, nullptr);
  // The cursor away from the picture: the centre of the visible part stays.
  CursorAway();
  CanvScrollTo(canvas, SB_HORZ, 200);
  CanvScrollTo(canvas, SB_VERT, 150);
  const int cx = canvas->hScrollPos + canvas->clientWidth / 2, cy = canvas->vScrollPos + canvas->clientHeight / 2;
  CanvSetZoom(canvas->hCanvas, canvas, 200.0);
  EXPECT_EQ(canvas->zoom, 200.0);
  EXPECT_EQ(WindowSize(canvas->hDisplay).cx, 1600);
  EXPECT_EQ(canvas->hScrollRange, 1616);
  EXPECT_NEAR(CanvViewToImageX(canvas, canvas->hScrollPos + canvas->clientWidth / 2), cx, 1);
  EXPECT_NEAR(CanvViewToImageY(canvas, canvas->vScrollPos + canvas->clientHeight / 2), cy, 1);
  // The cursor over the picture: the image point under it is the one kept,
  // brought to the centre.
  CursorTo(canvas->hDisplay, canvas->hScrollPos + 100, canvas->vScrollPos + 60);
  POINT before;
  CanvCursorToImage(canvas, &before, 0, 0);
  CanvSetZoom(canvas->hCanvas, canvas, 300.0);
  EXPECT_NEAR(CanvViewToImageX(canvas, canvas->hScrollPos + canvas->clientWidth / 2), before.x, 1);
  EXPECT_NEAR(CanvViewToImageY(canvas, canvas->vScrollPos + canvas->clientHeight / 2), before.y, 1);
  // The cursor over the hidden part of the display window (scrolled out of
  // the container) does not count as over the picture.
  RECT container;
  GetWindowRect(canvas->hScroll, &container);
  RECT display;
  GetWindowRect(canvas->hDisplay, &display);
  ASSERT_GT(display.right, container.right + 20);
  const int centreX = CanvViewToImageX(canvas, canvas->hScrollPos + canvas->clientWidth / 2);
  SetCursorPos(container.right + 10, (container.top + container.bottom) / 2);
  CanvSetZoom(canvas->hCanvas, canvas, 300.0);
  EXPECT_NEAR(CanvViewToImageX(canvas, canvas->hScrollPos + canvas->clientWidth / 2), centreX, 1);
  // Near the top-left corner the positions stop at 0.
  CanvScrollTo(canvas, SB_HORZ, 0);
  CanvScrollTo(canvas, SB_VERT, 0);
  CursorTo(canvas->hDisplay, 3, 3);
  CanvSetZoom(canvas->hCanvas, canvas, 50.0);
  EXPECT_EQ(canvas->hScrollPos, 0);
  EXPECT_EQ(canvas->vScrollPos, 0);
  // Nothing but a positive zoom is taken.
  CanvSetZoom(canvas->hCanvas, canvas, 0.0);
  CanvSetZoom(canvas->hCanvas, canvas, -20.0);
  EXPECT_EQ(canvas->zoom, 50.0);
  // A zoom beyond 10..1000 per cent is held at the nearest end.
  const struct {
    double asked, taken;
  } ends[] = {{1e9, 1000.0}, {1000.5, 1000.0}, {0.001, 10.0}, {9.99, 10.0}, {1000.0, 1000.0}, {10.0, 10.0}};
  for (const auto& e : ends) {
    CanvSetZoom(canvas->hCanvas, canvas, e.asked);
    EXPECT_EQ(canvas->zoom, e.taken) << e.asked;
  }
  CursorAway();
}

// A drag whose cursor stands still waits for the mouse on every pass
// instead of asking again at once.
TEST(CanvViewIdle, DragLoopsWaitWhileTheCursorStandsStill) {
  CanvasFrame frame;
  CanvData* canvas = SizedCanvas(100, 80, 400, 300);
  ASSERT_NE(canvas, nullptr);
  constexpr int kMiddle = 4;
  struct Case {
    const char* what;
    int buttons;
    int (*drag)(CanvData*);
  } cases[] = {
      {"zoom by the right button", kScriptRight, [](CanvData* c) { return CanvDragZoom(c, 0); }},
      {"pan by the middle button", kMiddle, [](CanvData* c) { return CanvPan(c, 0, 1); }},
  };
  for (const Case& c : cases) {
    POINT at;
    GetCursorPos(&at);
    ScriptedInput input(ScriptTimeline{{ScriptStep{at.x, at.y, c.buttons, {}, 20}}});
    EXPECT_EQ(c.drag(canvas), 1) << c.what;
    EXPECT_GE(input.Waits().size(), 15u) << c.what;
  }
}

TEST(CanvView, ACtrlClickSelectsTheVisibleLayerUnderTheCursor) {
  CanvasFrame frame;
  CanvData* canvas = SizedCanvas(100, 80, 400, 300);
  ASSERT_NE(canvas, nullptr);
  const int upper = LayerAdd(canvas, 10, 10, 30, 30) / kPlanesPerLayer;
  const int hidden = LayerAdd(canvas, 50, 10, 30, 30) / kPlanesPerLayer;
  ASSERT_GT(upper, 0);
  ASSERT_GT(hidden, upper);
  canvas->planes[hidden][0].blendMode = BlendHidden;
  struct Case {
    int x, y, button, wantResult, wantPlane;
  } cases[] = {
      {20, 20, 0, 1, upper * kPlanesPerLayer},  // a click without a move selects
      {5, 5, 0, 0, 0},                          // the base layer: plane 0
      {60, 20, 0, 0, 0},                        // the hidden layer is looked through
      {20, 20, 1, 1, 0},                        // the right button only marks the canvas
  };
  for (const Case& c : cases) {
    canvas->curPlane = 0;
    canvas->modified = 0;
    CursorTo(canvas->hDisplay, c.x, c.y);
    EXPECT_EQ(CanvPickLayer(canvas, c.button), c.wantResult) << c.x;
    EXPECT_EQ(canvas->curPlane, c.wantPlane) << c.x;
    EXPECT_EQ(canvas->modified, 1) << c.x;
    // Nothing moved.
    EXPECT_EQ(canvas->planes[upper][0].x, 10);
  }
  CanvSelectPlane(canvas, hidden * kPlanesPerLayer + 1);
  EXPECT_EQ(canvas->curPlane, hidden * kPlanesPerLayer + 1);
  CanvSelectPlane(canvas, -1);  // no such plane: nothing changes
  EXPECT_EQ(canvas->curPlane, hidden * kPlanesPerLayer + 1);
  CursorAway();
}

namespace {

struct Press {
  UINT message = 0;
  int x = 0, y = 0;
};
Press s_press;
WNDPROC s_displayProc = nullptr;

LRESULT CALLBACK RecordPress(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
    s_press = {message, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return CallWindowProcA(s_displayProc, window, message, wParam, lParam);
}

}  // namespace

TEST(CanvView, APressOnTheMarginReachesTheDisplayWindowOutsideThePicture) {
  CanvasFrame frame;
  CanvData* canvas = SizedCanvas(100, 80, 400, 300);
  ASSERT_NE(canvas, nullptr);
  s_displayProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(canvas->hDisplay, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordPress)));
  const POINT origin = DisplayOrigin(canvas);
  const UINT messages[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN};
  for (UINT m : messages) {
    s_press = {};
    SendMessageA(canvas->hScroll, m, 0, MAKELPARAM(2, 3));
    EXPECT_EQ(s_press.message, m);
    EXPECT_EQ(s_press.x, 2 - origin.x);
    EXPECT_EQ(s_press.y, 3 - origin.y);
    EXPECT_LT(s_press.x, 0);
  }
  SetWindowLongPtrA(canvas->hDisplay, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_displayProc));
}

TEST(CanvView, TheBrushOutlineFollowsTheCursorAndSurvivesARepaint) {
  EXPECT_EQ(CanvTrackBrushOutline(), 0);  // no canvas
  CanvasFrame frame;
  CanvData* canvas = SizedCanvas(100, 80, 400, 300);
  ASSERT_NE(canvas, nullptr);
  const PaintState saved = g_AppState.paint;
  g_AppState.paint.ToolId = CMD_TOOL_BRUSH;
  g_AppState.paint.PenKind = 0;
  g_AppState.paint.patternImage = nullptr;
  g_AppState.paint.pen.radiusX = g_AppState.paint.pen.radiusY = 10.0;
  UpdateWindow(canvas->hDisplay);
  auto pixel = [&](int x, int y) {
    HDC dc = GetDC(canvas->hDisplay);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(canvas->hDisplay, dc);
    return c;
  };
  const COLORREF white = RGB(255, 255, 255);
  ASSERT_EQ(pixel(50, 30), white);
  // Over the display window: the circle of radius 10 around (50, 40).
  CursorTo(canvas->hDisplay, 50, 40);
  EXPECT_EQ(CanvTrackBrushOutline(), 1);
  EXPECT_EQ(pixel(50, 30), RGB(0, 0, 0));
  EXPECT_EQ(pixel(50, 40), white);
  // A repaint leaves exactly one outline.
  InvalidateRect(canvas->hDisplay, nullptr, FALSE);
  UpdateWindow(canvas->hDisplay);
  EXPECT_EQ(pixel(50, 30), RGB(0, 0, 0));
  // A second tick changes nothing; leaving removes it.
  EXPECT_EQ(CanvTrackBrushOutline(), 1);
  EXPECT_EQ(pixel(50, 30), RGB(0, 0, 0));
  CursorAway();
  EXPECT_EQ(CanvTrackBrushOutline(), 1);
  EXPECT_EQ(pixel(50, 30), white);
  // Tools without an outline draw none.
  g_AppState.paint.ToolId = CMD_TOOL_RECT;
  CursorTo(canvas->hDisplay, 50, 40);
  EXPECT_EQ(CanvTrackBrushOutline(), 1);
  EXPECT_EQ(pixel(50, 30), white);
  CursorAway();
  CanvTrackBrushOutline();
  g_AppState.paint = saved;
}

namespace {

// A stand-in tool palette with the layer-select tool's button at its place in
// the palette's table, which counts the presses it gets.
int s_layerToolPresses = 0;
WNDPROC s_buttonProc = nullptr;

LRESULT CALLBACK CountPress(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) ++s_layerToolPresses;
  return CallWindowProcA(s_buttonProc, window, message, wParam, lParam);
}

class FakePalette {
 public:
  FakePalette() {
    m_palette = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND button = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, m_palette,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(ToolBar2FindTool(CMD_TOOL_LAYER))), nullptr,
                                  nullptr);
    s_buttonProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountPress)));
    g_hToolPalette = m_palette;
    s_layerToolPresses = 0;
  }
  ~FakePalette() {
    g_hToolPalette = nullptr;
    DestroyWindow(m_palette);
  }
  FakePalette(const FakePalette&) = delete;
  FakePalette& operator=(const FakePalette&) = delete;

 private:
  HWND m_palette;
};

// A real button press or release of the mouse, through the system's input.
void MouseInput(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

// Releases, a moment later and from a thread of its own, the button whose
// MOUSEEVENTF_*UP flag the thread is given.
DWORD WINAPI ReleaseLater(void* upFlag) {
  Sleep(300);
  MouseInput(static_cast<DWORD>(reinterpret_cast<uintptr_t>(upFlag)));
  return 0;
}

void* UpFlag(DWORD flag) { return reinterpret_cast<void*>(static_cast<uintptr_t>(flag)); }

}  // namespace

TEST(CanvView, ARightClickWithTheBrushOnAnotherLayerSelectsTheLayerTool) {
  CanvasFrame frame;
  ClickPad pad;
  CanvData* canvas = SizedCanvas(60, 40, 300, 200);
  ASSERT_NE(canvas, nullptr);
  const int layer = LayerAdd(canvas, 0, 0, 60, 40) / kPlanesPerLayer;
  ASSERT_GT(layer, 0);
  FakePalette palette;
  const PaintState saved = g_AppState.paint;
  g_AppState.paint.ToolId = CMD_TOOL_BRUSH;
  g_AppState.paint.PenKind = 0;
  c_Vms* otherColour = canvas->planes[0][0].image;
  g_AppState.paint.snapshotImage = otherColour;  // only its presence counts
  struct Case {
    int curPlane;
    c_Vms* from;
    c_Vms* fromAlpha;
    int wantPresses, wantSkip;
  } cases[] = {
      {layer * kPlanesPerLayer, otherColour, canvas->planes[0][1].image, 1, -1},
      {layer * kPlanesPerLayer, canvas->planes[layer][0].image, canvas->planes[layer][1].image, 0, 1},
  };
  CursorAway();
  for (const Case& c : cases) {
    canvas->curPlane = c.curPlane;
    g_AppState.paint.snapshotColorPlane = c.from;
    g_AppState.paint.snapshotAlphaPlane = c.fromAlpha;
    s_layerToolPresses = 0;
    SkipNearDabs = -1;
    MouseInput(MOUSEEVENTF_RIGHTDOWN);
    HANDLE release = CreateThread(nullptr, 0, ReleaseLater, UpFlag(MOUSEEVENTF_RIGHTUP), 0, nullptr);
    SendMessageA(canvas->hDisplay, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    WaitForSingleObject(release, 5000);
    CloseHandle(release);
    Drain();
    EXPECT_EQ(s_layerToolPresses, c.wantPresses);
    EXPECT_EQ(SkipNearDabs, c.wantSkip);
  }
  g_AppState.paint = saved;
  SkipNearDabs = 0;
}

TEST(CanvView, TheCloneBrushWithoutASourceSaysHowToSetOne) {
  CanvasFrame frame;
  ClickPad pad;
  CanvData* canvas = SizedCanvas(60, 40, 300, 200);
  ASSERT_NE(canvas, nullptr);
  const PaintState saved = g_AppState.paint;
  const int savedSource = PenCloneSrcX;
  g_AppState.paint.ToolId = CMD_TOOL_CLONE;
  g_AppState.paint.PenKind = 11;
  CursorAway();
  struct Case {
    int sourceX;
    std::vector<std::string> lines;
    int wantSkip;
  } cases[] = {
      {-5000, {"クローンブラシを使用するには、あらかじめ", "[Shift]キーを押しながらドラッグしてください。"}, -1},
      {-1000, {}, 0},  // a source set: the clone kind stamps dabs
  };
  for (const Case& c : cases) {
    PenCloneSrcX = c.sourceX;
    SkipNearDabs = -1;
    auto click = [&] {
      MouseInput(MOUSEEVENTF_LEFTDOWN);
      HANDLE release = CreateThread(nullptr, 0, ReleaseLater, UpFlag(MOUSEEVENTF_LEFTUP), 0, nullptr);
      SendMessageA(canvas->hDisplay, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      WaitForSingleObject(release, 5000);
      CloseHandle(release);
    };
    // Without a box to answer the click runs on its own.
    if (c.lines.empty()) click();
    else EXPECT_EQ(dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK, click), c.lines);
    Drain();
    EXPECT_EQ(SkipNearDabs, c.wantSkip);
    EXPECT_EQ(g_CanvBusy, 0);
  }
  PenCloneSrcX = savedSource;
  g_AppState.paint = saved;
  SkipNearDabs = 0;
}

namespace {

// Presses a mouse button (the MOUSEEVENTF_ down flag; up is twice it), runs
// the action on this thread while a second thread walks the cursor through
// the screen points and then lets the button go.
struct Walk {
  DWORD downFlag;
  std::vector<POINT> points;
};

DWORD WINAPI WalkThenRelease(void* data) {
  const Walk* walk = static_cast<const Walk*>(data);
  Sleep(150);
  for (const POINT& p : walk->points) {
    SetCursorPos(p.x, p.y);
    Sleep(120);
  }
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = walk->downFlag * 2;
  SendInput(1, &input, sizeof(input));
  return 0;
}

template <typename F>
void HoldButton(DWORD downFlag, std::vector<POINT> points, F action) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = downFlag;
  SendInput(1, &input, sizeof(input));
  Walk walk = {downFlag, std::move(points)};
  HANDLE thread = CreateThread(nullptr, 0, WalkThenRelease, &walk, 0, nullptr);
  action();
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  Drain();
}

POINT ScreenOf(HWND window, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(window, &p);
  return p;
}

}  // namespace

TEST(CanvView, TheHandMovesTheViewAgainstTheCursor) {
  CanvasFrame frame;
  ClickPad pad;
  CanvData* canvas = SizedCanvas(900, 800, 400, 300);
  ASSERT_NE(canvas, nullptr);
  CanvScrollTo(canvas, SB_HORZ, 100);
  CanvScrollTo(canvas, SB_VERT, 100);
  // Well away from the frame, so the real presses reach no window of ours.
  const POINT start = {GetSystemMetrics(SM_CXSCREEN) - 100, GetSystemMetrics(SM_CYSCREEN) - 100};
  SetCursorPos(start.x, start.y);
  HoldButton(MOUSEEVENTF_MIDDLEDOWN, {{start.x - 30, start.y - 20}}, [&] { EXPECT_EQ(CanvPan(canvas, 0, 1), 1); });
  EXPECT_EQ(canvas->hScrollPos, 130);
  EXPECT_EQ(canvas->vScrollPos, 120);
  EXPECT_EQ(DisplayOrigin(canvas).x, 8 - 130);
  CursorAway();
}

TEST(CanvView, DragZoomStepsOncePerSixteenPixels) {
  CanvasFrame frame;
  ClickPad pad;
  CanvData* canvas = SizedCanvas(200, 100, 400, 300);
  ASSERT_NE(canvas, nullptr);
  const POINT start = {GetSystemMetrics(SM_CXSCREEN) - 200, GetSystemMetrics(SM_CYSCREEN) - 100};
  // Each step moves the anchor to the cursor.
  struct Case {
    std::vector<int> moves;
    double want;
  } cases[] = {{{15}, 100.0}, {{16}, 110.0}, {{-16}, 90.0}, {{40}, 110.0}, {{16, 32}, 120.0}, {{15, 30}, 110.0}};
  for (const Case& c : cases) {
    CanvSetZoom(canvas->hCanvas, canvas, 100.0);
    SetCursorPos(start.x, start.y);
    std::vector<POINT> points;
    for (int dx : c.moves) points.push_back({start.x + dx, start.y});
    HoldButton(MOUSEEVENTF_RIGHTDOWN, points, [&] { CanvDragZoom(canvas, 0); });
    EXPECT_EQ(canvas->zoom, c.want) << c.moves.back();
  }
  CursorAway();
}

TEST(CanvView, ADraggedLayerSnapsToTheGridAndStaysWithinReach) {
  CanvasFrame frame;
  CanvData* canvas = SizedCanvas(200, 150, 500, 400);
  ASSERT_NE(canvas, nullptr);
  const int layer = LayerAdd(canvas, 20, 20, 40, 30) / kPlanesPerLayer;
  ASSERT_GT(layer, 0);
  canvas->curPlane = 0;
  // Snapping on a 16-pixel grid; grabbed 5 pixels inside the corner.
  canvas->grid[kGridSnap] = canvas->grid[kGridShown] = 1;
  HWND d = canvas->hDisplay;
  CursorTo(d, 25, 25);
  HoldButton(MOUSEEVENTF_LEFTDOWN, {ScreenOf(d, 60, 40), ScreenOf(d, 75, 52)},
             [&] { EXPECT_EQ(CanvPickLayer(canvas, 0), 1); });
  for (const PlaneData& plane : canvas->planes[layer]) {
    EXPECT_EQ(plane.x % 16, 0);
    EXPECT_EQ(plane.y % 16, 0);
  }
  // The cursor ends at (75, 52): grid point (85, 53) with the grab offset.
  EXPECT_EQ(canvas->planes[layer][0].x, 80);
  EXPECT_EQ(canvas->planes[layer][0].y, 48);
  EXPECT_EQ(canvas->curPlane, 0);  // a drag does not make the layer current
  CursorAway();
}

TEST(CanvView, ALayerDraggedFarOffKeepsTenPixelsOfTheCanvasSide) {
  CanvasFrame frame;
  CanvData* canvas = SizedCanvas(40, 30, 500, 400);
  ASSERT_NE(canvas, nullptr);
  const int layer = LayerAdd(canvas, 10, 10, 20, 20) / kPlanesPerLayer;
  ASSERT_GT(layer, 0);
  HWND d = canvas->hDisplay;
  // The picture sits well inside the screen, so the screen's corner is far
  // beyond its left and top edges.
  ASSERT_GT(ScreenOf(d, 0, 0).x, 100);
  ASSERT_GT(ScreenOf(d, 0, 0).y, 100);
  CursorTo(d, 15, 15);
  HoldButton(MOUSEEVENTF_LEFTDOWN, {{0, 0}}, [&] { CanvPickLayer(canvas, 0); });
  for (const PlaneData& plane : canvas->planes[layer]) {
    EXPECT_EQ(plane.x, 10 - 40);
    EXPECT_EQ(plane.y, 10 - 30);
  }
  CursorAway();
}
