/*
 * Lets a later start find out that it is one and pass its arguments on: the claim comes first,
 * then a polled search for the frame window, then one blocking message that carries the list.
 */
#include "frame/main/single_instance.h"

#include "core/base/str_util.h"
#include "frame/main/app_engine.h"
#include "frame/main/drop_list.h"
#include "frame/main/frame_wnd.h"

namespace {

const char kMutexName[] = "Local\\Lumivo.Frame.Instance";
constexpr DWORD kHandOverTimeoutMs = 10000;

}  // namespace

int SingleInstanceClaim() {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, kMutexName);
  if (!mutex) return 1;  // no mutex to be had: go on as the only instance
  // CreateMutexA also succeeds when the name already exists; the last error alone tells the two
  // cases apart, so no other call may come before this test.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return 0;
  }
  return 1;  // held until the process ends
}

HWND SingleInstanceFindFrame(int timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (HWND frame = FindWindowA(kFrameClass, nullptr)) return frame;
    // The unsigned subtraction stays right when the tick count wraps.
    if (GetTickCount() - start >= static_cast<DWORD>(timeoutMs)) return nullptr;
    Sleep(50);
  }
}

int SingleInstanceHandOver(HWND frame, int count, char** files) {
  POINT point = {0, 0};
  GetCursorPos(&point);
  HGLOBAL block = DropListNew(point, FALSE);
  for (int i = 0; i < count && block; ++i) {
    char full[kPathMax];
    DWORD n = GetFullPathNameA(files[i], sizeof(full), full, nullptr);
    block = DropListAdd(block, n > 0 && n < sizeof(full) ? full : files[i]);
  }
  if (!block) return 0;
  COPYDATASTRUCT data;
  data.dwData = kDropCopyDataTag;
  data.cbData = static_cast<DWORD>(DropListBytes(block));
  data.lpData = GlobalLock(block);
  DWORD_PTR taken = 0;
  // WM_COPYDATA has to be sent, not posted: the receiver may read the block only during the call,
  // and it is freed right after.
  LRESULT sent = data.lpData ? SendMessageTimeoutA(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                                   SMTO_ABORTIFHUNG, kHandOverTimeoutMs, &taken)
                             : 0;
  GlobalUnlock(block);
  GlobalFree(block);
  return sent && taken ? 1 : 0;
}
