// Starting the real program from a test and watching it from outside: its
// processes, its windows and the lines of its test log.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ExceptionWatch;

class ProgramRun {
 public:
  // Copies the program into the folder (with a trailing backslash); the log
  // file lies beside it.
  explicit ProgramRun(const std::string& folder);
  ~ProgramRun();

  // Puts the settings that the build ships beside the program (env_2.env:
  // the tool bar and the status bar shown) into the folder, as a first
  // start on a user's machine finds them.
  void AddShippedSettings();
  // Puts the files of a plug-in folder of the build (file_r, filter...)
  // into the same folder beside the copied program; false when one of them
  // cannot be placed or the build has no such folder.
  bool AddPluginFolder(const std::string& sub);

  // Starts the program with the arguments (each quoted); the process handle,
  // null when it cannot start. The caller waits for and closes it.
  HANDLE Start(const std::vector<std::string>& args = {});
  // Has StartFrame start the first instance under an exception watch
  // (exception_watch.h): the faults that Wine would swallow are then seen.
  void WatchExceptions();
  // Starts the first instance and waits for its frame; false on timeout.
  bool StartFrame();
  HWND Frame() const { return m_frame; }
  DWORD FramePid() const { return m_pid; }
  // The first instance's process, null before StartFrame and after Close.
  HANDLE Process() const { return m_process; }

  // Ends the first instance through its close command; false on timeout.
  bool Close();

  // The faults the watch has seen in the first instance, each with its
  // stack; none without a watch.
  std::vector<std::string> Faults() const;
  // The faults, each on lines of its own, for a failure's message.
  std::string FaultsText() const;

  // The lines of the test log so far.
  std::vector<std::string> Log() const;
  // Waits until the log holds the line, from its line number from on;
  // false on timeout.
  bool WaitLog(const std::string& line, int timeoutMs = 10000, size_t from = 0) const;

  const std::string& Folder() const { return m_folder; }

 private:
  std::string m_folder, m_exe, m_log;
  HANDLE m_process = nullptr;
  HWND m_frame = nullptr;
  DWORD m_pid = 0;
  std::unique_ptr<ExceptionWatch> m_watch;
};

// Exit code of the process once it has ended; -1 on timeout.
int WaitExit(HANDLE process, int timeoutMs = 20000);
// A top-level window of the process with the class and caption; null when
// none appears in time.
HWND FindProcessWindow(DWORD pid, const char* className, const char* caption, int timeoutMs = 10000);
// The same for the first such window (any class when className is null)
// that the predicate accepts.
HWND FindProcessWindowWhere(DWORD pid, const char* className, const std::function<bool(HWND)>& wanted,
                            int timeoutMs = 10000);
// The window text of another process's window.
std::string TextOf(HWND window);
// The first line of another process's message box (its list box), in the
// program's code page.
std::string BoxLine(HWND box);
