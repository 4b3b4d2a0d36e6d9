// The compositing dialog on the virtual display with two open canvases,
// driven from a second thread: the preview shows the blend, OK adds the
// other canvas's picture as a new layer that becomes current and that Undo
// empties again, Cancel changes nothing, a drag in the preview moves the
// source, and with no other canvas the user is told and nothing opens.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "effects/geometry/geometry.h"
#include "frame/canvas/paint_host_win.h"
#include "frame/main/app_engine.h"
#include "res/ids.h"
#include "tests/frame/canvas_frame.h"
#include "tests/rig/dialog_driver.h"
#include "tools/select/tool_frame_host.h"
#include "tools/stroke/paint_host.h"

namespace {

constexpr char kCaption[] = "画像の合成";

struct Windows {
  HWND outer, panel, view;
};

class MixDlg : public ::testing::Test {
 protected:
  // The program's window classes, before the test frame adds its own: the
  // registration stops at a class that exists already, and the other
  // dialog cases of the program need the full set.
  static void SetUpTestSuite() { AppRegisterClasses(GetModuleHandleA(nullptr)); }
  void SetUp() override {
    saved = g_AppState;
    g_AppState.paint.opacity = 255;
    g_AppState.paint.density = 255;
    for (int32_t& may : g_AppState.channelMayChange) may = 1;
    g_AppState.noAlphaUpdate = 0;
    // The display windows as the painting engine's host, as at start-up.
    savedPaintHost = PaintHostSet(CanvPaintHost());
    savedFrameHost = ToolFrameHostSet(CanvToolFrameHost());
  }
  void TearDown() override {
    PaintHostSet(savedPaintHost);
    ToolFrameHostSet(savedFrameHost);
    g_AppState = saved;
  }

  // Runs the dialog on the target while steps drive it; the opener's
  // result, or -1 when the dialog never appeared.
  static int Run(HWND targetWindow, const std::function<void(const Windows&)>& steps) {
    bool found = false;
    int result = -1;
    {
      dlgdrv::Driver driver([&] {
        HWND outer = dlgdrv::FindWindowOfProcess("#32770", kCaption);
        if (!outer) return dlgdrv::CloseAllDialogs();
        found = true;
        Windows w{outer, FindWindowExA(outer, nullptr, "#32770", nullptr),
                  FindWindowExA(outer, nullptr, "MixViewClass", nullptr)};
        Sleep(300);
        steps(w);
        if (IsWindow(outer)) dlgdrv::WaitGone(outer, 5000);
        if (IsWindow(outer)) dlgdrv::CloseAllDialogs();
      });
      result = MixOpen(targetWindow, canvtest::RecordOf(targetWindow));
    }
    return found ? result : -1;
  }

  AppState saved;
  const PaintHost* savedPaintHost = nullptr;
  const ToolFrameHost* savedFrameHost = nullptr;
};

// The test frame with a white target canvas and another canvas filled with
// one colour.
struct TwoCanvases {
  TwoCanvases(int width, int height, int otherWidth, int otherHeight, canvtest::Rgb colour,
              const char* targetPath = nullptr, const char* otherPath = nullptr)
      : target(canvtest::NewBlankCanvas(width, height, targetPath)),
        other(canvtest::NewBlankCanvas(otherWidth, otherHeight, otherPath)),
        canvas(target ? canvtest::RecordOf(target) : nullptr) {
    if (!other) return;
    CanvData* source = canvtest::RecordOf(other);
    for (int y = 0; y < source->height; ++y)
      for (int x = 0; x < source->width; ++x) canvtest::PutPixel(source, x, y, colour);
  }
  bool Ok() const { return target && other; }
  canvtest::CanvasFrame frame;
  HWND target, other;
  CanvData* canvas;
};

// The view pixel at canvas point (x, y) of a canvas shown 1:1 and centred.
COLORREF ViewPixel(HWND view, const CanvData* target, int x, int y) {
  RECT rc;
  GetClientRect(view, &rc);
  HDC dc = GetDC(view);
  const COLORREF c = GetPixel(dc, (rc.right - target->width) / 2 + x, (rc.bottom - target->height) / 2 + y);
  ReleaseDC(view, dc);
  return c;
}

// Waits (up to 3 s) for the view pixel to become the colour.
bool WaitViewPixel(HWND view, const CanvData* target, int x, int y, COLORREF want) {
  for (int i = 0; i < 60; ++i) {
    if (ViewPixel(view, target, x, y) == want) return true;
    Sleep(50);
  }
  return false;
}

int AlphaAt(CanvData* canvas, int layer, int x, int y) {
  int v = -1;
  g_Vms.VmsGetPixel(canvas->planes[layer][kPlaneAlpha].image, x, y, &v);
  return v;
}

TEST_F(MixDlg, OkBlendsTheOtherCanvasInAsANewLayerThatUndoEmpties) {
  TwoCanvases two(40, 30, 20, 10, {255, 0, 0}, "C:\\pictures\\target.bmp", "C:\\pictures\\other.bmp");
  ASSERT_TRUE(two.Ok());
  CanvData* canvas = two.canvas;
  std::vector<std::string> listed;
  bool previewBlends = false, previewFull = false;
  const int result = Run(two.target, [&](const Windows& w) {
    listed = dlgdrv::ListBoxItems(w.panel, IDC_MIX_LIST);
    previewFull = WaitViewPixel(w.view, canvas, 5, 5, RGB(255, 0, 0));
    dlgdrv::Type(w.panel, IDC_MIX_EDIT, "50");
    // Half opacity: T[255][128] + T[255][127] for red, T[255][128] for the others.
    previewBlends = WaitViewPixel(w.view, canvas, 5, 5, RGB(255, 128, 128));
    dlgdrv::PressButton(w.panel, IDOK);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(listed, (std::vector<std::string>{"C:\\pictures\\other.bmp"})) << "the target is not listed";
  EXPECT_TRUE(previewFull) << "the source shows at full opacity first";
  EXPECT_TRUE(previewBlends) << "the preview follows the opacity";
  ASSERT_EQ(CanvLayerCount(canvas), 2);
  const PlaneData& layer = canvas->planes[1][kPlaneColor];
  EXPECT_EQ((std::vector<int>{layer.x, layer.y, layer.width, layer.height}), (std::vector<int>{0, 0, 20, 10}));
  int r, g, b;
  g_Vms.VmsGetPixelRGB(layer.image, 7, 3, &r, &g, &b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(AlphaAt(canvas, 1, 7, 3), 127);
  EXPECT_EQ(canvas->curPlane, 8) << "the new layer's colour plane is current";
  EXPECT_EQ(layer.picked, 2);
  EXPECT_EQ(g_AppState.paint.opacity, 255) << "the paint opacity is put back";
  EXPECT_EQ(canvas->modified, 1);

  g_CanvUndo.CanvUndoRedo(canvas, 0, 1);
  EXPECT_EQ(AlphaAt(canvas, 1, 7, 3), 0) << "Undo empties the new layer";
}

TEST_F(MixDlg, CancelChangesNothing) {
  TwoCanvases two(40, 30, 20, 10, {0, 0, 255});
  ASSERT_TRUE(two.Ok());
  CanvData* canvas = two.canvas;
  canvas->modified = 0;
  const int undoBefore = canvas->undoCount;
  for (const bool closeBox : {false, true}) {
    const int result = Run(two.target, [&](const Windows& w) {
      dlgdrv::Type(w.panel, IDC_MIX_EDIT + 1, "50");
      Sleep(200);
      if (closeBox)
        dlgdrv::PressClose(w.outer);
      else
        dlgdrv::PressButton(w.panel, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(CanvLayerCount(canvas), 1);
    EXPECT_EQ(canvas->undoCount, undoBefore);
    EXPECT_EQ(canvas->modified, 0);
    EXPECT_EQ(canvtest::PixelOf(canvas, 3, 3), (canvtest::Rgb{255, 255, 255}));
  }
}

TEST_F(MixDlg, ADragInThePreviewMovesTheSource) {
  TwoCanvases two(60, 40, 20, 20, {0, 0, 0});
  ASSERT_TRUE(two.Ok());
  CanvData* canvas = two.canvas;
  bool moved = false;
  const int result = Run(two.target, [&](const Windows& w) {
    WaitViewPixel(w.view, canvas, 5, 5, RGB(0, 0, 0));
    RECT rc;
    GetClientRect(w.view, &rc);
    POINT from = {(rc.right - 60) / 2 + 5, (rc.bottom - 40) / 2 + 5}, to = {from.x + 30, from.y + 15};
    ClientToScreen(w.view, &from);
    ClientToScreen(w.view, &to);
    for (int i = 0; i < 60 && WindowFromPoint(from) != w.view; ++i) Sleep(50);
    SetCursorPos(from.x, from.y);
    Sleep(50);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &input, sizeof(input));
    Sleep(200);
    SetCursorPos(to.x, to.y);
    Sleep(200);
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof(input));
    moved = WaitViewPixel(w.view, canvas, 5, 5, RGB(255, 255, 255)) &&
            WaitViewPixel(w.view, canvas, 45, 30, RGB(0, 0, 0));
    dlgdrv::PressButton(w.panel, IDOK);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(moved) << "the preview shows the source at its new place";
  ASSERT_EQ(CanvLayerCount(canvas), 2);
  EXPECT_EQ((std::vector<int>{canvas->planes[1][0].x, canvas->planes[1][0].y}), (std::vector<int>{30, 15}));
}

TEST_F(MixDlg, WithoutAnotherCanvasTheUserIsToldAndNothingOpens) {
  canvtest::CanvasFrame frame;
  HWND target = canvtest::NewBlankCanvas(40, 30);
  ASSERT_TRUE(target);
  CanvData* canvas = canvtest::RecordOf(target);
  std::vector<std::string> lines;
  int result = -1;
  {
    dlgdrv::Driver driver([&] {
      HWND box = dlgdrv::FindWindowOfProcess("#32770", "Lumivo");
      if (!box) return;
      lines = dlgdrv::ListBoxItems(box, IDC_MSGBOX_LIST);
      dlgdrv::PressButton(box, IDOK);
    });
    result = MixOpen(target, canvas);
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(lines, (std::vector<std::string>{"合成できる画像がありません。合成したい画像を読み込んでください。"}));
  EXPECT_EQ(CanvLayerCount(canvas), 1);
}

}  // namespace
