// One command at a time. Every command reaches the frame as WM_COMMAND; a
// command that shows a dialog or a message box, or waits for a preview
// worker, serves messages while it runs. Without the gate a posted command,
// a click on a floating panel or a command sent by another program would
// run inside the running command's loop: it could close or replace the
// canvas that the running command works on, or cancel a dialog again whose
// loop cannot return before the inner one has, which tears down the
// dialog's state twice.
//
// While a command runs, another one runs only as a step of it: sent by the
// running command itself before any modal loop (a dialog's, a message
// box's, a menu's, a scroll bar's) has taken a message, or handed over on
// purpose through CommandGateSend (a command that its dialog chose). Any
// other command is refused. A command sent by another thread or program is
// taken only while the program waits in its main loop, never inside a
// drag, a worker wait or a dialog.
#pragma once

#include <windows.h>

// Watches the modal loops of the calling thread (the user-interface
// thread); once at the frame's creation, removed at its end.
void CommandGateInstall();
void CommandGateRemove();
// The main message loop says when it waits for the next message (1) and
// when it has one (0).
void CommandGateIdle(int waiting);

// 1 while a command runs (also while its dialog or worker wait serves
// messages).
int CommandGateBusy();

// One command that reaches the frame: whether it runs, and while it runs
// the commands arriving meanwhile are gated against it.
class CommandGateRun {
 public:
  // handedOver: the program's own code hands this command over (as a
  // value that only its own sends carry).
  explicit CommandGateRun(bool handedOver);
  ~CommandGateRun();
  CommandGateRun(const CommandGateRun&) = delete;
  CommandGateRun& operator=(const CommandGateRun&) = delete;
  bool Runs() const { return m_runs; }

 private:
  bool m_runs;
  unsigned m_outerMark;
};

// While it lives, the next command that reaches the frame is a step of
// the running command, also after the running command's dialog has taken
// messages; a command inside that step's own loops is not.
class CommandGateHandOver {
 public:
  CommandGateHandOver();
  ~CommandGateHandOver();
  CommandGateHandOver(const CommandGateHandOver&) = delete;
  CommandGateHandOver& operator=(const CommandGateHandOver&) = delete;

 private:
  bool m_outer;
};

// Sends the window (the frame, on this thread) the command as a step of
// the running command.
LRESULT CommandGateSend(HWND frame, WPARAM wParam, LPARAM lParam);
