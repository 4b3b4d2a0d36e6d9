#include "frame/controls/command_gate.h"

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
// came.
struct Held {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
constexpr int kHeldMax = 64;
thread_local Held t_held[kHeldMax];
thread_local int t_heldCount = 0;

// Dialogs, message boxes, menus, scroll bars and the move and size loops
// pass every message they take through the message filter.
LRESULT CALLBACK LoopFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0) ++t_taken;
  return CallNextHookEx(t_hook, code, wParam, lParam);
}

// Once no command runs and no modal loop is up, what waited is posted
// again, in order; what comes of it inside a new loop waits again.
void Open() {
  if (CommandGateBusy() || t_heldCount == 0) return;
  const int count = t_heldCount;
  Held held[kHeldMax];
  for (int i = 0; i < count; ++i) held[i] = t_held[i];
  t_heldCount = 0;
  for (int i = 0; i < count; ++i)
    if (IsWindow(held[i].window)) PostMessageA(held[i].window, held[i].message, held[i].wParam, held[i].lParam);
}

}  // namespace

void CommandGateInstall() {
  if (!t_hook) t_hook = SetWindowsHookExA(WH_MSGFILTER, LoopFilter, nullptr, GetCurrentThreadId());
  ModalLoopOnEnd(Open);
}

void CommandGateRemove() {
  if (t_hook) UnhookWindowsHookEx(t_hook);
  t_hook = nullptr;
  ModalLoopOnEnd(nullptr);
  t_heldCount = 0;
}

void CommandGateIdle(int waiting) { t_idle = waiting != 0; }

int CommandGateBusy() { return t_running > 0 || ModalLoopDepth() > 0 ? 1 : 0; }

int CommandGateInLoop() {
  return ModalLoopDepth() > t_depthMark || (t_running > 0 && t_taken != t_mark) ? 1 : 0;
}

bool CommandGateHold(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (t_heldCount == kHeldMax) return false;
  t_held[t_heldCount++] = Held{window, message, wParam, lParam};
  return true;
}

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
