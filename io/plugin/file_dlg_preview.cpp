/*
 * Decodes previews on one background thread and hands each finished picture to the window that
 * asked. A request leaves its path and a new number in a record guarded by one lock, then sets an
 * event. The thread copies the request, decodes it, stores the result and posts the number, with
 * which the window collects the picture. A result whose number is no longer the newest is freed
 * unseen.
 */
#include "io/plugin/file_dlg_preview.h"

#include <cstring>

#include "core/base/dbcs.h"
#include "core/plat/plat.h"
#include "frame/controls/frame_windows.h"
#include "io/plugin/plugin.h"

namespace {

PackedDib ReaderDecode(const char* path, uint64_t* bytes) { return PlugDecodePreview(path, g_hFrameWnd, bytes); }

struct Worker {
  PlatLock lock;
  HANDLE wake = nullptr;    // set when a request is pending
  HANDLE thread = nullptr;
  FileDlgDecodeFn decode = ReaderDecode;
  unsigned current = 0;     // the newest request's number
  bool pending = false;
  HWND window = nullptr;
  char path[MAX_PATH + 1] = "";
  // The finished preview of request `done`.
  unsigned done = 0;
  PackedDib result = nullptr;
  uint64_t resultBytes = 0;
};
// Made once and never destroyed: the thread may still be decoding while
// the program ends.
Worker& TheWorker() {
  static Worker* worker = new Worker;
  return *worker;
}

DWORD WINAPI PreviewThread(void*) {
  Worker& w = TheWorker();
  for (;;) {
    WaitForSingleObject(w.wake, INFINITE);
    char path[MAX_PATH + 1];
    unsigned number;
    HWND window;
    FileDlgDecodeFn decode;
    {
      PlatLockHold hold(w.lock);
      // A cancel can come after the event was set, so a wake-up may find nothing to do.
      if (!w.pending) continue;
      w.pending = false;
      std::memcpy(path, w.path, sizeof(path));
      number = w.current;
      window = w.window;
      decode = w.decode;
    }
    uint64_t bytes = 0;
    // Runs without the lock, so a new request or a cancel need not wait for a long decode.
    PackedDib preview = decode(path, &bytes);
    bool posted = false;
    {
      PlatLockHold hold(w.lock);
      if (number == w.current && preview) {
        PackedDibFree(&w.result);
        w.result = preview;
        w.resultBytes = bytes;
        w.done = number;
        // The result is stored before the post, so the message cannot arrive ahead of it. If the
        // post fails, the record drops its pointer and the block is freed once, below.
        posted = PostMessageA(window, kFileDlgPreviewReady, number, 0) != 0;
        if (!posted) {
          w.result = nullptr;
          w.done = 0;
        }
      }
    }
    if (!posted) PackedDibFree(&preview);
  }
}

}  // namespace

void FileDlgPreviewSetDecoder(FileDlgDecodeFn decode) {
  Worker& w = TheWorker();
  PlatLockHold hold(w.lock);
  w.decode = decode ? decode : ReaderDecode;
}

unsigned FileDlgPreviewRequest(HWND window, const char* path) {
  Worker& w = TheWorker();
  unsigned number;
  {
    PlatLockHold hold(w.lock);
    // The event resets itself and several sets may merge into one wake-up, which is enough because
    // only the newest request is kept.
    if (!w.wake) w.wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!w.thread && w.wake) w.thread = CreateThread(nullptr, 0, PreviewThread, nullptr, 0, nullptr);
    number = ++w.current;
    if (number == 0) number = ++w.current;  // 0 names no request
    PackedDibFree(&w.result);
    w.done = 0;
    w.window = window;
    DbcsCopy(w.path, sizeof(w.path), path);
    w.pending = true;
  }
  if (w.wake) SetEvent(w.wake);
  return number;
}

void FileDlgPreviewCancel() {
  Worker& w = TheWorker();
  PlatLockHold hold(w.lock);
  // A decode already running is not stopped; its number no longer matches, so its result is
  // dropped.
  ++w.current;
  w.pending = false;
  PackedDibFree(&w.result);
  w.done = 0;
}

bool FileDlgPreviewTake(unsigned number, PackedDib* preview, uint64_t* bytes) {
  Worker& w = TheWorker();
  PlatLockHold hold(w.lock);
  if (number == 0 || number != w.done || number != w.current || !w.result) return false;
  *preview = w.result;
  *bytes = w.resultBytes;
  w.result = nullptr;
  w.done = 0;
  return true;
}
