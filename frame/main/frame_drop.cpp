#include "frame/main/frame_drop.h"

#include <shellapi.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/port/status_msg.h"
#include "frame/controls/command_gate.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/strings.h"
#include "frame/controls/test_hook.h"
#include "frame/main/drop_list.h"
#include "frame/main/drop_list_parse.h"
#include "frame/main/drop_name.h"
#include "frame/main/frame_command.h"
#include "frame/main/frame_wnd.h"
#include "res/ids.h"

namespace {

// Drop lists posted to the frame and not taken yet, in the order they
// came; a list waits here however many others do.
std::vector<HGLOBAL> g_queued;

// The names of a drop list's bytes, wide names in the code page; false for
// a list that is not well formed.
bool NamesOf(const uint8_t* bytes, size_t size, std::vector<std::string>* names) {
  std::vector<std::u16string> wide;
  if (!DropListParse(bytes, size, names, &wide)) return false;
  if (!wide.empty()) *names = DropNamesToCodePage(wide);
  return true;
}

// The names of a global block holding a drop list.
bool NamesOfBlock(HGLOBAL block, std::vector<std::string>* names) {
  names->clear();
  const SIZE_T size = GlobalSize(block);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (!bytes) return false;
  const bool read = NamesOf(bytes, size, names);
  GlobalUnlock(block);
  return read;
}

HWND CompanionWindow() { return FindWindowA("kel_exp_class_name", nullptr); }

class c_FrameDropTarget final : public IDropTarget {
 public:
  explicit c_FrameDropTarget(HWND frame) : m_frame(frame) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
      *out = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    FORMATETC format = FilesFormat();
    m_files = data && data->QueryGetData(&format) == S_OK;
    return Answer(effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return Answer(effect); }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    m_files = false;
    return S_OK;
  }
  // The names are queued, so that the drag source is released before the
  // pictures open (which may ask the user).
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) override {
    m_files = false;
    std::vector<std::string> names;
    const bool taken = Read(data, &names) && FrameQueueDrop(m_frame, names, POINT{point.x, point.y});
    if (effect) *effect = taken ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }

 private:
  static FORMATETC FilesFormat() { return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

  HRESULT Answer(DWORD* effect) const {
    if (effect) *effect = m_files && (*effect & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }

  static bool Read(IDataObject* data, std::vector<std::string>* names) {
    FORMATETC format = FilesFormat();
    STGMEDIUM medium = {};
    if (!data || data->GetData(&format, &medium) != S_OK) return false;
    const bool read = medium.tymed == TYMED_HGLOBAL && medium.hGlobal && NamesOfBlock(medium.hGlobal, names);
    ReleaseStgMedium(&medium);
    return read;
  }

  HWND m_frame;
  LONG m_references = 1;
  bool m_files = false;
};

}  // namespace

int FrameQueueDrop(HWND frame, const std::vector<std::string>& names, POINT point) {
  if (names.empty()) return 0;
  HGLOBAL block = DropListNew(point, FALSE);
  for (const std::string& name : names) block = DropListAdd(block, name.c_str());
  if (!block) return 0;
  g_queued.push_back(block);
  if (PostMessageA(frame, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) return 1;
  g_queued.pop_back();
  GlobalFree(block);
  return 0;
}

int FrameTakeQueuedDrop(HDROP drop) {
  for (size_t i = 0; i < g_queued.size(); ++i) {
    if (g_queued[i] != static_cast<HGLOBAL>(drop)) continue;
    g_queued.erase(g_queued.begin() + static_cast<std::ptrdiff_t>(i));
    return 1;
  }
  return 0;
}

int FrameQueuedDrops() { return static_cast<int>(g_queued.size()); }

void FrameRepostWaitingDrops(HWND) { CommandGateRelease(); }

void FrameOpenHandedNames(HWND frame, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (DropNameCheck(name) == kDropNamePlain) {
      TestHookLog("drop %s", name.c_str());
      FrameSendOpenPath(frame, name.c_str());
      continue;
    }
    TestHookLog("drop skipped %s", name.c_str());
    char text[512];
    std::snprintf(text, sizeof(text), LoadStr(IDS_NAME_SKIPPED), name.c_str());
    StatusMsg(kStatusToBar, kStatusPassing, reinterpret_cast<intptr_t>(text));
  }
}

std::vector<std::string> DropNamesToCodePage(const std::vector<std::u16string>& names) {
  std::vector<std::string> converted;
  for (const std::u16string& name : names) {
    const auto* wide = reinterpret_cast<const wchar_t*>(name.c_str());
    const int length = static_cast<int>(name.size());
    const int bytes = length ? WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, "?",
                                                   nullptr)
                             : 0;
    std::string text(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, &text[0], bytes, "?", nullptr);
    converted.push_back(text);
  }
  return converted;
}

IDropTarget* FrameDropTargetMake(HWND frame) { return new c_FrameDropTarget(frame); }

int FrameDropTargetRegister(HWND frame) {
  IDropTarget* target = FrameDropTargetMake(frame);
  const HRESULT registered = RegisterDragDrop(frame, target);
  target->Release();
  return SUCCEEDED(registered) ? 1 : 0;
}

void FrameDropTargetRevoke(HWND frame) { RevokeDragDrop(frame); }

int FrameOnDropFiles(HDROP drop, LPARAM) {
  // A list that comes while a command runs or inside any modal loop waits
  // for their end, with the commands that wait.
  if (CommandGateBusy()) {
    for (HGLOBAL queued : g_queued) {
      if (queued != static_cast<HGLOBAL>(drop)) continue;
      CommandGateHold(g_hFrameWnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
      TestHookLog("drop waits");
      return 0;
    }
  }
  // Only the frame's own queued lists: a handle from anywhere else is
  // neither read nor released.
  if (!FrameTakeQueuedDrop(drop)) {
    TestHookLog("drop refused");
    return 0;
  }
  std::vector<std::string> names;
  NamesOfBlock(drop, &names);
  DragFinish(drop);
  HWND companion = CompanionWindow();
  FrameOpenHandedNames(g_hFrameWnd, names);
  // The file list is told to read its folder again by a post: the window is
  // found by its class name alone, and one that does not answer must not
  // hold the frame.
  if (companion) PostMessageA(companion, WM_USER + 10, 0, 0);
  return 1;
}

int FrameOnCopyData(HWND window, const COPYDATASTRUCT* data) {
  if (!data || data->dwData != kDropCopyDataTag || !data->lpData) return 0;
  const auto* bytes = static_cast<const uint8_t*>(data->lpData);
  std::vector<std::string> names;
  if (!NamesOf(bytes, data->cbData, &names) || names.empty()) return 0;
  POINT point = {0, 0};
  std::memcpy(&point, bytes + 4, sizeof(point));  // the header holds it
  return FrameQueueDrop(window, names, point);
}
