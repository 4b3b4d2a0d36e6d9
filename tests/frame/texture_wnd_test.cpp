// The texture page's windows in the test's own process, over small fixture
// slots in a scratch program folder: the grid lays its cells out and
// scrolls, a click selects the brush unless a pattern-painting tool is
// current, Cancel keeps the tool and the texture at its file size, OK with
// 50 % and "右90度" turns and scales the pattern, and an import replaces the
// slot or says that it could not read the picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/dib/dib.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/model/tex_resize_state.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "frame/controls/frame_windows.h"
#include "frame/panels/tex_resize_dlg.h"
#include "frame/panels/tex_slot.h"
#include "frame/panels/texture_page.h"
#include "res/ids.h"
#include "tests/rig/bmp_builder.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/test_folder.h"

namespace {

std::vector<int> g_commands;

LRESULT CALLBACK TextureTestFrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_COMMAND) {
    g_commands.push_back(LOWORD(wp));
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

// 2 by 2 pixel blocks of one colour and one mask level each.
uint32_t Block(int bx, int by) { return 0x204060u + 0x300000u * bx + 0x000050u * by; }
int BlockMask(int bx, int by) { return 250 - 60 * bx - 30 * by; }

class TextureWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = false;
    if (!registered) {
      Register("TextureTestFrame", TextureTestFrameProc);
      Register("TexSelBaseClass", TexSelBaseProc);
      Register("TexPalPokClass", TexPalPokProc);
      Register("TexResizeViewClass", TexResizeViewProc);
      registered = true;
    }
    MulTableInit();
    std::memset(g_AppState.programFolder, 0, sizeof(g_AppState.programFolder));
    std::strncpy(g_AppState.programFolder, m_folder.Path().c_str(), sizeof(g_AppState.programFolder) - 1);
    PlatFolderCreate((m_folder.Path() + "pattern").c_str());
    g_AppState.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    g_AppState.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    TexResizeInit(g_TexResizeState);
    g_commands.clear();
    m_frame = CreateWindowExA(0, "TextureTestFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    g_hFrameWnd = m_frame;
    m_cell = CreateWindowExA(0, "TexPalPokClass", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 80, m_frame,
                             reinterpret_cast<HMENU>(0), GetModuleHandleA(nullptr), nullptr);
  }
  void TearDown() override {
    PaintState& paint = g_AppState.paint;
    g_Vms.VmsFree(&paint.patternImage);
    g_Vms.VmsFree(&paint.patternAlpha);
    paint.patternMode = 0;
    DestroyWindow(m_frame);
    g_hFrameWnd = nullptr;
    g_AppState.programFolder[0] = 0;
  }
  std::string Path(int slot, TexSlotFile file) {
    char path[kPlatMaxPath];
    TexSlotPath(path, sizeof(path), m_folder.Path().c_str(), slot, file);
    return path;
  }
  void Slot(int slot, int width, int height, bool mask) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 24;
    const int block = width / 4;  // four blocks across, two down
    ASSERT_TRUE(WriteBytes(Path(slot, kTexTexture),
                           BuildBmp(layout, [block](int x, int y) { return Block(x / block, y / block); })));
    if (!mask) return;
    layout.bits = 8;
    ASSERT_TRUE(WriteBytes(Path(slot, kTexMask),
                           BuildBmp(layout, [block](int x, int y) { return uint32_t(BlockMask(x / block, y / block)); })));
  }

  TestFolder m_folder;
  HWND m_frame = nullptr, m_cell = nullptr;
};

class TextureScreenTest : public TextureWindows {};

TEST_F(TextureWindows, AClickSelectsTheBrushUnlessAPatternToolIsCurrent) {
  Slot(1, 8, 4, false);  // no mask: no dialog
  struct Case {
    int tool;
    std::vector<int> sent;
  };
  const Case cases[] = {
      {CMD_TOOL_ERASER, {CMD_TOOL_BRUSH}},
      {CMD_TOOL_RECT, {CMD_TOOL_BRUSH}},
      {CMD_TOOL_BRUSH, {}},
      {CMD_IMAGE_TEXT, {}},
  };
  for (const Case& c : cases) {
    g_commands.clear();
    g_AppState.paint.ToolId = c.tool;
    SendMessageA(m_cell, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(g_commands, c.sent) << c.tool;
    ASSERT_NE(g_AppState.paint.patternImage, nullptr);
    EXPECT_EQ(g_AppState.paint.patternImage->width, 8);
    EXPECT_EQ(g_AppState.paint.patternMode, 0);
  }
  // An empty slot frees the pattern and does nothing else.
  g_commands.clear();
  g_AppState.paint.ToolId = CMD_TOOL_ERASER;
  HWND empty = CreateWindowExA(0, "TexPalPokClass", "", WS_CHILD | WS_VISIBLE, 100, 10, 80, 80, m_frame,
                               reinterpret_cast<HMENU>(9), GetModuleHandleA(nullptr), nullptr);
  SendMessageA(empty, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(g_AppState.paint.patternImage, nullptr);
  EXPECT_TRUE(g_commands.empty());
}

TEST_F(TextureWindows, CancelKeepsTheToolAndTheTextureAtItsFileSize) {
  Slot(1, 8, 4, true);
  g_AppState.paint.ToolId = CMD_TOOL_ERASER;
  HWND dialogSeen = nullptr;
  {
    dlgdrv::Driver driver([&] {
      dialogSeen = dlgdrv::FindWindowOfProcess("#32770", "テクスチャ");
      if (dialogSeen) dlgdrv::PressButton(dialogSeen, IDCANCEL);
    });
    SendMessageA(m_cell, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  }
  ASSERT_NE(dialogSeen, nullptr);
  EXPECT_TRUE(g_commands.empty());
  ASSERT_NE(g_AppState.paint.patternImage, nullptr);
  EXPECT_EQ(g_AppState.paint.patternImage->width, 8);
  EXPECT_EQ(g_AppState.paint.patternMode, 1);
  EXPECT_EQ(g_TexResizeState.preview, nullptr);  // forgotten when the dialog returned
  EXPECT_EQ(g_TexResizeState.rememberedTransparent, 15);
}

TEST_F(TextureWindows, TheGridLaysOutItsCellsAndScrolls) {
  TexGridReset();
  HWND base = CreateWindowExA(0, "TexSelBaseClass", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 0, 0, m_frame,
                              reinterpret_cast<HMENU>(100), GetModuleHandleA(nullptr), nullptr);
  SendMessageA(base, WM_SIZE, 0, MAKELPARAM(250, 400));
  auto top = [&](int cell) {
    RECT r;
    GetWindowRect(GetDlgItem(base, cell), &r);
    POINT p = {r.left, r.top};
    ScreenToClient(base, &p);
    return p;
  };
  EXPECT_EQ(top(4).x, 80);
  EXPECT_EQ(top(4).y, 80);
  EXPECT_EQ(top(63).y, 21 * 80);
  SendMessageA(base, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(top(63).y, 4 * 80);  // the last row at the bottom of five
  SendMessageA(base, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(top(63).y, 4 * 80);
  SendMessageA(base, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(top(63).y, 8 * 80);
  DestroyWindow(base);
}

int LoadFixture(const char* path, c_Vms** colour, c_Vms** alpha) {
  *colour = g_Dib.LoadBmp(path);
  *alpha = nullptr;
  if (!*colour) return 0;
  g_Dib.ConvertTo32(colour);
  *alpha = g_Vms.VmsCreate((*colour)->width, (*colour)->height, 8, 90, 1);
  return 1;
}

TEST_F(TextureWindows, AnImportReplacesTheSlotAndItsCacheOrSaysItCannotRead) {
  Slot(2, 8, 4, true);
  HWND cell = CreateWindowExA(0, "TexPalPokClass", "", WS_CHILD | WS_VISIBLE, 100, 100, 80, 80, m_frame,
                              reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
  UpdateWindow(cell);
  ASSERT_FALSE(ReadBytes(Path(2, kTexCache)).empty());
  const std::vector<uint8_t> oldCache = ReadBytes(Path(2, kTexCache));
  // The picture: a 12 by 6 BMP, read with an alpha of 90 everywhere.
  BmpLayout layout;
  layout.width = 12;
  layout.height = 6;
  layout.bits = 24;
  const std::string picture = m_folder.File("picture.bmp");
  ASSERT_TRUE(WriteBytes(picture, BuildBmp(layout, [](int x, int) { return x < 6 ? 0xFF0000u : 0x0000FFu; })));
  TexPictureLoader previous = g_TexPictureLoader;
  g_TexPictureLoader = LoadFixture;
  EXPECT_EQ(TexImportPath(cell, picture.c_str()), 1);
  c_Vms* mask = g_Dib.LoadBmp(Path(2, kTexMask).c_str());
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->width, 12);
  int level = -1;
  g_Dib.ConvertTo8(&mask);
  g_Vms.VmsGetPixel(mask, 3, 3, &level);
  EXPECT_EQ(level, 90);
  g_Vms.VmsFree(&mask);
  // The cell was repainted: its cache is built anew from the new files.
  const std::vector<uint8_t> cache = ReadBytes(Path(2, kTexCache));
  ASSERT_FALSE(cache.empty());
  EXPECT_NE(cache, oldCache);
  // A file no loader reads leaves the slot as it was and says so.
  const std::vector<uint8_t> texture = ReadBytes(Path(2, kTexTexture));
  const std::vector<std::string> lines = dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK, [&] {
    EXPECT_EQ(TexImportPath(cell, m_folder.File("missing.png").c_str()), 0);
  });
  EXPECT_EQ(lines, std::vector<std::string>{"ファイルの読み込みに失敗しました"});
  EXPECT_EQ(ReadBytes(Path(2, kTexTexture)), texture);
  EXPECT_EQ(ReadBytes(Path(2, kTexCache)), cache);
  // A picture that reads but whose slot cannot be written says so instead
  // (a folder stands where the new texture would be written).
  ASSERT_TRUE(PlatFolderCreate((Path(2, kTexTexture) + ".new").c_str()));
  const std::vector<std::string> written = dlgdrv::ListBoxLinesOfBox(kAppTitle, IDC_MSGBOX_LIST, IDOK, [&] {
    EXPECT_EQ(TexImportPath(cell, picture.c_str()), 0);
  });
  EXPECT_EQ(written, std::vector<std::string>{"ファイルの書き込みに失敗しました"});
  EXPECT_EQ(ReadBytes(Path(2, kTexTexture)), texture);
  g_TexPictureLoader = previous;
}

// A right click of the real button at a point of the screen, from the
// driver's thread, once the window is on the screen there.
void RightClickAt(POINT p, HWND window) {
  SetCursorPos(p.x, p.y);
  for (int i = 0; i < 100 && WindowFromPoint(p) != window; ++i) Sleep(30);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
  SendInput(1, &input, sizeof(input));
  Sleep(300);
  input.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
  SendInput(1, &input, sizeof(input));
  Sleep(200);
}

TEST_F(TextureScreenTest, OkWithHalfTheSizeAndAQuarterTurnRightGivesTheTurnedScaledPattern) {
  Slot(3, 400, 200, true);  // size maximum 125
  HWND cell = CreateWindowExA(0, "TexPalPokClass", "", WS_CHILD | WS_VISIBLE, 100, 100, 80, 80, m_frame,
                              reinterpret_cast<HMENU>(2), GetModuleHandleA(nullptr), nullptr);
  g_AppState.paint.ToolId = CMD_TOOL_BRUSH;
  int sizeSeen = 0;
  {
    dlgdrv::Driver driver([&] {
      HWND dialog = dlgdrv::FindWindowOfProcess("#32770", "テクスチャ");
      if (!dialog) return;
      HWND panel = nullptr;
      for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetDlgItem(w, IDC_TEX_TRACK_SIZE)) panel = w;
      if (!panel) return dlgdrv::CloseAllDialogs();
      PostMessageA(panel, WM_COMMAND, IDC_TEX_ROTATE_FIRST + kTexRotateRight, 0);
      // The size slider: a right click where the value is 50, a multiple
      // of 5 (125 * (x - 4) / (w - 9)).
      RECT track;
      GetWindowRect(GetDlgItem(panel, IDC_TEX_TRACK_SIZE), &track);
      const int w = track.right - track.left;
      int x = 4;
      while (125 * (x - 4) / (w - 9) < 50) ++x;
      // The dialog's thread serves the press in its own time. On a loaded
      // machine the press can reach the display before the slider does:
      // it is given again, which sets the same value.
      for (int attempt = 0; attempt < 3 && g_TexResizeState.size == 15; ++attempt) {
        RightClickAt(POINT{track.left + x, track.top + 8}, GetDlgItem(panel, IDC_TEX_TRACK_SIZE));
        for (int i = 0; i < 250 && g_TexResizeState.size == 15; ++i) Sleep(20);
      }
      sizeSeen = g_TexResizeState.size;
      dlgdrv::PressButton(panel, IDOK);
    });
    SendMessageA(cell, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  }
  EXPECT_EQ(sizeSeen, 50);
  c_Vms* image = g_AppState.paint.patternImage;
  c_Vms* alpha = g_AppState.paint.patternAlpha;
  ASSERT_NE(image, nullptr);
  ASSERT_NE(alpha, nullptr);
  ASSERT_EQ(image->width, 100);
  ASSERT_EQ(image->height, 200);
  ASSERT_EQ(alpha->width, 100);
  ASSERT_EQ(alpha->height, 200);
  EXPECT_EQ(g_AppState.paint.patternMode, 1);
  EXPECT_TRUE(g_commands.empty());  // the brush stays
  // Blocks of 100 pixels become blocks of 50; pixel (i, j) of the turned
  // picture shows block (j, 1 - i), read at each block's centre.
  for (int bj = 0; bj < 4; ++bj)
    for (int bi = 0; bi < 2; ++bi) {
      int r, g, b, level;
      g_Vms.VmsGetPixelRGB(image, 50 * bi + 25, 50 * bj + 25, &r, &g, &b);
      EXPECT_EQ(static_cast<uint32_t>(r << 16 | g << 8 | b), Block(bj, 1 - bi)) << bi << "," << bj;
      g_Vms.VmsGetPixel(alpha, 50 * bi + 25, 50 * bj + 25, &level);
      EXPECT_EQ(level, BlockMask(bj, 1 - bi)) << bi << "," << bj;
    }
}

}  // namespace
