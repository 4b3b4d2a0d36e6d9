// The rulers: what they paint into a memory context per mode and axis, the
// cursor mark, and the ruler windows of a canvas window on the display.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "frame/canvas/ruler_scale.h"
#include "frame/canvas/ruler_wnd.h"
#include "tests/rig/gdi_fixture.h"

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kMinorTick = RGB(128, 128, 255);
constexpr COLORREF kMajorTick = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMarkBox = RGB(240, 240, 240);
constexpr COLORREF kUntouched = RGB(255, 0, 255);

std::unique_ptr<CanvData> Canvas(int mode, double zoom) {
  auto canvas = std::make_unique<CanvData>();
  canvas->rulerMode = mode;
  canvas->resolution = 72;
  canvas->zoom = zoom;
  canvas->width = canvas->height = 300;
  CanvBuildZoomMaps(canvas.get());
  return canvas;
}

// A pixel of the ruler given along and across its axis.
COLORREF AtAxis(const MemoryCanvas& m, int vertical, int along, int across) {
  return vertical ? m.At(across, along) : m.At(along, across);
}

// Whether any pixel in the box (along a0..a1, across c0..c1, bounds
// included) differs from the face.
bool InkIn(const MemoryCanvas& m, int vertical, int a0, int a1, int c0, int c1) {
  for (int a = a0; a <= a1; ++a)
    for (int c = c0; c <= c1; ++c)
      if (AtAxis(m, vertical, a, c) != kFace) return true;
  return false;
}

TEST(RulerPaint, PixelScaleTicksEdgeAndStripOnBothAxes) {
  auto canvas = Canvas(kRulerPixels, 100);
  for (int vertical = 0; vertical < 2; ++vertical) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    MemoryCanvas m(vertical ? 15 : 200, vertical ? 200 : 15, kUntouched);
    RulerPaint(m.dc(), canvas.get(), vertical, m.width(), m.height());
    // Depth across the ruler is 11; the 4 pixels beyond are the mark strip.
    EXPECT_EQ(AtAxis(m, vertical, 18, 7), kFace);  // short tick: 3/4 of the depth
    for (int c = 8; c <= 10; ++c) EXPECT_EQ(AtAxis(m, vertical, 18, c), kMinorTick) << c;
    EXPECT_EQ(AtAxis(m, vertical, 58, 2), kFace);  // long tick: from half the depth less 2
    for (int c = 3; c <= 10; ++c) EXPECT_EQ(AtAxis(m, vertical, 58, c), kMajorTick) << c;
    EXPECT_EQ(AtAxis(m, vertical, 23, 9), kFace);  // between ticks
    // Raised edge: white on the start sides, black at the depth and the end.
    EXPECT_EQ(AtAxis(m, vertical, 30, 0), kWhite);
    EXPECT_EQ(AtAxis(m, vertical, 0, 5), kWhite);
    EXPECT_EQ(AtAxis(m, vertical, 30, 11), kBlack);
    EXPECT_EQ(AtAxis(m, vertical, 199, 5), kBlack);
    for (int c = 12; c < 15; ++c) EXPECT_EQ(AtAxis(m, vertical, 30, c), kUntouched) << c;
  }
}

TEST(RulerPaint, LabelsStandBesideLongTicksAndBesideShortOnesFrom500PerCent) {
  struct Case {
    double zoom;
    int minorTick;  // where the first short tick lies
    bool minorLabel;
  } cases[] = {{100, 18, false}, {400, 48, false}, {500, 58, true}};
  for (const Case& c : cases) {
    auto canvas = Canvas(kRulerPixels, c.zoom);
    for (int vertical = 0; vertical < 2; ++vertical) {
      SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << (vertical ? " vertical" : " horizontal"));
      MemoryCanvas m(vertical ? 15 : 400, vertical ? 400 : 15);
      RulerPaint(m.dc(), canvas.get(), vertical, m.width(), m.height());
      // Horizontal labels start 2 past the tick, vertical ones run upward
      // from 1 before it; both in the upper part of the depth.
      const int a0 = vertical ? 2 : 10, a1 = vertical ? 7 : 14;
      EXPECT_TRUE(InkIn(m, vertical, a0, a1, 1, 7));  // "0" at the long tick at 8
      const int b0 = vertical ? c.minorTick - 6 : c.minorTick + 2, b1 = vertical ? c.minorTick - 1 : c.minorTick + 6;
      EXPECT_EQ(InkIn(m, vertical, b0, b1, 1, 7), c.minorLabel);
    }
  }
}

TEST(RulerPaint, OffOrWithoutScaleLeavesThePlainFace) {
  struct Case {
    const char* name;
    int mode, dpi;
    bool withCanvas, edge;
  } cases[] = {{"off", kRulerOff, 72, true, false},
               {"millimetres at 0 dpi", kRulerMillimetres, 0, true, true},
               {"no canvas", kRulerPixels, 72, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto canvas = Canvas(c.mode, 100);
    canvas->resolution = c.dpi;
    MemoryCanvas m(200, 15, kUntouched);
    RulerPaint(m.dc(), c.withCanvas ? canvas.get() : nullptr, 0, 200, 15);
    for (int x = 1; x < 199; ++x)
      for (int y = 1; y < 11; ++y) ASSERT_EQ(m.At(x, y), kFace) << x << "," << y;
    EXPECT_EQ(m.At(50, 0), c.edge ? kWhite : kFace);
    EXPECT_EQ(m.At(50, 11), c.edge ? kBlack : kUntouched);
  }
}

TEST(RulerPaint, TheMarkIsABoxOnABlackStripWithALineAtThePosition) {
  for (int vertical = 0; vertical < 2; ++vertical) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    MemoryCanvas m(vertical ? 16 : 200, vertical ? 200 : 16, kUntouched);
    RulerDrawMark(m.dc(), vertical, m.width(), m.height(), 50);
    // The strip covers 3/4 of the depth (12) to the end.
    EXPECT_EQ(AtAxis(m, vertical, 50, 11), kUntouched);
    EXPECT_EQ(AtAxis(m, vertical, 30, 12), kBlack);
    EXPECT_EQ(AtAxis(m, vertical, 30, 15), kBlack);
    EXPECT_EQ(AtAxis(m, vertical, 45, 12), kBlack);  // the box starts one inside the strip
    for (int a : {42, 49, 51, 57}) EXPECT_EQ(AtAxis(m, vertical, a, 13), kMarkBox) << a;
    EXPECT_EQ(AtAxis(m, vertical, 41, 13), kBlack);
    EXPECT_EQ(AtAxis(m, vertical, 58, 13), kBlack);
    for (int c = 12; c < 16; ++c) EXPECT_EQ(AtAxis(m, vertical, 50, c), kBlack) << c;
  }
}

// A canvas window stand-in holding a record in window long 0, with the two
// ruler windows placed along its top and left, on the display.
class RulerWindows {
 public:
  explicit RulerWindows(CanvData* canvas) {
    static bool registered = false;
    HINSTANCE module = GetModuleHandleA(nullptr);
    if (!registered) {
      Register("RulerTestCanvas", DefWindowProcA, nullptr);
      Register("RulerTestH", hGageProc, CreateSolidBrush(RGB(180, 180, 180)));
      Register("RulerTestV", vGageProc, CreateSolidBrush(RGB(180, 180, 180)));
      registered = true;
    }
    m_canvas = CreateWindowExA(WS_EX_TOPMOST, "RulerTestCanvas", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr,
                               nullptr, module, nullptr);
    SetWindowLongPtrA(m_canvas, 0, reinterpret_cast<LONG_PTR>(canvas));
    horizontal = CreateWindowExA(0, "RulerTestH", "", WS_CHILD | WS_VISIBLE, 20, 0, 250, 15, m_canvas, nullptr,
                                 module, nullptr);
    vertical = CreateWindowExA(0, "RulerTestV", "", WS_CHILD | WS_VISIBLE, 0, 20, 15, 250, m_canvas, nullptr, module,
                               nullptr);
    UpdateWindow(m_canvas);
  }
  ~RulerWindows() { DestroyWindow(m_canvas); }
  RulerWindows(const RulerWindows&) = delete;
  RulerWindows& operator=(const RulerWindows&) = delete;

  static COLORREF Pixel(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
  }
  static void Repaint(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }

  HWND horizontal, vertical;

 private:
  static void Register(const char* name, WNDPROC proc, HBRUSH background) {
    WNDCLASSA c = {};
    c.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    c.lpfnWndProc = proc;
    c.cbWndExtra = sizeof(void*);
    c.hInstance = GetModuleHandleA(nullptr);
    c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    c.hbrBackground = background;
    c.lpszClassName = name;
    RegisterClassA(&c);
  }
  HWND m_canvas;
};

TEST(RulerWindow, PaintsItsCanvasScaleAndFollowsTheScroll) {
  auto canvas = Canvas(kRulerPixels, 100);
  canvas->hScrollPos = 10;
  RulerWindows rulers(canvas.get());
  RulerWindows::Repaint(rulers.horizontal);
  RulerWindows::Repaint(rulers.vertical);
  EXPECT_EQ(RulerWindows::Pixel(rulers.horizontal, 48, 5), kMajorTick);  // 50 at 58 less the scroll
  EXPECT_EQ(RulerWindows::Pixel(rulers.horizontal, 58, 9), kMinorTick);
  EXPECT_EQ(RulerWindows::Pixel(rulers.vertical, 5, 58), kMajorTick);    // not scrolled
  EXPECT_EQ(RulerWindows::Pixel(rulers.vertical, 9, 48), kMinorTick);
}

TEST(RulerWindow, TheCursorMessageDrawsTheMarkUntilTheNextPaint) {
  auto canvas = Canvas(kRulerPixels, 100);
  RulerWindows rulers(canvas.get());
  RulerWindows::Repaint(rulers.horizontal);
  RulerWindows::Repaint(rulers.vertical);
  const COLORREF strip = RulerWindows::Pixel(rulers.horizontal, 100, 13);
  EXPECT_EQ(strip, RGB(180, 180, 180));  // the class background under the strip
  SendMessageA(rulers.horizontal, kRulerMarkMsg, 0, 92);  // mark at 100
  SendMessageA(rulers.vertical, kRulerMarkMsg, 0, 32);    // mark at 40
  EXPECT_EQ(RulerWindows::Pixel(rulers.horizontal, 100, 13), kBlack);
  EXPECT_EQ(RulerWindows::Pixel(rulers.horizontal, 104, 13), kMarkBox);
  EXPECT_EQ(RulerWindows::Pixel(rulers.horizontal, 120, 13), kBlack);
  EXPECT_EQ(RulerWindows::Pixel(rulers.vertical, 13, 44), kMarkBox);
  EXPECT_EQ(RulerWindows::Pixel(rulers.vertical, 13, 40), kBlack);
  RulerWindows::Repaint(rulers.horizontal);
  EXPECT_EQ(RulerWindows::Pixel(rulers.horizontal, 104, 13), strip);
}

TEST(RulerWindow, ACanvasBeingClosedTakesNoMark) {
  auto canvas = Canvas(kRulerPixels, 100);
  canvas->closing = 1;
  RulerWindows rulers(canvas.get());
  RulerWindows::Repaint(rulers.horizontal);
  const COLORREF before = RulerWindows::Pixel(rulers.horizontal, 104, 13);
  SendMessageA(rulers.horizontal, kRulerMarkMsg, 0, 92);
  EXPECT_EQ(RulerWindows::Pixel(rulers.horizontal, 104, 13), before);
}

}  // namespace
