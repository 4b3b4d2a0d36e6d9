// Stands for a program with a fault that Wine swallows, for the exception
// watch's test: started with "callback" its window procedure, which the
// system calls back from inside DestroyWindow for WM_DESTROY, writes
// through a bad pointer; with "library" the procedure hands a bad pointer
// to a system library function that has no handler of its own; with
// "probe" it asks the system whether a pointer is good, which the system
// finds out through a fault that it handles itself. Either way it then goes
// on and ends with 0 (Wine 8 swallows a fault inside a call back, though
// not one inside a message that the program sends itself).
#include <windows.h>

#include <cstring>

namespace {

void* volatile g_bad = reinterpret_cast<void*>(16);

bool g_library = false;

using Fill = void* (*)(void*, int, size_t);

LRESULT CALLBACK FaultingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    if (!g_library) *static_cast<volatile int*>(g_bad) = 1;
    // memset of the C library, taken from its DLL so that the compiler
    // cannot write it inline.
    if (g_library)
      if (auto fill = reinterpret_cast<Fill>(
              reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("msvcrt.dll"), "memset"))))
        fill(g_bad, 0, 64);
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR line, int) {
  if (std::strstr(line, "probe")) {
    const BOOL bad = IsBadWritePtr(g_bad, 4);
    return bad && lstrlenA(static_cast<LPCSTR>(g_bad)) == 0 ? 0 : 2;
  }
  WNDCLASSA wc = {};
  wc.lpfnWndProc = FaultingProc;
  wc.hInstance = instance;
  wc.lpszClassName = "FaultStub";
  if (!RegisterClassA(&wc)) return 3;
  HWND window = CreateWindowA("FaultStub", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
  if (!window) return 4;
  g_library = std::strstr(line, "library") != nullptr;
  DestroyWindow(window);
  return 0;
}
