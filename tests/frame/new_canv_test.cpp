// The frame's new-canvas builders, the canvas window walks and the layer
// insertion, over real MDI windows on the virtual display. Until the image
// input exists no reader takes any file and the clipboard holds no picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/dib/packed_dib.h"
#include "core/doc/canv_build.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/doc/new_canv_req.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "frame/canvas/canv_edit_win.h"
#include "frame/canvas/new_canv.h"
#include "frame/controls/canv_windows.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/test_folder.h"
#include "tools/paste/layer_insert.h"

namespace {

// The client is read from the global on each message because the frame window exists, and receives
// messages, before its client has been created.
LRESULT CALLBACK FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefFrameProcA(w, g_hMdiClient, m, wp, lp); }

LPARAM g_rulerMarks[2];
// The child ID doubles as the index into g_rulerMarks, so a ruler must be created with ID 0
// (horizontal) or 1 (vertical). Any other ID would write outside the array.
LRESULT CALLBACK RulerProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_USER + 11) g_rulerMarks[GetWindowLongPtrA(w, GWLP_ID)] = lp;
  return DefWindowProcA(w, m, wp, lp);
}

// A frame with an MDI client whose children carry a canvas record in window
// long 0, as canvas windows do.
class MdiFrame {
 public:
  MdiFrame() {
    // Window classes stay registered for the life of the process, so later frames reuse the first
    // one's registration.
    static bool registered = false;
    if (!registered) {
      WNDCLASSA frame = {};
      frame.lpfnWndProc = FrameProc;
      frame.hInstance = GetModuleHandleA(nullptr);
      frame.lpszClassName = "NewCanvTestFrame";
      RegisterClassA(&frame);
      WNDCLASSA child = {};
      child.lpfnWndProc = DefMDIChildProcA;
      // Room for one pointer per window. Without it SetWindowLongPtrA at offset 0 would fail and
      // the canvas walks would find no record.
      child.cbWndExtra = sizeof(void*);
      child.hInstance = GetModuleHandleA(nullptr);
      child.lpszClassName = "NewCanvTestChild";
      RegisterClassA(&child);
      registered = true;
    }
    m_frame = CreateWindowExA(0, "NewCanvTestFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    CLIENTCREATESTRUCT create = {};
    create.idFirstChild = 100;
    // Code under test reaches the canvases through this global, so only one MdiFrame can be in use
    // at a time. For a child window the menu argument is its ID, here 1.
    g_hMdiClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 780, 560,
                                   m_frame, reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), &create);
  }
  ~MdiFrame() {
    // The children run DefMDIChildProcA, which does not read window long 0, so the records can go
    // before the windows. Destroying the frame then takes the client and its children with it.
    for (CanvData* c : m_records) PlatGlobalFree(c);
    DestroyWindow(m_frame);
    g_hMdiClient = nullptr;
  }
  // A copy would free the same records and destroy the same window twice.
  MdiFrame(const MdiFrame&) = delete;
  MdiFrame& operator=(const MdiFrame&) = delete;

  // A child with a record of the path; the newest child is active.
  CanvData* AddCanvas(const char* path) {
    MDICREATESTRUCTA create = {};
    create.szClass = "NewCanvTestChild";
    create.szTitle = path;
    create.hOwner = GetModuleHandleA(nullptr);
    create.x = create.y = 0;
    create.cx = 200;
    create.cy = 150;
    HWND child = reinterpret_cast<HWND>(SendMessageA(g_hMdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    auto* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
    std::snprintf(canvas->path, sizeof(canvas->path), "%s", path);
    canvas->hCanvas = child;
    // The link goes both ways: the window leads to the record for the walks, and hCanvas leads
    // from the record back to the window. The frame keeps ownership of the record; callers must
    // not free it.
    SetWindowLongPtrA(child, 0, reinterpret_cast<LONG_PTR>(canvas));
    m_records.push_back(canvas);
    return canvas;
  }

 private:
  HWND m_frame;
  std::vector<CanvData*> m_records;
};

// Points a folder of the application state at a test folder for one scope.
class FolderSetting {
 public:
  // m_saved copies the old folder before the body overwrites it. The setting must be a buffer of
  // at least kAppFolderMax bytes and must outlive this object.
  FolderSetting(char* setting, const std::string& path) : m_setting(setting), m_saved(setting) {
    std::snprintf(m_setting, kAppFolderMax, "%s", path.c_str());
  }
  ~FolderSetting() { std::snprintf(m_setting, kAppFolderMax, "%s", m_saved.c_str()); }

 private:
  char* m_setting;
  std::string m_saved;
};

}  // namespace

// Works through one frame with a named and an untitled canvas; the later steps depend on the state
// the earlier ones leave.
TEST(CanvWindows, WalksFindTheCanvasesAndTheActiveOne) {
  MdiFrame frame;
  EXPECT_EQ(CanvCount(), 0);
  EXPECT_EQ(CanvGetActive(), nullptr);
  CanvData* first = frame.AddCanvas("C:\\Pictures\\One.jpg");
  CanvData* second = frame.AddCanvas(LoadStr(IDS_UNTITLED));
  EXPECT_EQ(CanvCount(), 2);
  EXPECT_EQ(CanvGetActive(), second);
  EXPECT_EQ(CanvAnyIconic(), 0);
  // Paths compare without regard to case, as file names do on Windows.
  EXPECT_EQ(CanvIsPathOpen("c:\\pictures\\ONE.JPG"), 1);
  EXPECT_EQ(CanvIsPathOpen("C:\\Pictures\\Two.jpg"), 0);
  // Two untitled canvases never count as the same picture.
  EXPECT_EQ(CanvIsPathOpen(LoadStr(IDS_UNTITLED)), 0);
  CanvMarkSelDirtyAll();
  EXPECT_EQ(first->selMaskStale, 1);
  EXPECT_EQ(second->selMaskStale, 1);
  // A canvas being closed is no longer the active one.
  second->closing = 1;
  EXPECT_EQ(CanvGetActive(), nullptr);
  // Opening a path that is open already is declined without a message.
  EXPECT_EQ(NewCanvFromFile(nullptr, "C:\\PICTURES\\one.jpg"), 0);
}

// The cascade position is global and carries over between tests, so the expectations are relative
// to the values read just before the call.
TEST(CanvWindows, CreateWindowCascadesAndResetsThePath) {
  MdiFrame frame;
  NewCanvReqClear(&g_NewCanvReq);
  std::snprintf(g_NewCanvReq.path, sizeof(g_NewCanvReq.path), "C:\\a.jpg");
  const int x = g_CanvCascadeX, y = g_CanvCascadeY;
  // The request describes no layer, so the creation is refused; the next
  // window still goes one step further.
  EXPECT_EQ(CanvCreateWindow(), nullptr);
  EXPECT_EQ(g_CanvCascadeX, x + 12);
  EXPECT_EQ(g_CanvCascadeY, y + 12);
  // The path is reset even when the creation is refused, so the next request cannot inherit the
  // name of this one.
  EXPECT_STREQ(g_NewCanvReq.path, LoadStr(IDS_UNTITLED));
  EXPECT_EQ(g_CanvPlaceMarginX, 0);
}

TEST(NewCanvFrom, AFileNoReaderTakesIsRefusedWithAMessage) {
  MdiFrame frame;
  // The message box is modal, so NewCanvFromFile returns only after the box is answered. The
  // helper runs the call, collects the list's lines and presses OK.
  const std::vector<std::string> lines = dlgdrv::ListBoxLinesOfBox(
      kAppTitle, IDC_MSGBOX_LIST, IDOK, [] { EXPECT_EQ(NewCanvFromFile(nullptr, "C:\\pictures\\a.jpg"), 0); });
  EXPECT_EQ(lines, std::vector<std::string>{"ファイルを開けません。"});
  // A refused file must leave the shared request without layers, or a later window creation could
  // build from it.
  EXPECT_EQ(g_NewCanvReq.layerCount, 0);
  // Builders over the active canvas decline without one.
  EXPECT_EQ(NewCanvFromMerge(nullptr), 0);
  EXPECT_EQ(NewCanvFromDuplicate(), 0);
  EXPECT_EQ(NewCanvFromCrop(nullptr), 0);
  EXPECT_EQ(NewCanvFromClipboard(nullptr), 0);
}

// The block belongs to NewCanvFromScanner from the call on, whether it takes the image or refuses
// it, so the test never frees it.
TEST(NewCanvFrom, ScannerImagesTravelThroughTheWorkFileAndTheBlockIsFreed) {
  TestFolder folder;
  FolderSetting workFolder(g_AppState.workFolder, folder.Path());
  const std::string work = folder.File("twain.tmp");
  struct Case {
    const char* what;
    int width, height;
    SIZE_T cut;  // bytes taken off the block's end
    bool taken;
  };
  // A row of five 32-bit pixels is 20 bytes, so cutting 8 bytes leaves one row incomplete. The
  // header still promises three rows, and the block's real size has to be checked against it.
  const Case cases[] = {{"whole", 5, 3, 0, true}, {"rows missing", 5, 3, 8, false}, {"too wide", 30001, 3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint64_t made = 0;
    PackedDib dib = PackedDibCreate(c.width, c.height, 32, &made);
    const SIZE_T size = static_cast<SIZE_T>(made) - c.cut;
    PackedDibPutRgb(dib, made, 1, 2, 10, 20, 30);
    // Only size bytes are copied, which makes the shortened block end where its data does. It is a
    // separate copy, so the DIB can be freed before the call.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), dib, size);
    GlobalUnlock(block);
    PackedDibFree(&dib);
    EXPECT_EQ(NewCanvFromScanner(nullptr, block), c.taken ? 1 : 0);
    // GlobalFlags reports GMEM_INVALID_HANDLE for a handle that has been freed.
    EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE));
    if (!c.taken) continue;
    ASSERT_EQ(g_NewCanvReq.kind, kNewCanvScanner);
    EXPECT_EQ(g_NewCanvReq.width[0], c.width);
    EXPECT_EQ(g_NewCanvReq.height[0], c.height);
    // The window's creation reads the work file into the canvas and deletes it.
    auto* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
    CanvLayerGeom layers[kLayerMax];
    // The geometry comes from the request that the scanner call filled in, so the record must be
    // set up before CanvBuildLayers reads any pixels.
    CanvDataInit(canvas, nullptr, layers, NewCanvReqGeometry(g_NewCanvReq, layers));
    ASSERT_EQ(CanvBuildLayers(canvas), 1);
    int r = 0, g = 0, b = 0;
    g_Vms.VmsGetPixelRGB(canvas->planes[0][0].image, 1, 2, &r, &g, &b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    // A scanned picture has not been saved anywhere, so it starts out as modified.
    EXPECT_EQ(canvas->modified, 1);
    EXPECT_EQ(GetFileAttributesA(work.c_str()), INVALID_FILE_ATTRIBUTES);
    // The layers hang off the record, so they are released before it.
    CanvFreeLayers(canvas);
    PlatGlobalFree(canvas);
  }
  EXPECT_EQ(NewCanvFromScanner(nullptr, nullptr), 0);
}

TEST(CanvSideFile, TheSideTextIsReadIntoTheBufferAndTerminated) {
  TestFolder folder;
  FolderSetting programFolder(g_AppState.programFolder, folder.Path());
  const std::string side = folder.File("~~initcanv00007.fn");
  // Longer than the buffer: only what fits is taken, and it is terminated.
  const std::string text(300, 'p');
  {
    FILE* f = std::fopen(side.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  char buffer[32];
  // Filling the buffer with a non-zero byte means the terminator can only come from the function.
  std::memset(buffer, 'x', sizeof(buffer));
  // The picture's name differs from the side file's in case and extension, and the two must still
  // be matched.
  const std::string picture = folder.File("~~INITCANV00007.tmp");
  // The last argument chooses whether the side file is deleted after reading: 0 leaves it for the
  // second read, 1 removes it. Of the 300 characters, 31 fit beside the terminator.
  EXPECT_EQ(CanvReadTempSideFile(picture.c_str(), buffer, sizeof(buffer), 0), 1);
  EXPECT_EQ(std::string(buffer), text.substr(0, sizeof(buffer) - 1));
  EXPECT_NE(GetFileAttributesA(side.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(CanvReadTempSideFile(picture.c_str(), buffer, sizeof(buffer), 1), 1);
  EXPECT_EQ(GetFileAttributesA(side.c_str()), INVALID_FILE_ATTRIBUTES);
  // No side file, another name, another folder.
  EXPECT_EQ(CanvReadTempSideFile(picture.c_str(), buffer, sizeof(buffer), 1), 0);
  EXPECT_EQ(CanvReadTempSideFile(folder.File("initcanv00007.tmp").c_str(), buffer, sizeof(buffer), 1), 0);
  EXPECT_FALSE(CanvIsInitCanvPath("C:\\elsewhere\\~~initcanv00007.tmp"));
  EXPECT_TRUE(CanvIsInitCanvPath(picture.c_str()));
}

// The point is clamped first and the scroll position subtracted afterwards. With x -5 that gives 0
// - 10 = -10; y 10000 becomes the last row, 479, with no vertical scroll.
TEST(CanvCursor, ThePointIsClampedIntoTheCanvasForTheRulers) {
  LPARAM* marks = g_rulerMarks;
  WNDCLASSA ruler = {};
  ruler.lpfnWndProc = RulerProc;
  ruler.hInstance = GetModuleHandleA(nullptr);
  ruler.lpszClassName = "NewCanvTestRuler";
  RegisterClassA(&ruler);
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  auto* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  canvas->width = 640;
  canvas->height = 480;
  canvas->zoom = 100.0;
  canvas->hScrollPos = 10;
  canvas->rulerMode = 1;
  canvas->hRulerH = CreateWindowExA(0, "NewCanvTestRuler", "", WS_CHILD, 0, 0, 1, 1, parent, reinterpret_cast<HMENU>(0),
                                    nullptr, nullptr);
  canvas->hRulerV = CreateWindowExA(0, "NewCanvTestRuler", "", WS_CHILD, 0, 0, 1, 1, parent, reinterpret_cast<HMENU>(1),
                                    nullptr, nullptr);
  CanvShowCursorPos(canvas, -5, 10000);
  EXPECT_EQ(marks[0], -10);
  EXPECT_EQ(marks[1], 479);
  // With the rulers off no message is sent, so the old mark of 479 stays in place of 40.
  canvas->rulerMode = 0;
  CanvShowCursorPos(canvas, 30, 40);
  EXPECT_EQ(marks[1], 479);
  // Destroying the parent also destroys both rulers.
  DestroyWindow(parent);
  PlatGlobalFree(canvas);
}

// A successful insert returns the new layer's first plane index, 8 per layer, so layers 1, 2 and 3
// give 8, 16 and 24. Zero can therefore mean failure, since it belongs to the layer that is
// already there.
TEST(LayerInsert, ANewLayerGoesToTheGivenPointOrTheViewsCorner) {
  NewCanvReqClear(&g_NewCanvReq);
  g_NewCanvReq.layerCount = 1;
  g_NewCanvReq.width[0] = 50;
  g_NewCanvReq.height[0] = 40;
  g_NewCanvReq.bits[0] = 24;
  g_NewCanvReq.planes[0] = 1;
  auto* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  CanvLayerGeom layers[kLayerMax];
  CanvDataInit(canvas, nullptr, layers, NewCanvReqGeometry(g_NewCanvReq, layers));
  ASSERT_EQ(CanvBuildLayers(canvas), 1);
  // These images stay the caller's: colour is passed to several inserts and freed once at the end.
  c_Vms* colour = g_Vms.VmsCreate(6, 4, 24, 0, 1);
  c_Vms* alpha = g_Vms.VmsCreate(6, 4, 8, 200, 1);
  c_Vms* mask = g_Vms.VmsCreate(6, 4, 8, 55, 1);

  EXPECT_EQ(LayerInsertVms(canvas, colour, nullptr, nullptr, 7, 9), 8);
  EXPECT_EQ(canvas->planes[1][0].x, 7);
  EXPECT_EQ(canvas->planes[1][0].y, 9);
  canvas->hScrollPos = 12;
  canvas->vScrollPos = 3;
  // An x of -1 asks for the view's corner, and the y passed with it is ignored: the layer lands at
  // the scroll position 12, 3.
  EXPECT_EQ(LayerInsertVms(canvas, colour, alpha, mask, -1, 0), 16);
  EXPECT_EQ(canvas->planes[2][0].x, 12);
  EXPECT_EQ(canvas->planes[2][0].y, 3);
  EXPECT_EQ(canvas->planes[2][0].image->width, 6);
  // The caller's alpha was weighed by the mask.
  int v = 0;
  g_Vms.VmsGetPixel(alpha, 5, 3, &v);
  // The mask counts inverted: 255 - 55 = 200 is the weight applied to the alpha of 200. The result
  // is written into the caller's own alpha image.
  EXPECT_EQ(v, MulTable[200][200]);
  // Inserting does not change which plane is current.
  EXPECT_EQ(canvas->curPlane, 0);
  // The fitted form records undo levels on the new layer.
  const int fitted = LayerInsertVmsFit(canvas, colour, nullptr, 0, 0, 1);
  ASSERT_EQ(fitted, 24);
  EXPECT_TRUE(canvas->planes[3][0].image->store->SaveEnabled());
  // With the layer table full nothing is added and the caller keeps its images.
  while (CanvLayerCount(canvas) < kLayerMax) ASSERT_GE(LayerAdd(canvas, 0, 0, 1, 1), 0);
  EXPECT_EQ(LayerInsertVms(canvas, colour, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(LayerInsertVmsOffset(canvas, colour, mask, 2, 2), 0);
  EXPECT_EQ(colour->width, 6);
  g_Vms.VmsFree(&colour);
  g_Vms.VmsFree(&alpha);
  g_Vms.VmsFree(&mask);
  CanvFreeLayers(canvas);
  PlatGlobalFree(canvas);
}
