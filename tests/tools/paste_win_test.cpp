// The floating paste's sources and popup under Windows: the clipboard's
// picture scaled by its resolution and fitted into the canvas, the messages
// when there is nothing to paste, and the popup's choices.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/vms/vms.h"
#include "frame/controls/frame_windows.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/dib_blocks.h"
#include "tests/rig/test_folder.h"
#include "tests/tools/paint_guard.h"
#include "tests/tools/recording_host.h"
#include "tests/tools/tool_frame_recorder.h"
#include "tools/paste/paste.h"
#include "tools/select/sel_manager.h"

namespace {

void OfferDib(int width, int height, int ppm) {
  BmpLayout l;
  l.width = width;
  l.height = height;
  l.bits = 24;
  l.ppmX = l.ppmY = ppm;
  const std::vector<uint8_t> block = PackedBlock(l, [](int x, int) { return x < 10 ? 0xFF0000u : 0x0000FFu; });
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, block.size());
  std::memcpy(GlobalLock(handle), block.data(), block.size());
  GlobalUnlock(handle);
  SetClipboardData(CF_DIB, handle);
  CloseClipboard();
}

void EmptyTheClipboard() {
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
}

class PasteWinTest : public ::testing::Test {
 protected:
  PasteWinTest() : canvas(200, 150) {
    canvas->curPlane = 0;
    canvas->resolution = 96;
  }
  void SetUp() override {
    saved = g_SelMgr;
    std::memset(&g_SelMgr, 0, sizeof(g_SelMgr));
    g_SelMgr.nodes = saved.nodes;
    std::snprintf(g_AppState.workFolder, sizeof(g_AppState.workFolder), "%s", folder.Path().c_str());
    g_AppState.paint.opacity = g_AppState.paint.density = 255;
    for (int32_t& f : g_AppState.channelMayChange) f = 1;
  }
  void TearDown() override {
    g_SelMgr.floatCommitted = 1;
    PasteFinish(canvas.get());
    g_SelMgr = saved;
    EmptyTheClipboard();  // the other test programs of the session expect no picture
  }
  // The lines of the message box that starting a paste of the kind shows.
  std::vector<std::string> StartShows(int kind, const char* path, int32_t* result) {
    return dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK,
                                     [&] { *result = PasteStart(canvas.get(), kind, path); });
  }
  PaintGuard paint;
  TestFolder folder;
  DocCanvas canvas;
  RecordingHost host;
  ToolFrameRecorder frame;
  c_SelMgr saved;
};

TEST_F(PasteWinTest, ClipboardPictureIsScaledByItsResolutionAndFitted) {
  OfferDib(60, 20, 7559);  // 192 dpi: twice the canvas's resolution
  ASSERT_EQ(PasteStart(canvas.get(), kPasteFromClipboard, nullptr), 1);
  EXPECT_EQ(g_SelMgr.floatPlaced, 1);
  EXPECT_EQ(g_SelMgr.floatWidth, 120);
  EXPECT_EQ(g_SelMgr.floatHeight, 40);
  EXPECT_EQ(g_SelMgr.PasteMode, kPastePicture);

  OfferDib(600, 100, 0);
  ASSERT_EQ(PasteStart(canvas.get(), kPasteFromClipboard, nullptr), 1);
  EXPECT_EQ(g_SelMgr.floatWidth, 200) << "fitted into the canvas";
  EXPECT_EQ(g_SelMgr.floatHeight, 33);
  // "元のサイズ" gives the picture's own size, larger than the canvas.
  frame.Choose(CMD_PASTE_MENU_ACTUAL_SIZE);
  EXPECT_EQ(PastePopup(canvas.get()), 1);
  EXPECT_EQ(g_SelMgr.floatWidth, 600);
  EXPECT_EQ(g_SelMgr.corners[2][0], 599);
  EXPECT_EQ(frame.Popups()[0].menu, kPopupPasteMenu);
}

TEST_F(PasteWinTest, PopupCommitsIntoANewLayer) {
  OfferDib(30, 12, 0);
  ASSERT_EQ(PasteStart(canvas.get(), kPasteFromClipboard, nullptr), 1);
  g_SelMgr.floatX = 7;
  g_SelMgr.floatY = 9;
  PasteSetCorners();
  frame.Choose(CMD_PASTE_MENU_PASTE);
  EXPECT_EQ(PastePopup(canvas.get()), 1);
  ASSERT_EQ(CanvLayerCount(canvas.get()), 2);
  EXPECT_EQ(canvas.Plane(1, kPlaneColor).x, 7);
  EXPECT_EQ(canvas.Plane(1, kPlaneColor).y, 9);
  EXPECT_EQ(canvas.GetColor(1, 0, 0), (Bgr{0, 0, 255}));
  EXPECT_EQ(canvas.GetColor(1, 29, 11), (Bgr{255, 0, 0}));
  EXPECT_EQ(canvas.GetValue(1, kPlaneAlpha, 29, 11), 255);
  EXPECT_EQ(frame.Presses(), std::vector<int>{CMD_TOOL_LAYER});
  EXPECT_EQ(canvas->modified, 1);
  // Dismissed, or without a float: nothing.
  frame.Choose(0);
  EXPECT_EQ(PastePopup(canvas.get()), 0);
}

TEST_F(PasteWinTest, NothingToPasteSaysSoOrNothing) {
  EmptyTheClipboard();
  int32_t result = -1;
  EXPECT_EQ(StartShows(kPasteFromClipboard, nullptr, &result),
            std::vector<std::string>{"クリップボードにデータがありません。"});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(g_SelMgr.floatImage, nullptr);
  const std::string path = folder.File("missing.png");
  EXPECT_EQ(StartShows(kPasteFromFile, path.c_str(), &result), std::vector<std::string>{path});
  EXPECT_EQ(result, 0);
  // Without the decorated-text DLL there is no text picture, and no box.
  EXPECT_EQ(PasteStart(canvas.get(), kPasteFromText, nullptr), 0);
  EXPECT_EQ(g_SelMgr.floatPlaced, 0);
}

}  // namespace
