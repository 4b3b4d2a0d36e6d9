// The canvas window in an MDI frame of the test: creation from a new-canvas
// request, the menu swap, undo and redo through the canvas commands, the
// close prompt and close-all, and opening a picture that is open already.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/doc/canv_undo.h"
#include "core/doc/new_canv_req.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "frame/canvas/brush_outline.h"
#include "frame/canvas/canv_scroll.h"
#include "frame/canvas/canv_wnd.h"
#include "frame/canvas/new_canv.h"
#include "frame/canvas/ruler_wnd.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/dialogs/new_image_dlg.h"
#include "frame/main/frame_command.h"
#include "io/plugin/plug_registry.h"
#include "res/ids.h"
#include "tests/frame/canvas_frame.h"
#include "tests/plugins/stub_install.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/heap_bytes.h"
#include "tests/rig/test_folder.h"

namespace {

using namespace canvtest;

// Runs show while a second thread answers the program's message boxes in
// turn with the buttons; the first line of each box answered.
// An answer of AnswerBoxes: cancel the common file dialog that comes up.
constexpr int kCancelFileDialog = -2;
const char kFileDialog[] = "(file dialog)";

std::vector<std::string> AnswerBoxes(const std::vector<int>& buttons, const std::function<void()>& show) {
  std::vector<std::string> lines;
  {
    dlgdrv::Driver driver([&] {
      for (int button : buttons) {
        if (button == kCancelFileDialog) {
          HWND dialog = nullptr;
          for (int i = 0; i < 200 && !dialog; ++i) {
            HWND found = dlgdrv::FindWindowOfProcess("#32770", nullptr, 50);
            if (found && GetDlgItem(found, 0x470)) dialog = found;  // its file-type list
          }
          if (!dialog) return;
          lines.push_back(kFileDialog);
          PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
          dlgdrv::WaitGone(dialog);
          continue;
        }
        HWND box = dlgdrv::FindWindowOfProcess("#32770", kAppTitle);
        if (!box) return;
        std::vector<std::string> items = dlgdrv::ListBoxItems(box, IDC_MSGBOX_LIST);
        lines.push_back(items.empty() ? "" : items[0]);
        dlgdrv::PressButton(box, button);
        dlgdrv::WaitGone(box);
      }
    });
    show();
  }
  return lines;
}

const std::string kAskSave = "画像に変更があります。保存しますか？";

// File > New through the frame command: the new-image dialog answers, and a
// white canvas of the chosen size at the chosen resolution appears; a
// cancelled dialog makes nothing and passes the command on.
TEST(CanvWindow, FileNewMakesABlankCanvasOfTheChosenSize) {
  CanvasFrame frame;
  g_EnvData.newImageWidth = 640;
  g_EnvData.newImageHeight = 480;
  g_EnvData.newImageResolution = 96;
  struct Case {
    const char *width, *height, *resolution;
    int button;
    LRESULT result;
  } cases[] = {
      {"321", "123", "150", IDOK, 0},
      {"50", "60", "72", IDCANCEL, 1},
  };
  for (const Case& c : cases) {
    HWND before = ActiveChild();
    LRESULT result = -1;
    {
      dlgdrv::Driver driver([&] {
        HWND dialog = dlgdrv::FindWindowOfProcess("#32770", "新規作成");
        if (!dialog) return dlgdrv::CloseAllDialogs();
        for (auto field :
             {std::make_pair(100, c.width), std::make_pair(102, c.height), std::make_pair(300, c.resolution)})
          SetWindowTextA(GetDlgItem(dialog, field.first), field.second);
        dlgdrv::PressButton(dialog, c.button);
      });
      result = FrameOnCommand(g_hFrameWnd, CMD_FILE_NEW, 0);
    }
    EXPECT_EQ(result, c.result) << c.width;
    if (c.button != IDOK) {
      EXPECT_EQ(ActiveChild(), before);
      continue;
    }
    HWND window = ActiveChild();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window, before);
    CanvData* canvas = RecordOf(window);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->width, 321);
    EXPECT_EQ(canvas->height, 123);
    EXPECT_EQ(canvas->resolution, 150);
    EXPECT_EQ(PixelOf(canvas, 320, 122), (Rgb{255, 255, 255}));
    EXPECT_TRUE(IsWindowVisible(window));
  }
}

TEST(CanvWindow, ANewBlankCanvasHoldsItsWhitePictureAndTheChildMenu) {
  CanvasFrame frame;
  HWND window = NewBlankCanvas(40, 30);
  ASSERT_NE(window, nullptr);
  CanvData* canvas = RecordOf(window);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->width, 40);
  EXPECT_EQ(canvas->height, 30);
  EXPECT_EQ(PixelOf(canvas, 39, 29), (Rgb{255, 255, 255}));
  EXPECT_EQ(canvas->modified, 0);
  EXPECT_NE(canvas->hScroll, nullptr);
  EXPECT_NE(canvas->hDisplay, nullptr);
  EXPECT_EQ(GetDlgCtrlID(canvas->hRulerH), 19);
  EXPECT_EQ(GetDlgCtrlID(canvas->hRulerV), 20);
  EXPECT_EQ(CanvGetActive(), canvas);
  // The display window shows the picture.
  PutPixel(canvas, 1, 2, {200, 0, 0});
  InvalidateRect(canvas->hDisplay, nullptr, TRUE);
  UpdateWindow(canvas->hDisplay);
  HDC dc = GetDC(canvas->hDisplay);
  EXPECT_EQ(GetPixel(dc, 1, 2), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255));
  ReleaseDC(canvas->hDisplay, dc);
  // Active canvas: the canvas menu; moving between canvases keeps it.
  EXPECT_EQ(GetMenu(g_hFrameWnd), g_AppState.menuChild);
  EXPECT_EQ(g_AppState.canvasMenuShown, 1);
  HWND second = NewBlankCanvas(8, 8);
  ASSERT_NE(second, nullptr);
  SendMessageA(g_hMdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
  EXPECT_EQ(ActiveChild(), window);
  EXPECT_EQ(GetMenu(g_hFrameWnd), g_AppState.menuChild);
  // The last canvas gone: the start menu again.
  SendMessageA(second, WM_CLOSE, 0, 0);
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(CanvCount(), 0);
  EXPECT_EQ(GetMenu(g_hFrameWnd), g_AppState.menuInit);
  EXPECT_EQ(g_AppState.canvasMenuShown, 0);
}

TEST(CanvWindow, UndoAndRedoCommandsRestoreThePixelsExactly) {
  CanvasFrame frame;
  HWND window = NewBlankCanvas(16, 8);
  ASSERT_NE(window, nullptr);
  CanvData* canvas = RecordOf(window);
  const Rgb white = {255, 255, 255}, first = {10, 20, 30}, second = {200, 100, 50};
  g_CanvUndo.CanvUndoSave(canvas, -1, 1);
  PutPixel(canvas, 3, 4, first);
  g_CanvUndo.CanvUndoSave(canvas, -1, 1);
  PutPixel(canvas, 3, 4, second);
  PutPixel(canvas, 15, 7, second);
  struct Step {
    int command;
    Rgb at34, at157;
  };
  const Step steps[] = {
      {CMD_EDIT_UNDO, first, white},
      {CMD_EDIT_UNDO, white, white},
      {CMD_EDIT_REDO, first, white},
      {CMD_EDIT_REDO, second, second},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.command);
    SendMessageA(window, WM_COMMAND, s.command, 0);
    EXPECT_EQ(PixelOf(canvas, 3, 4), s.at34);
    EXPECT_EQ(PixelOf(canvas, 15, 7), s.at157);
    EXPECT_EQ(PixelOf(canvas, 2, 4), white);
    EXPECT_EQ(canvas->modified, 1);
  }
}

// Every command runs the prologue, also one that no canvas handler serves;
// a stale selection mask is rebuilt unless the command leaves it alone.
TEST(CanvWindow, ThePrologueRebuildsAStaleSelectionMask) {
  CanvasFrame frame;
  HWND window = NewBlankCanvas(8, 8);
  ASSERT_NE(window, nullptr);
  CanvData* canvas = RecordOf(window);
  struct Case {
    int command;
    int staleAfter;
  };
  const Case cases[] = {
      {CMD_HELP, 1}, {CMD_VIEW_ZOOM_IN, 1}, {CMD_TOOL_SWITCHED_KEEP, 0}, {CMD_IMAGE_INVERT, 0}, {99, 0}};
  for (const Case& c : cases) {
    canvas->selMaskStale = 1;
    SendMessageA(window, WM_COMMAND, c.command, 0);
    EXPECT_EQ(canvas->selMaskStale, c.staleAfter) << c.command;
    EXPECT_EQ(g_CanvBusy, 0) << c.command;
  }
}

// The frame of the nested command: trim hands crop to the frame, which here
// runs another canvas command and notes the busy count after it.
WNDPROC g_frameProc = nullptr;
int g_busyAfterNested = -1;
LRESULT CALLBACK NestingFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == CMD_IMAGE_CROP) {
    SendMessageA(ActiveChild(), WM_COMMAND, CMD_HELP, 0);
    g_busyAfterNested = g_CanvBusy;
    return 0;
  }
  return CallWindowProcA(g_frameProc, window, message, wParam, lParam);
}

// A canvas command that runs another keeps the canvas busy until it ends
// itself, not only until the inner one ends.
TEST(CanvWindow, ACommandRunFromAnotherLeavesTheOuterOneBusy) {
  CanvasFrame frame;
  HWND window = NewBlankCanvas(8, 8);
  ASSERT_NE(window, nullptr);
  g_frameProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(g_hFrameWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NestingFrameProc)));
  g_busyAfterNested = -1;
  SendMessageA(window, WM_COMMAND, CMD_IMAGE_TRIM, 0);
  SetWindowLongPtrA(g_hFrameWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
  EXPECT_GT(g_busyAfterNested, 0);
  EXPECT_EQ(g_CanvBusy, 0);
}

int AlphaOf(CanvData* canvas, int layer, int x, int y) {
  uint8_t value = 0;
  g_Vms.VmsReadRow(canvas->planes[layer][1].image, y, x, x, &value);
  return value;
}

void PutAlpha(CanvData* canvas, int layer, int x, int y, int value) {
  const uint8_t v = static_cast<uint8_t>(value);
  g_Vms.VmsWriteRow(canvas->planes[layer][1].image, y, x, x, &v);
}

// A new layer becomes current; clearing makes a colour plane white and,
// above the base layer, the layer fully transparent too.
TEST(CanvWindow, ClearWhitensTheLayerAndEmptiesOnlyAnUpperLayersAlpha) {
  CanvasFrame frame;
  HWND window = NewBlankCanvas(6, 4);
  ASSERT_NE(window, nullptr);
  CanvData* canvas = RecordOf(window);
  const Rgb red = {255, 0, 0}, white = {255, 255, 255};
  PutPixel(canvas, 2, 1, red);
  PutAlpha(canvas, 0, 2, 1, 77);
  SendMessageA(window, WM_COMMAND, CMD_IMAGE_CLEAR, 0);
  EXPECT_EQ(PixelOf(canvas, 2, 1), white);
  EXPECT_EQ(AlphaOf(canvas, 0, 2, 1), 77);

  SendMessageA(window, WM_COMMAND, CMD_LAYER_ADD, 0);
  ASSERT_EQ(canvas->curPlane, kPlanesPerLayer);
  ASSERT_NE(canvas->planes[1][1].image, nullptr);
  const uint8_t bgra[4] = {0, 0, 255, 0};
  g_Vms.VmsWriteRow(canvas->planes[1][0].image, 3, 5, 5, bgra);
  PutAlpha(canvas, 1, 5, 3, 255);
  SendMessageA(window, WM_COMMAND, CMD_IMAGE_CLEAR, 0);
  Rgb upper = {-1, -1, -1};
  g_Vms.VmsGetPixelRGB(canvas->planes[1][0].image, 5, 3, &upper.r, &upper.g, &upper.b);
  EXPECT_EQ(upper, white);
  EXPECT_EQ(AlphaOf(canvas, 1, 5, 3), 0);
  EXPECT_EQ(AlphaOf(canvas, 0, 2, 1), 77);
}

TEST(CanvWindow, ClosingAModifiedCanvasAsksToSave) {
  CanvasFrame frame;
  struct Case {
    const char* what;
    const char* path;  // null: untitled
    std::vector<int> answers;
    std::vector<std::string> boxes;
    bool stays;
  };
  const Case cases[] = {
      {"cancel keeps it", nullptr, {IDCANCEL}, {kAskSave}, true},
      {"no closes unsaved", nullptr, {IDNO}, {kAskSave}, false},
      // The save dialog of an untitled picture is cancelled: it stays.
      {"yes, untitled", nullptr, {IDYES, kCancelFileDialog}, {kAskSave, kFileDialog}, true},
      // No writer takes the file: the failure is told and the canvas stays.
      {"yes, writer fails", "C:\\pictures\\a.bmp", {IDYES, IDOK}, {kAskSave, "保存に失敗しました。"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND window = NewBlankCanvas(8, 8, c.path);
    ASSERT_NE(window, nullptr);
    RecordOf(window)->modified = 1;
    EXPECT_EQ(AnswerBoxes(c.answers, [&] { SendMessageA(window, WM_CLOSE, 0, 0); }), c.boxes);
    EXPECT_EQ(IsWindow(window) != FALSE, c.stays);
    if (c.stays) {
      EXPECT_EQ(RecordOf(window)->modified, 1);
      RecordOf(window)->modified = 0;
      SendMessageA(window, WM_CLOSE, 0, 0);
    }
    EXPECT_FALSE(IsWindow(window));
  }
  // An unmodified canvas closes without asking.
  HWND plain = NewBlankCanvas(8, 8);
  SendMessageA(plain, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(plain));
}

// The canvases in the order in which close-all asks them (the MDI client's
// children, topmost first).
std::vector<HWND> CanvasesInAskingOrder() {
  std::vector<HWND> order;
  for (HWND w = GetWindow(g_hMdiClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
    if (!GetWindow(w, GW_OWNER)) order.push_back(w);
  return order;
}

// Three canvases, one of them modified and refusing to close: the canvases
// asked before it are closed, it and the ones after it stay.
TEST(CanvWindow, CloseAllStopsAtTheCanvasThatRefuses) {
  for (size_t refusing : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(refusing);
    CanvasFrame frame;
    for (int i = 0; i < 3; ++i) ASSERT_NE(NewBlankCanvas(8, 8), nullptr);
    const std::vector<HWND> order = CanvasesInAskingOrder();
    ASSERT_EQ(order.size(), 3u);
    RecordOf(order[refusing])->modified = 1;
    EXPECT_EQ(AnswerBoxes({IDCANCEL}, [] { EnumChildWindows(g_hMdiClient, CloseAllProc, 0); }),
              std::vector<std::string>{kAskSave});
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(IsWindow(order[i]) != FALSE, i >= refusing) << i;
    EXPECT_EQ(CanvCount(), static_cast<int>(3 - refusing));
  }
}

TEST(CanvWindow, OpeningAnOpenPictureActivatesItsCanvas) {
  CanvasFrame frame;
  HWND one = NewBlankCanvas(8, 8, "C:\\Pictures\\One.bmp");
  HWND two = NewBlankCanvas(8, 8, "C:\\Pictures\\Two.bmp");
  ASSERT_TRUE(one && two);
  ASSERT_EQ(ActiveChild(), two);
  std::string asked = "c:\\pictures\\ONE.BMP";
  FrameOnCommand(g_hFrameWnd, CMD_FILE_OPEN_PATH, reinterpret_cast<LPARAM>(asked.c_str()));
  EXPECT_EQ(ActiveChild(), one);
  EXPECT_EQ(CanvCount(), 2);
}

void WriteFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

void PumpMessages() {
  MSG msg;
  for (int round = 0; round < 20; ++round) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(5);
  }
}

// The program folder moved into a test folder whose file_r holds the stub
// reader with the given settings; put back when the scope ends.
class StubReaderFolder {
 public:
  explicit StubReaderFolder(const std::string& settings) : m_saved(g_AppState.programFolder) {
    std::snprintf(g_AppState.programFolder, kAppFolderMax, "%s", m_folder.Path().c_str());
    CreateDirectoryA(m_folder.File("file_r").c_str(), nullptr);
    m_installed = InstallStub(m_folder.File("file_r\\"), "stub", StubKind::Reader, settings);
    PlugRegistryLoad(g_AppState.programFolder);
  }
  ~StubReaderFolder() {
    PlugFree();
    std::snprintf(g_AppState.programFolder, kAppFolderMax, "%s", m_saved.c_str());
  }
  bool Installed() const { return m_installed; }
  std::string File(const std::string& name) const { return m_folder.File(name); }

 private:
  TestFolder m_folder;
  std::string m_saved;
  bool m_installed = false;
};

// The request of a one-layer 8 by 8 picture read from path.
void RequestFile(const std::string& path) {
  NewCanvReqClear(&g_NewCanvReq);
  g_NewCanvReq.layerCount = 1;
  g_NewCanvReq.kind = kNewCanvFile;
  g_NewCanvReq.width[0] = g_NewCanvReq.height[0] = 8;
  g_NewCanvReq.bits[0] = 24;
  g_NewCanvReq.planes[0] = 1;
  std::snprintf(g_NewCanvReq.path, sizeof(g_NewCanvReq.path), "%s", path.c_str());
}

// A scratch copy of the program folder stands for another picture: the
// canvas closes itself once its creation has ended, and neither the
// creation nor the fit that it had posted touches the freed record. (A
// stub reader takes the scratch file.)
TEST(CanvWindow, ACanvasThatClosesFromItsCreationGoesCleanly) {
  CanvasFrame frame;
  StubReaderFolder folder("extensions tmp\nentry 8 8 24\n");
  ASSERT_TRUE(folder.Installed());
  const std::string scratch = folder.File("~~initcanv00042.tmp");
  WriteFile(scratch, "picture");
  WriteFile(folder.File("~~initcanv00042.fn"), "C:\\pictures\\real.jpg");
  RequestFile(scratch);
  HWND window = CanvCreateWindow();
  ASSERT_NE(window, nullptr);
  CanvData* canvas = RecordOf(window);
  ASSERT_NE(canvas, nullptr);
  EXPECT_STREQ(canvas->path, "C:\\pictures\\real.jpg");
  EXPECT_EQ(canvas->closing, 1);
  EXPECT_EQ(CanvGetActive(), nullptr);
  PumpMessages();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(CanvCount(), 0);
  EXPECT_EQ(GetFileAttributesA(scratch.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A picture whose reading fails makes no canvas, and the record made for it
// goes with the window that never came: a record is several megabytes, so
// opening damaged files must not pile them up.
TEST(CanvWindow, ACanvasWhosePictureCannotBeReadLeavesNothingBehind) {
  CanvasFrame frame;
  StubReaderFolder folder("extensions tmp\nentry 8 8 24\nexec 0\n");
  ASSERT_TRUE(folder.Installed());
  const std::string picture = folder.File("damaged.tmp");
  WriteFile(picture, "picture");
  const auto openOnce = [&] {
    RequestFile(picture);
    EXPECT_EQ(CanvCreateWindow(), nullptr);
    PumpMessages();
    EXPECT_EQ(CanvCount(), 0);
  };
  openOnce();
  const uint64_t before = HeapBytesInUse();
  for (int i = 0; i < 3; ++i) openOnce();
  EXPECT_LT(HeapBytesInUse(), before + sizeof(CanvData)) << "the records of the failed canvases are kept";
}

// Q asks the tool under the cursor for its menu, but only when the cursor
// stands over this canvas.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RBUTTONDOWN) ++*reinterpret_cast<int*>(GetWindowLongPtrA(window, 0));
  return DefWindowProcA(window, message, wParam, lParam);
}

// The cases that move the cursor run on a display of their own (see
// CMakeLists.txt), where nothing else covers the test's windows.
TEST(CanvWindowScreen, TheQKeyRightClickStaysInsideTheCanvas) {
  CanvasFrame frame;
  HWND window = NewBlankCanvas(200, 150);
  ASSERT_NE(window, nullptr);
  Register("CanvWinTestOther", CountingProc);
  int otherClicks = 0;
  HWND other = CreateWindowExA(WS_EX_TOPMOST, "CanvWinTestOther", "", WS_POPUP | WS_VISIBLE, 600, 400, 100, 100,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetWindowLongPtrA(other, 0, reinterpret_cast<LONG_PTR>(&otherClicks));
  SetCursorPos(650, 450);
  POINT at;
  GetCursorPos(&at);
  ASSERT_EQ(WindowFromPoint(at), other) << "the cursor did not move over the other window";
  SendMessageA(window, WM_KEYDOWN, 'Q', 0);
  SendMessageA(window, WM_KEYDOWN, VK_APPS, 0);
  EXPECT_EQ(otherClicks, 0);
  // Over the canvas's display window the click arrives.
  int displayClicks = 0;
  CanvData* canvas = RecordOf(window);
  SetWindowLongPtrA(canvas->hDisplay, 0, reinterpret_cast<LONG_PTR>(&displayClicks));
  auto proc = SetWindowLongPtrA(canvas->hDisplay, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc));
  MoveWindow(window, 0, 0, 300, 250, TRUE);
  MoveWindow(canvas->hScroll, 0, 0, 250, 200, TRUE);
  RECT r;
  GetWindowRect(canvas->hDisplay, &r);
  SetCursorPos(r.left + 10, r.top + 10);
  SendMessageA(window, WM_KEYDOWN, 'Q', 0);
  EXPECT_EQ(displayClicks, 1);
  SetWindowLongPtrA(canvas->hDisplay, GWLP_WNDPROC, proc);
  SetWindowLongPtrA(canvas->hDisplay, 0, reinterpret_cast<LONG_PTR>(canvas));
  DestroyWindow(other);
}

// The brush outline drawn on a canvas is forgotten with the canvas, so that
// the next canvas (whose record may lie where the old one was) does not
// take it for its own.
TEST(CanvWindowScreen, ClosingACanvasForgetsItsBrushOutline) {
  CanvasFrame frame;
  const int savedTool = g_AppState.paint.ToolId;
  g_AppState.paint.ToolId = CMD_TOOL_BRUSH;
  g_AppState.paint.pen.radiusX = g_AppState.paint.pen.radiusY = 4;
  HWND window = NewBlankCanvas(200, 150);
  ASSERT_NE(window, nullptr);
  CanvData* canvas = RecordOf(window);
  MoveWindow(window, 0, 0, 300, 250, TRUE);
  RECT r;
  GetWindowRect(canvas->hDisplay, &r);
  SetCursorPos(r.left + 20, r.top + 20);
  POINT at;
  GetCursorPos(&at);
  ASSERT_EQ(WindowFromPoint(at), canvas->hDisplay) << "the cursor did not move over the canvas";
  EXPECT_EQ(CanvTrackBrushOutline(), 1);
  ASSERT_TRUE(OutlineDrawnOn(canvas));

  SendMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(window));
  EXPECT_FALSE(OutlineDrawnOn(canvas));
  HWND next = NewBlankCanvas(200, 150);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(OutlineDrawnOn(RecordOf(next)));
  g_AppState.paint.ToolId = savedTool;
}

// Closing a canvas frees every image it made, each once: the planes of its
// layers, its selection mask and its undo levels.
TEST(CanvWindow, ClosingACanvasFreesEachOfItsImagesOnce) {
  CanvasFrame frame;
  const int before = g_Vms.LiveImages();
  HWND window = NewBlankCanvas(16, 8);
  ASSERT_NE(window, nullptr);
  CanvData* canvas = RecordOf(window);
  SendMessageA(window, WM_COMMAND, CMD_LAYER_ADD, 0);
  g_CanvUndo.CanvUndoSave(canvas, -1, 1);
  PutPixel(canvas, 3, 4, {10, 20, 30});
  canvas->selMask = g_Vms.VmsCreate(16, 8, 8, 255, 1);
  EXPECT_GT(g_Vms.LiveImages(), before + 3);
  canvas->modified = 0;
  SendMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(window));
  EXPECT_EQ(g_Vms.LiveImages(), before);
}

}  // namespace
