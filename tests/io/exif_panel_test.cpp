// The Exif panel in the process on the virtual display: the rows of a
// canvas's block, the empty text, the column layout, scrolling by the wheel,
// the colours of the cells, and the close box with the stored placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/doc/scr_row.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/text_draw.h"
#include "io/exif/exif.h"
#include "io/exif/exif_model.h"
#include "res/ids.h"
#include "tests/io/exif_builder.h"

namespace {
// A frame that handles the panel's toggle command as the main frame does.
LRESULT CALLBACK ToggleFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == CMD_VIEW_EXIF_PANEL && g_hExifPanel) {
    DestroyWindow(g_hExifPanel);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  ScrRowInit(nullptr);  // the caption's shading draws through the row blitter
  HINSTANCE instance = GetModuleHandleA(nullptr);
  struct {
    const char* name;
    WNDPROC proc;
    int extra;
  } classes[] = {{"ExifDlgBaseClass", ExifDlgBaseWndProc, 0},
                 {"ExifGridClass", ExifGridWndProc, 0},
                 {"ExifTestFrame", ToggleFrameProc, 0},
                 {"CanvClass", DefWindowProcA, static_cast<int>(sizeof(void*))},
                 {"ExifTestForeign", DefWindowProcA, static_cast<int>(sizeof(void*))}};
  for (const auto& c : classes) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = c.proc;
    wc.hInstance = instance;
    wc.lpszClassName = c.name;
    wc.cbWndExtra = c.extra;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc);
  }
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A block with n listed rows: Make, then the GPS tags.
std::vector<uint8_t> BlockWithRows(int n) {
  c_Exif exif;
  auto put = [](c_Ifd* ifd, uint32_t tag, uint32_t type, const std::string& bytes) {
    c_IfdEntry e;
    e.tag = tag;
    e.type = type;
    e.count = type == kIfdAscii ? static_cast<uint32_t>(bytes.size()) : 1;
    std::string padded = bytes + std::string(8, '\0');
    ifd->ParseValues(reinterpret_cast<const uint8_t*>(padded.data()), &e);
    ifd->MergeEntry(e, false);
  };
  put(&exif.ifd0, 0x010F, kIfdAscii, std::string("Cam\0", 4));
  put(&exif.exif, 0x829D, kIfdRational, std::string("\x1C\0\0\0\x0A\0\0\0", 8));
  for (int tag = 0; tag < n - 2; ++tag) put(&exif.gps, static_cast<uint32_t>(tag), kIfdShort, "\7\0");
  std::vector<uint8_t> block(static_cast<size_t>(exif.ToBlob(nullptr)));
  exif.ToBlob(block.data());
  return block;
}

class ExifPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ExifSetLanguage(1);
    RegisterClasses();
    instance = GetModuleHandleA(nullptr);
    frame = CreateWindowA("ExifTestFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, instance, nullptr);
    // The canvas is a child of the frame's MDI client, as the program's are.
    CLIENTCREATESTRUCT client = {};
    g_hMdiClient = CreateWindowA("MDICLIENT", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200, frame, nullptr, instance,
                                 &client);
    canvasWindow = CreateWindowA("CanvClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, g_hMdiClient, nullptr,
                                 instance, nullptr);
    canvas = std::make_unique<CanvData>();
    SetWindowLongPtrA(canvasWindow, 0, reinterpret_cast<LONG_PTR>(canvas.get()));
    g_hFrameWnd = frame;
    g_EnvData.exifPanelPos = MAKELONG(40, 30);
    g_EnvData.exifPanelSize = MAKELONG(300, 200);
    g_EnvData.exifSplit = 120;
  }
  void TearDown() override {
    if (g_hExifPanel) DestroyWindow(g_hExifPanel);
    SetWindowLongPtrA(canvasWindow, 0, 0);
    DestroyWindow(canvasWindow);
    DestroyWindow(frame);
    g_hFrameWnd = g_hMdiClient = nullptr;
    if (canvas->exifBlock) ExifBlobFree(canvas->exifBlock);
    ExifSetLanguage(-1);
  }
  void Open() {
    g_hExifPanel = CreateDialogA(instance, IDD_EXIF_PANEL, frame, ExifPanelDlgProc);
    ASSERT_NE(g_hExifPanel, nullptr);
    Pump();
    host = GetDlgItem(g_hExifPanel, IDC_EXIF_ROWS);
    ASSERT_NE(host, nullptr);
  }
  void Show(const std::vector<uint8_t>& block) {
    if (canvas->exifBlock) ExifBlobFree(canvas->exifBlock);
    canvas->exifBlock = ExifBlobCopy(block.data(), static_cast<int32_t>(block.size()));
    canvas->exifSize = static_cast<int32_t>(block.size());
    SendMessageA(g_hExifPanel, kExifPanelNotice, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(canvasWindow));
    Pump();
  }
  // A cell's rectangle in the row host's client coordinates.
  RECT CellRect(int id) {
    RECT r;
    HWND cell = GetDlgItem(host, id);
    GetWindowRect(cell, &r);
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  std::string Text(int id) {
    char text[256] = "";
    GetWindowTextA(GetDlgItem(host, id), text, sizeof(text));
    return text;
  }
  HINSTANCE instance = nullptr;
  HWND frame = nullptr, canvasWindow = nullptr, host = nullptr;
  std::unique_ptr<CanvData> canvas;
};

TEST_F(ExifPanel, ListsTheRowsOfTheCanvasBlock) {
  Open();
  RECT panel;
  GetWindowRect(g_hExifPanel, &panel);
  EXPECT_EQ(panel.left, 40);
  EXPECT_EQ(panel.top, 30);
  EXPECT_EQ(panel.right - panel.left, 300);
  Show(BlockWithRows(4));
  EXPECT_EQ(Text(0), "メーカ");
  EXPECT_EQ(Text(1), "Cam");
  EXPECT_EQ(Text(2), "F値");
  EXPECT_EQ(Text(3), "2.8");
  EXPECT_EQ(Text(4), "GPSタグのバージョン");
  RECT client;
  GetClientRect(host, &client);
  const RECT label = CellRect(2), value = CellRect(3), splitter = [&] {
    RECT r;
    GetWindowRect(GetDlgItem(host, IDC_EXIF_SPLITTER), &r);
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }();
  EXPECT_EQ(label.left, 0);
  EXPECT_EQ(label.top, 20);
  EXPECT_EQ(label.right, 120);
  EXPECT_EQ(label.bottom, 40);
  EXPECT_EQ(value.left, 124);
  EXPECT_EQ(value.right, client.right);
  EXPECT_EQ(splitter.left, 120);
  EXPECT_EQ(splitter.right, 124);
  EXPECT_EQ(splitter.bottom, client.bottom);
  // Rows beyond the block's have no place.
  const RECT unused = CellRect(9);
  EXPECT_EQ(unused.right - unused.left, 0);

  // The label cells and the value cells in their colours.
  UpdateWindow(g_hExifPanel);
  RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HDC dc = GetDC(GetDlgItem(host, 0));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(185, 208, 222));
  ReleaseDC(GetDlgItem(host, 0), dc);
  dc = GetDC(GetDlgItem(host, 1));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(245, 248, 249));
  ReleaseDC(GetDlgItem(host, 1), dc);
  // The caption strip: its colour on the top row, shaded toward white below.
  HWND strip = GetDlgItem(g_hExifPanel, IDC_EXIF_CAPTION);
  RECT r;
  GetClientRect(strip, &r);
  EXPECT_EQ(r.bottom, 12);
  SendMessageA(g_hExifPanel, WM_PAINT, 0, 0);
  dc = GetDC(strip);
  EXPECT_EQ(GetPixel(dc, r.right - 2, 0), RGB(180, 195, 210));
  const COLORREF lower = GetPixel(dc, r.right - 2, 11);
  EXPECT_GT(GetRValue(lower), 180);
  EXPECT_GT(GetBValue(lower), 210);
  ReleaseDC(strip, dc);
}

TEST_F(ExifPanel, CanvasWithoutExifShowsTheEmptyText) {
  Open();
  Show(BlockWithRows(3));
  struct Case {
    const char* what;
    int32_t size;
    int32_t closing;
    LPARAM window;
  } cases[] = {
      {"no block", 0, 0, 1},
      {"closing canvas", 1, 1, 1},
      {"destroyed canvas", 1, 0, 0},
  };
  for (const Case& c : cases) {
    Show(BlockWithRows(3));
    canvas->exifSize = c.size ? canvas->exifSize : 0;
    canvas->closing = c.closing;
    SendMessageA(g_hExifPanel, kExifPanelNotice, c.window ? static_cast<WPARAM>(-1) : 0,
                 c.window ? reinterpret_cast<LPARAM>(canvasWindow) : 0);
    Pump();
    RECT client;
    GetClientRect(host, &client);
    const RECT cell = CellRect(0);
    EXPECT_EQ(cell.right, client.right) << c.what;
    EXPECT_EQ(cell.bottom, 20) << c.what;
    EXPECT_EQ(CellRect(1).right - CellRect(1).left, 0) << c.what;
    RECT splitter;
    GetWindowRect(GetDlgItem(host, IDC_EXIF_SPLITTER), &splitter);
    EXPECT_EQ(splitter.right - splitter.left, 0) << c.what;
    canvas->closing = 0;
  }
  UpdateWindow(host);
  RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HDC dc = GetDC(GetDlgItem(host, 0));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(185, 208, 222));
  ReleaseDC(GetDlgItem(host, 0), dc);
}

// A window named in the notice is read only when it is an open canvas
// window: a window of another class, even one placed among the canvases,
// shows the empty text whatever its window data holds, a bogus pointer or
// the address of a record with rows.
TEST_F(ExifPanel, ReadsNoWindowButAnOpenCanvas) {
  Open();
  struct Case {
    const char* what;
    HWND parent;
    DWORD style;
    LONG_PTR data;
  } cases[] = {
      {"top-level window, bogus pointer", nullptr, WS_OVERLAPPEDWINDOW, 0x10},
      {"child of the MDI client, bogus pointer", g_hMdiClient, WS_CHILD, 0x10},
      {"top-level window, a record's address", nullptr, WS_OVERLAPPEDWINDOW, reinterpret_cast<LONG_PTR>(canvas.get())},
      {"child of the MDI client, a record's address", g_hMdiClient, WS_CHILD,
       reinterpret_cast<LONG_PTR>(canvas.get())},
  };
  for (const Case& c : cases) {
    Show(BlockWithRows(3));
    ASSERT_EQ(Text(1), "Cam") << c.what;
    HWND foreign = CreateWindowA("ExifTestForeign", "", c.style, 0, 0, 20, 20, c.parent, nullptr, instance, nullptr);
    ASSERT_NE(foreign, nullptr);
    SetWindowLongPtrA(foreign, 0, c.data);
    SendMessageA(g_hExifPanel, kExifPanelNotice, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(foreign));
    Pump();
    EXPECT_EQ(CellRect(1).right - CellRect(1).left, 0) << c.what;
    DestroyWindow(foreign);
  }
}

TEST_F(ExifPanel, WheelScrollsOnePixelANotchWithinTheRows) {
  g_EnvData.exifPanelSize = MAKELONG(300, 120);
  Open();
  Show(BlockWithRows(20));
  RECT client;
  GetClientRect(host, &client);
  const int page = client.bottom;
  ASSERT_LT(page, 20 * 20);
  SendMessageA(g_hExifPanel, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(CellRect(0).top, -1);
  SendMessageA(g_hExifPanel, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  SendMessageA(g_hExifPanel, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(CellRect(0).top, 0);
  SendMessageA(host, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(CellRect(38).top, page - 20);
  SendMessageA(host, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(CellRect(38).top, page - 20);
  SendMessageA(host, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), 0);
  EXPECT_EQ(CellRect(0).top, -5);
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(host, SB_VERT, &info);
  EXPECT_EQ(info.nPos, 5);
  EXPECT_EQ(static_cast<int>(info.nPage), page);
}

TEST_F(ExifPanel, LabelColumnStaysAtLeast32Wide) {
  Open();
  Show(BlockWithRows(3));
  // Dragged to 10 pixels, as the splitter leaves it; the next layout of the
  // panel restores 32.
  g_EnvData.exifSplit = 10;
  RECT r;
  GetWindowRect(g_hExifPanel, &r);
  MoveWindow(g_hExifPanel, r.left, r.top, r.right - r.left + 10, r.bottom - r.top, TRUE);
  Pump();
  EXPECT_EQ(g_EnvData.exifSplit, 32);
  Show(BlockWithRows(3));
  EXPECT_EQ(CellRect(0).right, 32);
}

// A stored width too narrow to show a label (0 in fresh settings, 32 as a
// layout kept it) or too wide for the panel opens as wide as the longest
// label shown needs; a usable one is kept.
TEST_F(ExifPanel, UnusableStoredLabelWidthOpensFittedToTheLongestLabel) {
  const struct {
    int stored;
    bool fitted;
  } cases[] = {{0, true}, {10, true}, {32, true}, {63, true}, {5000, true}, {64, false}, {120, false}};
  for (const auto& c : cases) {
    g_EnvData.exifSplit = c.stored;
    Open();
    Show(BlockWithRows(3));
    int widest = 0;
    HDC dc = GetDC(host);
    for (int row = 0; row < 3; ++row) {
      SIZE size = {0, 0};
      TextMeasure(dc, nullptr, 0, 12, Text(2 * row).c_str(), &size, 0);
      widest = std::max(widest, static_cast<int>(size.cx));
    }
    ReleaseDC(host, dc);
    ASSERT_GT(widest, 40) << "the labels' texts";
    // The cell draws its text 12 pixels from the left and 16 from the right
    // when it is narrower than that box.
    const int expected = c.fitted ? 12 + widest + 1 + 16 : c.stored;
    EXPECT_EQ(CellRect(0).right, expected) << "stored " << c.stored;
    EXPECT_EQ(CellRect(1).left, expected + 4) << "stored " << c.stored;
    EXPECT_EQ(g_EnvData.exifSplit, expected) << "stored " << c.stored;
    DestroyWindow(g_hExifPanel);
    Pump();
  }
}

TEST_F(ExifPanel, CloseBoxClosesThroughTheFrameAndKeepsThePlacement) {
  g_EnvData.exifPanelPos = MAKELONG(GetSystemMetrics(SM_CXSCREEN) - 100, GetSystemMetrics(SM_CYSCREEN) - 10);
  Open();
  RECT r;
  GetWindowRect(g_hExifPanel, &r);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) - 64);
  MoveWindow(g_hExifPanel, 11, 22, 250, 150, TRUE);
  HWND panel = g_hExifPanel;
  SendMessageA(panel, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(panel));
  EXPECT_EQ(g_hExifPanel, nullptr);
  EXPECT_EQ(g_EnvData.exifPanelPos, MAKELONG(11, 22));
  EXPECT_EQ(g_EnvData.exifPanelSize, MAKELONG(250, 150));
  MINMAXINFO info = {};
  Open();
  SendMessageA(g_hExifPanel, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 128);
  EXPECT_EQ(info.ptMinTrackSize.y, 64);
}
}  // namespace
