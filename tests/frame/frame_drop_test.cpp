// Files that other programs hand to the frame: a drag onto the frame's drop
// target and a second start's list are queued, the frame opens the plain
// file paths and skips every other name on its own with a status message,
// and a drop list that the frame did not queue is neither read nor released.
#include <gtest/gtest.h>

#include <windows.h>

#include <ole2.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/port/status_msg.h"
#include "frame/bars/status_bar.h"
#include "frame/controls/frame_windows.h"
#include "frame/main/drop_list.h"
#include "frame/main/frame_command.h"
#include "frame/controls/command_gate.h"
#include "frame/main/frame_drop.h"
#include "frame/main/frame_wnd.h"
#include "res/ids.h"
#include "tests/frame/drop_bytes.h"
#include "tests/rig/test_window.h"

namespace {

std::vector<std::string> g_opened;

// A frame that serves the drop path as the main frame does and records the
// paths it is asked to open.
LRESULT CALLBACK DropFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DROPFILES) return FrameOnDropFiles(reinterpret_cast<HDROP>(wParam), lParam);
  if (message == WM_COPYDATA) return FrameOnCopyData(window, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
  if (message == WM_COMMAND && LOWORD(wParam) == CMD_FILE_OPEN_PATH) {
    if (FrameTakeOpenPath(lParam)) g_opened.push_back(reinterpret_cast<const char*>(lParam));
    return 0;
  }
  if (message == WM_USER && g_hStatusBar) return SendMessageA(g_hStatusBar, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  for (int round = 0; round < 10; ++round) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(2);
  }
}

// A data object that offers files (or nothing) as the shell does: a drop
// list in global memory that the receiver releases.
class FilesData final : public IDataObject {
 public:
  explicit FilesData(std::vector<uint8_t> list, bool offersFiles = true)
      : m_list(std::move(list)), m_files(offersFiles) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, m_list.size());
    std::memcpy(GlobalLock(block), m_list.data(), m_list.size());
    GlobalUnlock(block);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return m_files && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::vector<uint8_t> m_list;
  bool m_files;
};

class FrameDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    g_opened.clear();
    g_hFrameWnd = TestWindow("FrameDropTestFrame", DropFrameProc);
    m_bar = TestWindow(StatusBarClass, StatusBarProc);
    ASSERT_NE(g_hStatusBar, nullptr);
  }
  void TearDown() override {
    DestroyWindow(m_bar);
    DestroyWindow(g_hFrameWnd);
    g_hFrameWnd = nullptr;
  }
  HWND m_bar = nullptr;
};

const std::string kSkipped = "ファイル名として開けないため飛ばしました：";

TEST_F(FrameDrop, DraggedFilesOpenAndNamesThatAreNoPlainPathsAreSkippedOneByOne) {
  IDropTarget* target = FrameDropTargetMake(g_hFrameWnd);
  ASSERT_NE(target, nullptr);
  FilesData files(droptest::WideDropBytes({u"C:\\pictures\\\u5199\u771f.jpg", u"\\\\.\\COM1",
                            u"C:\\x\\\u00e9t\u00e9.jpg",  // the code page lacks the accented letter
                            u"E:\\b.png"}));
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(&files, 0, POINTL{5, 5}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->Drop(&files, 0, POINTL{5, 5}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_TRUE(g_opened.empty()) << "the pictures open after the drop has ended";
  Pump();
  EXPECT_EQ(g_opened, (std::vector<std::string>{"C:\\pictures\\写真.jpg", "E:\\b.png"}));
  // Each skipped name said so; the last one is still shown.
  EXPECT_EQ(StatusBarText(), kSkipped + "C:\\x\\?t?.jpg");

  // Something that holds no files is not taken.
  FilesData nothing({}, false);
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(target->DragEnter(&nothing, 0, POINTL{5, 5}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(target->Drop(&nothing, 0, POINTL{5, 5}, &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  target->Release();

  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  EXPECT_EQ(FrameDropTargetRegister(g_hFrameWnd), 1);
  FrameDropTargetRevoke(g_hFrameWnd);
  OleUninitialize();
}

TEST_F(FrameDrop, ASecondStartsListIsQueuedAndJudgedNameByName) {
  const std::string tooLong = "C:\\" + std::string(300, 'a') + ".jpg";
  HGLOBAL block = DropListNew(POINT{0, 0}, FALSE);
  for (const char* name : {"C:\\a.jpg", tooLong.c_str(), "C:\\x\\nul", "relative.jpg", "D:\\b.jpg"})
    block = DropListAdd(block, name);
  ASSERT_NE(block, nullptr);
  COPYDATASTRUCT data = {kDropCopyDataTag, static_cast<DWORD>(DropListBytes(block)), GlobalLock(block)};
  EXPECT_EQ(SendMessageA(g_hFrameWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 1);
  GlobalUnlock(block);
  GlobalFree(block);
  Pump();
  EXPECT_EQ(g_opened, (std::vector<std::string>{"C:\\a.jpg", "D:\\b.jpg"}));
  EXPECT_EQ(StatusBarText(), kSkipped + "relative.jpg");
  // Another tag, or bytes that are no list, are not taken.
  data = {kDropCopyDataTag + 1, 0, nullptr};
  EXPECT_EQ(SendMessageA(g_hFrameWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
  const char junk[8] = "junk";
  data = {kDropCopyDataTag, sizeof(junk), const_cast<char*>(junk)};
  EXPECT_EQ(SendMessageA(g_hFrameWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
}

// A window of the file list's class that does not answer: its thread makes
// it and then waits for the test to let it go (at most a few seconds) before
// it reads its messages.
struct HungCompanion {
  HANDLE made = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  bool waitedOut = false;
  bool refreshed = false;
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 10)
      reinterpret_cast<HungCompanion*>(GetWindowLongPtrA(window, GWLP_USERDATA))->refreshed = true;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  static DWORD WINAPI Run(void* param) {
    auto* self = static_cast<HungCompanion*>(param);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "kel_exp_class_name";
    RegisterClassA(&wc);
    HWND window = CreateWindowA("kel_exp_class_name", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                wc.hInstance, nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    SetEvent(self->made);
    self->waitedOut = WaitForSingleObject(self->release, 5000) != WAIT_OBJECT_0;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    DestroyWindow(window);
    UnregisterClassA("kel_exp_class_name", wc.hInstance);
    return 0;
  }
};

TEST_F(FrameDrop, AFileListThatDoesNotAnswerDoesNotHoldTheFrame) {
  HungCompanion companion;
  HANDLE thread = CreateThread(nullptr, 0, HungCompanion::Run, &companion, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(companion.made, 5000), WAIT_OBJECT_0);
  ASSERT_EQ(FrameQueueDrop(g_hFrameWnd, {"C:\\a.jpg"}, POINT{0, 0}), 1);
  Pump();
  SetEvent(companion.release);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(companion.made);
  CloseHandle(companion.release);
  EXPECT_EQ(g_opened, (std::vector<std::string>{"C:\\a.jpg"}));
  EXPECT_FALSE(companion.waitedOut) << "the frame waited for the file list";
  EXPECT_TRUE(companion.refreshed) << "the file list is still told to read its folder again";
}

TEST_F(FrameDrop, ADropListTheFrameDidNotQueueIsNeitherReadNorReleased) {
  HGLOBAL block = DropListAdd(DropListNew(POINT{0, 0}, FALSE), "C:\\a.jpg");
  ASSERT_NE(block, nullptr);
  for (bool posted : {false, true}) {
    if (posted) PostMessageA(g_hFrameWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
    else EXPECT_EQ(SendMessageA(g_hFrameWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0), 0);
    Pump();
    EXPECT_TRUE(g_opened.empty()) << posted;
    EXPECT_EQ(GlobalSize(block), DropListBytes(block)) << posted;
    EXPECT_NE(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE)) << posted;
  }
  GlobalFree(block);
  // Nor is a queued list taken twice.
  ASSERT_EQ(FrameQueueDrop(g_hFrameWnd, {"C:\\once.jpg"}, POINT{0, 0}), 1);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, g_hFrameWnd, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
  EXPECT_EQ(FrameTakeQueuedDrop(reinterpret_cast<HDROP>(msg.wParam)), 1);
  EXPECT_EQ(FrameTakeQueuedDrop(reinterpret_cast<HDROP>(msg.wParam)), 0);
  GlobalFree(reinterpret_cast<HGLOBAL>(msg.wParam));
}

// A list that reaches the frame while a command runs (inside its dialog's
// loop) is not opened there: it waits, also through the timer's calls while
// the command still runs, and opens once the command has ended.
TEST_F(FrameDrop, AListThatComesWhileACommandRunsWaitsForItsEnd) {
  ASSERT_EQ(FrameQueueDrop(g_hFrameWnd, {"C:\\later.jpg"}, POINT{0, 0}), 1);
  {
    const CommandGateRun running(false);
    ASSERT_TRUE(running.Runs());
    Pump();
    EXPECT_TRUE(g_opened.empty());
    FrameRepostWaitingDrops(g_hFrameWnd);
    Pump();
    EXPECT_TRUE(g_opened.empty());
  }
  FrameRepostWaitingDrops(g_hFrameWnd);
  Pump();
  EXPECT_EQ(g_opened, std::vector<std::string>{"C:\\later.jpg"});
}

// However many lists come while a command runs (second starts, drags from
// the shell), each is taken and waits: none is refused for want of room,
// and all open after the command, in the order they came.
TEST_F(FrameDrop, EveryListThatComesWhileACommandRunsOpensAfterItInOrder) {
  constexpr int kLists = 100;  // more than any fixed room the frame or the gate once had
  std::vector<std::string> want;
  {
    const CommandGateRun running(false);
    ASSERT_TRUE(running.Runs());
    for (int i = 0; i < kLists; ++i) {
      want.push_back("C:\\many" + std::to_string(i) + ".jpg");
      ASSERT_EQ(FrameQueueDrop(g_hFrameWnd, {want.back()}, POINT{0, 0}), 1) << "list " << i << " refused";
      if (i % 10 == 0) Pump();  // some reach the frame and wait in the gate, others wait in the queue
    }
    Pump();
    EXPECT_TRUE(g_opened.empty());
    EXPECT_EQ(FrameQueuedDrops(), kLists);
  }
  Pump();
  EXPECT_EQ(g_opened, want);
  EXPECT_EQ(FrameQueuedDrops(), 0);
}

}  // namespace
