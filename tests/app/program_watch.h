// Keeps an eye on the program processes the cases start. A case whose
// program stops answering would wait in a message send for ever: after a
// time limit the watch prints what the threads of its processes have on
// their stacks and ends the processes, so that the case fails instead. A
// process still running after its test suite has ended is ended too, so
// that the next start does not find it holding the program's claim to be
// the only instance.
#pragma once

#include <windows.h>

#include <string>

// Watches the process (the handle is duplicated; the caller keeps its own).
void WatchProgramProcess(HANDLE process);
// A case that runs longer than the usual limit of four minutes sets its own.
void SetProgramHangLimit(DWORD ms);
// What the threads of the process have on their stacks, each return
// address told by the name of its function.
std::string ProgramStacks(HANDLE process);
