#include "core/plat/modal_loop.h"

#include <cstddef>
#include <vector>

namespace {

thread_local int t_depth = 0;
thread_local void (*t_onEnd)() = nullptr;

// The windows whose system loop (menu, or move and size) is up, innermost
// last, with the message that began it.
struct WindowLoop {
  HWND window;
  UINT enter;
};
thread_local std::vector<WindowLoop>* t_windowLoops = nullptr;
thread_local HHOOK t_windowHook = nullptr;

int WindowLoops() { return t_windowLoops ? static_cast<int>(t_windowLoops->size()) : 0; }

void EndedOne() {
  if (t_depth + WindowLoops() == 0 && t_onEnd) t_onEnd();
}

// The last loop that the window began with the message ends.
void WindowLoopEnd(HWND window, UINT enter) {
  if (!t_windowLoops) return;
  for (size_t i = t_windowLoops->size(); i-- > 0;) {
    const WindowLoop& loop = (*t_windowLoops)[i];
    if (loop.window != window || loop.enter != enter) continue;
    t_windowLoops->erase(t_windowLoops->begin() + static_cast<std::ptrdiff_t>(i));
    EndedOne();
    return;
  }
}

// The begin and end of a system loop are sent to its window, so a hook on
// the sent messages of the thread sees them whoever started the loop (a
// click, a key, a posted system command).
LRESULT CALLBACK WindowLoopHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    switch (sent->message) {
      case WM_ENTERMENULOOP:
      case WM_ENTERSIZEMOVE:
        if (!t_windowLoops) t_windowLoops = new std::vector<WindowLoop>();
        t_windowLoops->push_back(WindowLoop{sent->hwnd, sent->message});
        break;
      case WM_EXITMENULOOP:
        WindowLoopEnd(sent->hwnd, WM_ENTERMENULOOP);
        break;
      case WM_EXITSIZEMOVE:
        WindowLoopEnd(sent->hwnd, WM_ENTERSIZEMOVE);
        break;
      default:
        break;
    }
  }
  return CallNextHookEx(t_windowHook, code, wParam, lParam);
}

bool IsScrollBarControl(HWND window) {
  char name[16] = "";
  return GetClassNameA(window, name, sizeof(name)) > 0 && lstrcmpiA(name, "ScrollBar") == 0;
}

// A press that starts a scroll bar's tracking loop.
bool StartsScrollTracking(const MSG& msg) {
  switch (msg.message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      return msg.wParam == HTHSCROLL || msg.wParam == HTVSCROLL;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return IsScrollBarControl(msg.hwnd);
    default:
      return false;
  }
}

}  // namespace

int ModalLoopDepth() { return t_depth + WindowLoops(); }

void ModalLoopOnEnd(void (*handler)()) { t_onEnd = handler; }

void ModalLoopWatchWindows(int on) {
  if (on && !t_windowHook)
    t_windowHook = SetWindowsHookExA(WH_CALLWNDPROC, WindowLoopHook, nullptr, GetCurrentThreadId());
  if (!on && t_windowHook) {
    UnhookWindowsHookEx(t_windowHook);
    t_windowHook = nullptr;
    delete t_windowLoops;
    t_windowLoops = nullptr;
  }
}

void ModalLoopMainIdle() {
  if (!WindowLoops()) return;
  t_windowLoops->clear();
  EndedOne();
}

LRESULT ModalLoopDispatch(const MSG* msg) {
  if (!StartsScrollTracking(*msg)) return DispatchMessageA(msg);
  const ModalLoop loop;
  return DispatchMessageA(msg);
}

ModalLoop::ModalLoop() { ++t_depth; }

ModalLoop::~ModalLoop() {
  --t_depth;
  EndedOne();
}

INT_PTR ModalDialogBox(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
  const ModalLoop loop;
  return DialogBoxParamA(instance, name, owner, proc, param);
}

int ModalMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  const ModalLoop loop;
  return MessageBoxA(owner, text, caption, type);
}

BOOL ModalOpenFileName(OPENFILENAMEA* ofn) {
  const ModalLoop loop;
  return GetOpenFileNameA(ofn);
}

BOOL ModalSaveFileName(OPENFILENAMEA* ofn) {
  const ModalLoop loop;
  return GetSaveFileNameA(ofn);
}

BOOL ModalPrintDlg(PRINTDLGA* record) {
  const ModalLoop loop;
  return PrintDlgA(record);
}

int ModalPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* keep) {
  const ModalLoop loop;
  return static_cast<int>(TrackPopupMenu(menu, flags, x, y, 0, owner, keep));
}
