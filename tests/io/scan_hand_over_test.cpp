// The scanner's image reaches the frame only through its own hand-over.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>
#include <vector>

#include "io/scan/scan.h"
#include "tests/rig/test_window.h"

namespace {

// A test window's FrameProc asks TwainTakeImage about every image message and lists here those it
// accepts. The test sends two through TwainSendImage and two with plain window messages, and only
// the first two may appear.
std::vector<WPARAM> g_images;

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kTwainImageMsg && TwainTakeImage(wParam)) g_images.push_back(wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(TwainHandOver, TheFrameTakesAnImageOnlyFromTheScannerInput) {
  HWND frame = TestWindow("TwainHandOverFrame", FrameProc);
  ASSERT_NE(frame, nullptr);
  HGLOBAL image = GlobalAlloc(GMEM_MOVEABLE, 64);
  TwainSendImage(frame, image);
  TwainSendImage(frame, nullptr);  // a failed transfer is handed over too
  // The handle is one that was really handed over, so a known value alone must not be enough.
  SendMessageA(frame, kTwainImageMsg, reinterpret_cast<WPARAM>(image), 0);
  PostMessageA(frame, kTwainImageMsg, reinterpret_cast<WPARAM>(image), 0);
  // The posted message reaches FrameProc only through this loop, so it has to run before the list
  // is checked.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(g_images, (std::vector<WPARAM>{reinterpret_cast<WPARAM>(image), 0}));
  GlobalFree(image);
  DestroyWindow(frame);
}

}  // namespace
