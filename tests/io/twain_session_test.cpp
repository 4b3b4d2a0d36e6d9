// The scanner input end to end against the project's twain_32.dll and its
// colour-chart source, run without the source's window through the test
// mode: the images arrive as packed bitmaps of the chart, and a source that
// misbehaves hands over nothing, closes and leaves no session behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "core/dib/bmp_format.h"
#include "io/scan/scan.h"
#include "plugins/twain/chart.h"
#include "plugins/twain/twain_res.h"
#include "tests/rig/test_window.h"

namespace {

std::vector<HGLOBAL> g_images;
int g_closed = 0;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kTwainImageMsg && TwainTakeImage(wParam)) g_images.push_back(reinterpret_cast<HGLOBAL>(wParam));
  if (message == kTwainClosedMsg) ++g_closed;
  return DefWindowProcA(window, message, wParam, lParam);
}

// Runs the message loop as the program does until the images came or the
// source closed, at most two seconds.
void Pump(HWND frame, size_t images) {
  const DWORD end = GetTickCount() + 2000;
  while (GetTickCount() < end && g_images.size() < images && !g_closed) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (TwainProcessEvent(&msg, frame)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  }
}

class TwainSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = TestWindow("TwainSessionFrame", FrameProc);
    ASSERT_NE(frame_, nullptr);
    g_images.clear();
    g_closed = 0;
    TwainInit(frame_);
  }
  void TearDown() override {
    TwainEndSession(0);
    EXPECT_EQ(g_TwainSession.sourceOpen, 0);
    EXPECT_EQ(g_TwainSession.managerOpen, 0);
    for (HGLOBAL image : g_images)
      if (image) GlobalFree(image);
    SetEnvironmentVariableA("LUMIVO_TWAIN_TEST", nullptr);
    DestroyWindow(frame_);
  }
  int Acquire(const char* mode) {
    SetEnvironmentVariableA("LUMIVO_TWAIN_TEST", mode);
    return TwainAcquire(frame_, 0, 1, g_TwainSession.sourceNames[0]);
  }
  HWND frame_ = nullptr;
};

TEST_F(TwainSessionTest, ListsTheChartSourceAndDeliversItsPixels) {
  ASSERT_STREQ(g_TwainSession.sourceNames[0], "Lumivo Colour Chart");
  const struct {
    const char* mode;
    int type;
    int bits;
    int paletteEntries;
    size_t images;
  } cases[] = {
      {"width=40,height=30,resolution=300,type=rgb", kChartRgb, 24, 0, 1},
      {"width=21,height=9,resolution=150,type=gray,preferred=48,images=2", kChartGray, 8, 256, 2},
      {"width=33,height=5,resolution=75,type=bw", kChartBw, 1, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    g_images.clear();
    ASSERT_EQ(Acquire(c.mode), 1);
    Pump(frame_, c.images);
    ASSERT_EQ(g_images.size(), c.images);
    for (HGLOBAL image : g_images) {
      ASSERT_NE(image, nullptr);
      const auto* base = static_cast<const uint8_t*>(GlobalLock(image));
      ASSERT_NE(base, nullptr);
      BmpInfoHeader h;
      std::memcpy(&h, base, sizeof(h));
      EXPECT_EQ(h.biBitCount, c.bits);
      EXPECT_EQ(static_cast<int>(h.biClrUsed), c.paletteEntries);
      const uint32_t stride = ChartStride(c.type, h.biWidth);
      ASSERT_GE(GlobalSize(image), sizeof(h) + h.biClrUsed * 4 + static_cast<SIZE_T>(stride) * h.biHeight);
      const uint8_t* rows = base + sizeof(h) + h.biClrUsed * 4;
      std::vector<uint8_t> row(stride);
      for (int y = 0; y < h.biHeight; ++y) {
        ChartRow(c.type, h.biWidth, h.biHeight, y, row.data());
        const uint8_t* got = rows + static_cast<size_t>(h.biHeight - 1 - y) * stride;
        for (uint32_t i = 0; i < stride; ++i) {
          const uint8_t want = c.type == kChartRgb ? row[i / 3 * 3 + 2 - i % 3] : row[i];
          ASSERT_EQ(got[i], c.type == kChartRgb && i >= static_cast<uint32_t>(h.biWidth) * 3 ? 0 : want)
              << "byte " << i << " of row " << y;
        }
      }
      GlobalUnlock(image);
    }
    TwainEndSession(0);
    for (HGLOBAL image : g_images) GlobalFree(image);
    g_images.clear();
  }
}

TEST_F(TwainSessionTest, MisbehavingSourcesHandOverNothing) {
  for (const char* mode : {"width=40,height=30,fault=short", "width=40,height=30,fault=huge",
                           "width=40,height=30,fault=stride", "width=40,height=30,fault=overlong,preferred=1200",
                           "width=40,height=30,fault=empty"}) {
    SCOPED_TRACE(mode);
    g_images.clear();
    ASSERT_EQ(Acquire(mode), 1);
    Pump(frame_, 1);
    ASSERT_EQ(g_images.size(), 1u);
    EXPECT_EQ(g_images[0], nullptr);
    // Nothing was pending: the source is closed with the session.
    EXPECT_EQ(g_TwainSession.sourceOpen, 0);
  }
}

TEST_F(TwainSessionTest, ASourceThatFailsMidTransferIsClosedOnItsRequest) {
  ASSERT_EQ(Acquire("width=40,height=30,fault=close,preferred=240"), 1);
  Pump(frame_, 1);
  ASSERT_EQ(g_images.size(), 1u);
  EXPECT_EQ(g_images[0], nullptr);
  // The failed image ended the last pending transfer: the session is closed
  // at once, and the source's late close request finds nothing open.
  EXPECT_EQ(g_TwainSession.sourceOpen, 0);
  EXPECT_EQ(g_TwainSession.managerOpen, 0);
}

// What the watcher of the chart window's case saw: any dialog of the
// thread besides the window itself, each closed.
struct Watch {
  HWND chart = nullptr;
  std::atomic<bool> done{false};
  std::atomic<int> boxes{0};
};

BOOL CALLBACK CloseOtherDialog(HWND window, LPARAM param) {
  auto* watch = reinterpret_cast<Watch*>(param);
  char name[16] = "";
  GetClassNameA(window, name, sizeof(name));
  if (window != watch->chart && IsWindowVisible(window) && std::strcmp(name, "#32770") == 0) {
    ++watch->boxes;
    PostMessageA(window, WM_COMMAND, IDOK, 0);
  }
  return TRUE;
}

// The chart source's window says a number out of range in its own line:
// a message box there would be a modal loop of the source's own inside the
// program's thread while no command of the program runs (the window is
// modeless), which nothing of the program counts. A watcher closes any
// dialog that comes besides the window, so that the case ends either way.
TEST_F(TwainSessionTest, TheChartWindowSaysAWrongNumberInItsOwnLine) {
  SetEnvironmentVariableA("LUMIVO_TWAIN_TEST", "width=40,height=30");
  ASSERT_EQ(TwainAcquire(frame_, 1, 1, g_TwainSession.sourceNames[0]), 1);
  HWND chart = FindWindowA("#32770", "Lumivo Colour Chart");
  ASSERT_NE(chart, nullptr);
  for (const int field : {IDC_CHART_WIDTH, IDC_CHART_HEIGHT, IDC_CHART_RESOLUTION}) {
    SCOPED_TRACE(field);
    SetDlgItemTextA(chart, IDC_CHART_WIDTH, "40");
    SetDlgItemTextA(chart, IDC_CHART_HEIGHT, "30");
    SetDlgItemTextA(chart, IDC_CHART_RESOLUTION, "300");
    SetDlgItemTextA(chart, field, field == IDC_CHART_RESOLUTION ? "4801" : "10001");
    Watch watch;
    watch.chart = chart;
    const DWORD thread = GetCurrentThreadId();
    std::thread watcher([&watch, thread] {
      while (!watch.done) {
        EnumThreadWindows(thread, CloseOtherDialog, reinterpret_cast<LPARAM>(&watch));
        Sleep(20);
      }
    });
    SendMessageA(chart, WM_COMMAND, IDOK, 0);  // the scan button
    watch.done = true;
    watcher.join();
    EXPECT_EQ(watch.boxes, 0) << "a message box came";
    char hint[256] = "";
    GetDlgItemTextA(chart, IDC_CHART_HINT, hint, sizeof(hint));
    EXPECT_STREQ(hint, "幅と高さは 1～10000、解像度は 1～4800 の数で入力してください。");
    Pump(frame_, 1);
    EXPECT_TRUE(g_images.empty()) << "a scan started with the wrong number";
  }
}

}  // namespace
