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
// purpose through CommandGateSend (a command that its dialog chose). The
// same holds for every modal loop of the program, also one that no command
// entered (a canvas's save prompt on its close box, a tool's popup menu or
// question, the dialog on a display change): the loops are run through
// core/plat/modal_loop.h, whose depth the gate reads. Any other command
// waits: it is posted again, in the order it came, once no command runs
// and no modal loop is up. A command sent by another thread or program is
// taken only while the program waits in its main loop, never inside a
// drag, a worker wait or a dialog; there it is refused.
#pragma once

#include <windows.h>

// Watches the modal loops of the calling thread (the user-interface
// thread), the system's menu and move loops among them
// (ModalLoopWatchWindows); once at the frame's creation, removed at its
// end.
void CommandGateInstall();
void CommandGateRemove();
// The main message loop says when it waits for the next message (1) and
// when it has one (0).
void CommandGateIdle(int waiting);

// 1 while a command runs (also while its dialog or worker wait serves
// messages) or a modal loop is up.
int CommandGateBusy();
// 1 when what arrives now arrives inside a modal loop: one entered since
// the running command began, or any while no command runs; 0 in the
// running command's own code and in the main loop.
int CommandGateInLoop();

// How a message that waits is kept.
enum CommandGateKeep {
  kGateKeepEach,  // every one (a command, a click: each is one more request)
  kGateKeepOnce,  // once: the same message for the same window asked again
                  // while it waits (a close, the exit, a panel's close) is
                  // the same request, kept where it first came
};
// Keeps the message to be posted again, with the others that wait, once no
// command runs and no modal loop is up. Nothing is refused: the list grows
// as long as messages come. Floating panels' clicks, dropped files, closes
// and the exit that arrive inside a loop wait this way.
void CommandGateHold(HWND window, UINT message, WPARAM wParam, LPARAM lParam, CommandGateKeep keep = kGateKeepEach);
// The messages that wait now.
int CommandGateWaiting();
// Posts what waits when the gate is open (the frame's timer, as a
// safety net; the end of the last loop or command does it at once).
void CommandGateRelease();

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
  // It came inside a loop and is to wait (CommandGateHold); a command that
  // neither runs nor waits is refused.
  bool Waits() const { return m_waits; }

 private:
  bool m_runs;
  bool m_waits;
  unsigned m_outerMark;
  int m_outerDepthMark;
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
