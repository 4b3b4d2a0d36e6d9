#include "frame/controls/command_gate.h"

namespace {

// The gate lives on the thread that serves the frame; a test thread has
// its own.
thread_local HHOOK t_hook = nullptr;
thread_local int t_running = 0;      // commands running, outermost first
thread_local unsigned t_taken = 0;   // messages that modal loops have taken
thread_local unsigned t_mark = 0;    // t_taken when the innermost command began
thread_local bool t_idle = false;    // the main loop waits for a message
thread_local bool t_handOver = false;

// Dialogs, message boxes, menus, scroll bars and the move and size loops
// pass every message they take through the message filter.
LRESULT CALLBACK LoopFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0) ++t_taken;
  return CallNextHookEx(t_hook, code, wParam, lParam);
}

}  // namespace

void CommandGateInstall() {
  if (!t_hook) t_hook = SetWindowsHookExA(WH_MSGFILTER, LoopFilter, nullptr, GetCurrentThreadId());
}

void CommandGateRemove() {
  if (t_hook) UnhookWindowsHookEx(t_hook);
  t_hook = nullptr;
}

void CommandGateIdle(int waiting) { t_idle = waiting != 0; }

int CommandGateBusy() { return t_running > 0 ? 1 : 0; }

CommandGateRun::CommandGateRun(bool handedOver) : m_runs(false), m_outerMark(t_mark) {
  handedOver = handedOver || t_handOver;
  t_handOver = false;  // only the command handed over, not one inside its loops
  // Another thread's send is served wherever this thread waits: only the
  // main loop's wait is a place for it (and for the steps of what it runs).
  if (InSendMessage() && !t_idle) return;
  if (t_running > 0 && !handedOver && t_taken != t_mark) return;
  m_runs = true;
  t_mark = t_taken;
  ++t_running;
}

CommandGateRun::~CommandGateRun() {
  if (!m_runs) return;
  --t_running;
  t_mark = m_outerMark;
}

CommandGateHandOver::CommandGateHandOver() : m_outer(t_handOver) { t_handOver = true; }

CommandGateHandOver::~CommandGateHandOver() { t_handOver = m_outer; }

LRESULT CommandGateSend(HWND frame, WPARAM wParam, LPARAM lParam) {
  const CommandGateHandOver step;
  // A send to a window of this thread calls its procedure at once.
  return SendMessageA(frame, WM_COMMAND, wParam, lParam);
}
