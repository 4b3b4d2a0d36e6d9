// The tool switch inside the program's own process, over a bare canvas
// window: a switch whose dialog is cancelled gives back the tool, the brush
// kind, the layer snapshot and the pattern state; a switch that holds frees
// the old snapshot; a switch away from a float that cannot be committed is
// refused and the float stays.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "frame/controls/frame_windows.h"
#include "frame/main/frame_command.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"
#include "tools/paste/paste.h"
#include "tools/select/sel_manager.h"

namespace {

LRESULT CALLBACK ChildProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefMDIChildProcA(w, m, wp, lp); }

class SetToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ChildProc;
    wc.cbWndExtra = 4;
    wc.hInstance = instance;
    wc.lpszClassName = "SetToolCanvas";
    RegisterClassA(&wc);
    m_frame = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, instance,
                              nullptr);
    CLIENTCREATESTRUCT client = {nullptr, 100};
    g_hMdiClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, m_frame,
                                   nullptr, instance, &client);
    m_canvas = static_cast<CanvData*>(std::calloc(1, sizeof(CanvData)));
    m_canvas->width = m_canvas->height = 8;
    HWND child = CreateMDIWindowA("SetToolCanvas", "c", WS_VISIBLE, 0, 0, 100, 100, g_hMdiClient, instance, 0);
    m_canvas->hCanvas = child;
    SetWindowLongPtrA(child, 0, reinterpret_cast<LONG_PTR>(m_canvas));
    SendMessageA(g_hMdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
    g_hFrameWnd = m_frame;
    PaintState& paint = g_AppState.paint;
    paint.ToolId = CMD_TOOL_LAYER;
    paint.PenKind = 5;
    paint.snapshotImage = g_Vms.VmsCreate(8, 8, 24, 0, 0);
    g_EnvData.patternSource = 1;
    g_AppState.prevTool = CMD_TOOL_LAYER;
  }
  void TearDown() override {
    g_Vms.VmsFree(&g_AppState.paint.snapshotImage);
    DestroyWindow(m_frame);
    g_hMdiClient = g_hFrameWnd = nullptr;
    std::free(m_canvas);
  }
  HWND m_frame = nullptr;
  CanvData* m_canvas = nullptr;
};

TEST_F(SetToolTest, CancelledSwitchGivesEverythingBack) {
  c_Vms* snapshot = g_AppState.paint.snapshotImage;
  ASSERT_NE(snapshot, nullptr);
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  for (int tool : {CMD_EDIT_PASTE_FILE, CMD_EDIT_PASTE_MATERIAL, CMD_EDIT_PASTE,
                   CMD_TOOL_PASTE_IMAGE}) {  // file dialog and parts box cancelled, nothing to paste
    if (tool == CMD_EDIT_PASTE_FILE) {
      // The open dialog comes up; the user cancels it.
      dlgdrv::Driver cancel([] {
        if (HWND dialog = dlgdrv::FindWindowOfProcess("#32770", nullptr)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      });
      SetTool(tool, 0);
    } else if (tool == CMD_EDIT_PASTE) {
      // The empty clipboard is told in the program's message box.
      EXPECT_EQ(dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK, [&] { SetTool(tool, 0); }),
                std::vector<std::string>{"クリップボードにデータがありません。"});
    } else {
      SetTool(tool, 0);
    }
    const PaintState& paint = g_AppState.paint;
    EXPECT_EQ(paint.ToolId, CMD_TOOL_LAYER) << tool;
    EXPECT_EQ(paint.PenKind, 5) << tool;
    EXPECT_EQ(paint.snapshotImage, snapshot) << tool;
    EXPECT_EQ(g_EnvData.patternSource, 1) << tool;
    EXPECT_EQ(g_AppState.prevTool, CMD_TOOL_LAYER) << tool;
  }
}

TEST_F(SetToolTest, SwitchThatHoldsSetsTheKindAndFreesTheSnapshot) {
  struct Case {
    int tool, kind, prevTool;
  };
  const Case cases[] = {
      {CMD_TOOL_SMUDGE, 3, CMD_TOOL_LAYER}, {CMD_TOOL_BLUR, 2, CMD_TOOL_LAYER}, {CMD_TOOL_RECT, 0, CMD_TOOL_BLUR}};
  for (const Case& c : cases) {
    SetTool(c.tool, 0);
    EXPECT_EQ(g_AppState.paint.ToolId, c.tool);
    EXPECT_EQ(g_AppState.paint.PenKind, c.kind) << c.tool;
    EXPECT_EQ(g_AppState.prevTool, c.prevTool) << c.tool;
    EXPECT_EQ(g_AppState.paint.snapshotImage, nullptr) << c.tool;
    EXPECT_EQ(g_EnvData.patternSource, 0) << c.tool;
  }
}

// A decorated text whose box is larger than the decorated-text DLL draws
// cannot be committed: the switch to another tool says so and is refused,
// and the text stays placed with the paste tool, nothing of the switch done.
TEST_F(SetToolTest, ASwitchFromAFloatThatCannotBeCommittedIsRefused) {
  PaintState& paint = g_AppState.paint;
  paint.ToolId = CMD_TOOL_PASTE_IMAGE;
  c_SelMgr& m = g_SelMgr;
  m.floatImage = g_Vms.VmsCreate(8, 8, 24, 0, 1);
  m.draftCanvas = m_canvas;
  m.PasteMode = kPasteSticker;
  m.floatPlaced = 1;
  m.floatCommitted = 0;
  m.floatWidth = 30001;
  m.floatHeight = 2;
  EXPECT_EQ(dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK, [] { SetTool(CMD_TOOL_RECT, 0); }),
            std::vector<std::string>{"メモリーが不足しました。"});
  EXPECT_EQ(paint.ToolId, CMD_TOOL_PASTE_IMAGE);
  EXPECT_NE(paint.snapshotImage, nullptr);
  EXPECT_NE(m.floatImage, nullptr);
  EXPECT_EQ(m.floatPlaced, 1);
  EXPECT_EQ(m.floatCommitted, 0);
  EXPECT_EQ(m.draftCanvas, m_canvas);
  EXPECT_EQ(m.floatWidth, 30001);
  g_Vms.VmsFree(&m.floatImage);
  m.floatPlaced = 0;
  m.draftCanvas = nullptr;
  m.floatWidth = m.floatHeight = 1;
}

}  // namespace
