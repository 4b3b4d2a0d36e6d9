// Watches a program as its debugger does: every exception it meets is seen
// first, while its thread still stands where it met it. Wine swallows an
// access violation inside a window procedure that it called back
// (KiUserCallbackDispatcher's "ignoring exception"), and the program goes
// on as if nothing had happened. The watch counts a fault (an access
// violation, an illegal instruction, a division by zero, a damaged heap...)
// when it lies in the program's own code, or when the program's own code
// lies on the stack between the fault and the innermost handler: then no
// handler of the program's callee took it, and it crossed the program's
// frames on its way to one of Wine's. What Wine probes and handles itself,
// with its handler above every frame of the program, does not count.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CoffSymbols;

class ExceptionWatch {
 public:
  ExceptionWatch();
  ~ExceptionWatch();
  ExceptionWatch(const ExceptionWatch&) = delete;
  ExceptionWatch& operator=(const ExceptionWatch&) = delete;

  // Starts the command line in the folder as a process that the watch
  // debugs, from a thread of its own; the process's handle, which the
  // caller closes, or null when it cannot start. Once per watch.
  HANDLE Start(const std::string& exe, const std::string& line, const std::string& folder);
  // The faults seen so far, each with its code, its address and the stack
  // of its thread, the program's frames told by name.
  std::vector<std::string> Faults() const;

 private:
  struct Module {
    uint32_t base = 0, size = 0;
    std::string path;  // empty until first asked for
    bool own = false;
    std::shared_ptr<CoffSymbols> symbols;  // of the program's own modules
  };

  void Debug(std::string exe, std::string line, std::string folder);
  void Inspect(const DEBUG_EVENT& event);
  void AddModule(uint32_t base);
  Module* ModuleAt(uint32_t address);
  std::string Named(uint32_t address);
  bool ReturnAddress(uint32_t value);

  std::thread m_thread;
  HANDLE m_started = nullptr;  // set once the process runs or could not start
  HANDLE m_handed = nullptr;   // the caller's handle of the process
  HANDLE m_own = nullptr;      // the watch's own copy of it
  HANDLE m_process = nullptr;  // the debug events' one
  std::map<DWORD, HANDLE> m_threads;
  std::map<uint32_t, Module> m_modules;  // by base
  std::string m_windows;                 // the Windows folder, lower case
  bool m_loaderBreak = false;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_faults;
};
