#include "tools/input/input_seam.h"

#ifdef _WIN32
#include <windows.h>

namespace {

int SysSwapped() { return GetSystemMetrics(SM_SWAPBUTTON) ? 1 : 0; }
short SysKeyState(int key) { return GetAsyncKeyState(key); }

void SysCursorPos(int* x, int* y) {
  POINT p = {0, 0};
  GetCursorPos(&p);
  *x = p.x;
  *y = p.y;
}

void SysPump() {
  // Peeking serves the messages that other windows send; the message is
  // neither removed nor translated, so a key held during a drag (Q for the
  // right button) types nothing into the window that gets it afterwards.
  MSG msg;
  PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE);
}

int SysRemoveMouseMessage() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_REMOVE) ? 1 : 0;
}

uint32_t SysTick() { return GetTickCount(); }
void SysSleep(uint32_t ms) { Sleep(ms); }

const InputSeam kSystem = {SysSwapped, SysKeyState, SysCursorPos, SysPump, SysRemoveMouseMessage, SysTick, SysSleep};

}  // namespace

#else
#include <chrono>
#include <thread>

namespace {

int IdleSwapped() { return 0; }
short IdleKeyState(int) { return 0; }
void IdleCursorPos(int* x, int* y) { *x = *y = 0; }
void IdlePump() {}
int IdleRemoveMouseMessage() { return 0; }

uint32_t ClockTick() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
void ClockSleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

const InputSeam kSystem = {IdleSwapped, IdleKeyState, IdleCursorPos, IdlePump, IdleRemoveMouseMessage, ClockTick,
                           ClockSleep};

}  // namespace
#endif

const InputSeam* InputSystemSeam() { return &kSystem; }
