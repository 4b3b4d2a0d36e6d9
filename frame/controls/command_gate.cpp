#include "frame/controls/command_gate.h"

#include <cstddef>
#include <vector>

#include "core/plat/modal_loop.h"

namespace {

// The gate lives on the thread that serves the frame; a test thread has
// its own.
thread_local HHOOK t_hook = nullptr;
thread_local int t_running = 0;      // commands running, outermost first
thread_local unsigned t_taken = 0;   // messages that modal loops have taken
thread_local unsigned t_mark = 0;    // t_taken when the innermost command began
thread_local int t_depthMark = 0;    // the modal loops up when it began
thread_local bool t_idle = false;    // the main loop waits for a message
thread_local bool t_handOver = false;

// What came inside a loop and waits for the gate to open, in the order it
// came. The list has no bound: what the user asked for is never dropped.
struct Held {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool once;  // kept once: the same message again merges into this one
};
thread_local std::vector<Held>* t_held = nullptr;

std::vector<Held>& HeldList() {
  if (!t_held) t_held = new std::vector<Held>();
  return *t_held;
}

// Dialogs, message boxes, menus, scroll bars and the move and size loops
// pass every message they take through the message filter.
LRESULT CALLBACK LoopFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0) ++t_taken;
  return CallNextHookEx(t_hook, code, wParam, lParam);
}

// Once no command runs and no modal loop is up, what waited is posted
// again, in order; what comes of it inside a new loop waits again. What
// the thread's queue cannot take now (it is full) stays first in the list
// for the next opening (the frame's timer tries again).
void Open() {
  if (CommandGateBusy() || !t_held || t_held->empty()) return;
  std::vector<Held> held;
  held.swap(*t_held);
  size_t i = 0;
  for (; i < held.size(); ++i) {
    const Held& h = held[i];
    if (IsWindow(h.window) && !PostMessageA(h.window, h.message, h.wParam, h.lParam)) break;
  }
  if (i < held.size()) t_held->insert(t_held->begin(), held.begin() + static_cast<std::ptrdiff_t>(i), held.end());
}

}  // namespace

void CommandGateInstall() {
  if (!t_hook) t_hook = SetWindowsHookExA(WH_MSGFILTER, LoopFilter, nullptr, GetCurrentThreadId());
  ModalLoopWatchWindows(1);
  ModalLoopOnEnd(Open);
}

void CommandGateRemove() {
  if (t_hook) UnhookWindowsHookEx(t_hook);
  t_hook = nullptr;
  ModalLoopWatchWindows(0);
  ModalLoopOnEnd(nullptr);
  delete t_held;
  t_held = nullptr;
}

void CommandGateIdle(int waiting) {
  t_idle = waiting != 0;
  if (t_idle) ModalLoopMainIdle();
}

int CommandGateBusy() { return t_running > 0 || ModalLoopDepth() > 0 ? 1 : 0; }

int CommandGateInLoop() {
  return ModalLoopDepth() > t_depthMark || (t_running > 0 && t_taken != t_mark) ? 1 : 0;
}

void CommandGateHold(HWND window, UINT message, WPARAM wParam, LPARAM lParam, CommandGateKeep keep) {
  std::vector<Held>& held = HeldList();
  const bool once = keep == kGateKeepOnce;
  if (once)
    for (const Held& h : held)
      if (h.once && h.window == window && h.message == message && h.wParam == wParam && h.lParam == lParam) return;
  held.push_back(Held{window, message, wParam, lParam, once});
}

int CommandGateWaiting() { return t_held ? static_cast<int>(t_held->size()) : 0; }

void CommandGateRelease() { Open(); }

CommandGateRun::CommandGateRun(bool handedOver)
    : m_runs(false), m_waits(false), m_outerMark(t_mark), m_outerDepthMark(t_depthMark) {
  handedOver = handedOver || t_handOver;
  t_handOver = false;  // only the command handed over, not one inside its loops
  // Another thread's send is served wherever this thread waits: only the
  // main loop's wait is a place for it (and for the steps of what it runs).
  if (InSendMessage() && !t_idle) return;
  if (!handedOver && CommandGateInLoop()) {
    m_waits = true;
    return;
  }
  m_runs = true;
  t_mark = t_taken;
  t_depthMark = ModalLoopDepth();
  ++t_running;
}

CommandGateRun::~CommandGateRun() {
  if (!m_runs) return;
  --t_running;
  t_mark = m_outerMark;
  t_depthMark = m_outerDepthMark;
  if (t_running == 0) Open();
}

CommandGateHandOver::CommandGateHandOver() : m_outer(t_handOver) { t_handOver = true; }

CommandGateHandOver::~CommandGateHandOver() { t_handOver = m_outer; }

LRESULT CommandGateSend(HWND frame, WPARAM wParam, LPARAM lParam) {
  const CommandGateHandOver step;
  // A send to a window of this thread calls its procedure at once.
  return SendMessageA(frame, WM_COMMAND, wParam, lParam);
}
