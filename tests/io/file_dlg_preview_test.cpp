// The open dialog's full-decode preview on its worker: a request returns at
// once while the decode runs, a newer request replaces an older one, and a
// preview that arrives for a forgotten request is dropped.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "io/plugin/file_dlg_preview.h"

namespace {

// The decoder of the test: it waits until the test lets it go, and makes a
// preview as wide as the path is long.
HANDLE g_go = nullptr;
std::vector<std::string> g_decoded;
PackedDib SlowDecode(const char* path, uint64_t* bytes) {
  WaitForSingleObject(g_go, 10000);
  g_decoded.push_back(path);
  return PackedDibCreate(static_cast<int>(std::strlen(path)), 2, 32, bytes);
}

// The ready messages that reach the window, in order.
std::vector<unsigned> g_ready;
LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kFileDlgPreviewReady) g_ready.push_back(static_cast<unsigned>(wParam));
  return DefWindowProcA(window, message, wParam, lParam);
}

// Pumps the thread's messages for a while, or until count ready messages came.
void Pump(size_t count, DWORD ms) {
  const DWORD start = GetTickCount();
  while (g_ready.size() < count && GetTickCount() - start < ms) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(10);
  }
}

class FileDlgPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Record;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "LumivoPreviewTest";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    g_go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_decoded.clear();
    g_ready.clear();
    FileDlgPreviewSetDecoder(SlowDecode);
  }
  void TearDown() override {
    SetEvent(g_go);
    FileDlgPreviewCancel();
    Sleep(100);  // the worker is back to waiting
    FileDlgPreviewSetDecoder(nullptr);
    DestroyWindow(window);
    CloseHandle(g_go);
  }
  HWND window = nullptr;
};

TEST_F(FileDlgPreview, TheNewestRequestIsDecodedAwayFromTheAskingThread) {
  const DWORD start = GetTickCount();
  const unsigned first = FileDlgPreviewRequest(window, "first.tif");
  Sleep(100);  // the worker is in the slow decode of the first
  const unsigned second = FileDlgPreviewRequest(window, "second-file.tif");
  EXPECT_LT(GetTickCount() - start, 1000u) << "the requests return while the decode runs";
  EXPECT_NE(first, second);
  SetEvent(g_go);
  Pump(1, 5000);
  ASSERT_EQ(g_ready, std::vector<unsigned>{second}) << "the first preview is dropped";
  EXPECT_EQ(g_decoded, (std::vector<std::string>{"first.tif", "second-file.tif"}));
  PackedDib preview = nullptr;
  uint64_t bytes = 0;
  EXPECT_FALSE(FileDlgPreviewTake(first, &preview, &bytes));
  ASSERT_TRUE(FileDlgPreviewTake(second, &preview, &bytes));
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(preview, bytes, &w, &h, &bits);
  EXPECT_EQ(w, 15);
  PackedDibFree(&preview);
  EXPECT_FALSE(FileDlgPreviewTake(second, &preview, &bytes)) << "taken once";
}

TEST_F(FileDlgPreview, ACancelledRequestPostsNothing) {
  const unsigned number = FileDlgPreviewRequest(window, "gone.tif");
  Sleep(100);
  FileDlgPreviewCancel();
  SetEvent(g_go);
  Pump(1, 500);
  EXPECT_TRUE(g_ready.empty());
  PackedDib preview = nullptr;
  uint64_t bytes = 0;
  EXPECT_FALSE(FileDlgPreviewTake(number, &preview, &bytes));
}

}  // namespace
