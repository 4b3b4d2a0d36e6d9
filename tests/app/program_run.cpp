/*
 * Runs a copy of the program as a separate process and learns its state by polling. The
 * constructor copies the executable and sets the log's path in this process's environment, which
 * started children inherit. StartFrame then launches the copy and waits for its main window, which
 * Close and the destructor use to end it. The window searches and WaitLog share one polling loop,
 * WaitFor, while text is fetched by messages with a time limit.
 */
#include "program_run.h"

#include "exception_watch.h"
#include "program_watch.h"
#include "res/ids.h"

#include <cstdio>
#include <functional>
#include <fstream>

namespace {

// Tests the condition before the clock, so it is tried at least once even with a timeout of 0. The
// unsigned subtraction survives the wrap of GetTickCount: from 0xFFFFFFF0 to 0x10 gives 32 ms.
template <typename Ready>
bool WaitFor(int timeoutMs, const Ready& ready) {
  DWORD start = GetTickCount();
  for (;;) {
    if (ready()) return true;
    if (GetTickCount() - start >= static_cast<DWORD>(timeoutMs)) return false;
    Sleep(50);
  }
}

struct FindArgs {
  DWORD pid;
  const char* className;
  const char* caption;
  const std::function<bool(HWND)>* wanted;
  HWND found;
};

// TRUE goes on to the next window, FALSE ends the enumeration at the first match. A null
// className, caption or wanted skips that test. Hidden windows never match.
BOOL CALLBACK FindOne(HWND window, LPARAM lParam) {
  auto* args = reinterpret_cast<FindArgs*>(lParam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != args->pid || !IsWindowVisible(window)) return TRUE;
  char name[256] = "";
  GetClassNameA(window, name, sizeof(name));
  if (args->className && std::string(name) != args->className) return TRUE;
  if (args->caption && TextOf(window) != args->caption) return TRUE;
  if (args->wanted && !(*args->wanted)(window)) return TRUE;
  args->found = window;
  return FALSE;
}

}  // namespace

ProgramRun::ProgramRun(const std::string& folder)
    : m_folder(folder), m_exe(folder + "lumivo.exe"), m_log(folder + "hook.log") {
  CopyFileA(LUMIVO_EXE, m_exe.c_str(), FALSE);
  SetEnvironmentVariableA("LUMIVO_TEST_HOOK", m_log.c_str());
}

ProgramRun::~ProgramRun() {
  if (m_process) {
    // A wait of 1 ms tells whether the process is still running. If so, it gets a close request
    // and 10 seconds before it is terminated. After Close the handle is null and all this is
    // skipped.
    if (WaitExit(m_process, 1) < 0) {
      if (m_frame) PostMessageA(m_frame, WM_CLOSE, 0, 0);
      if (WaitExit(m_process, 10000) < 0) TerminateProcess(m_process, 1);
    }
    CloseHandle(m_process);
  }
  SetEnvironmentVariableA("LUMIVO_TEST_HOOK", nullptr);
}

void ProgramRun::AddShippedSettings() {
  std::string shipped = LUMIVO_EXE;
  shipped.erase(shipped.find_last_of("\\/") + 1);
  CopyFileA((shipped + "env_2.env").c_str(), (m_folder + "env_2.env").c_str(), FALSE);
}

bool ProgramRun::AddPluginFolder(const std::string& sub) {
  std::string build = LUMIVO_EXE;
  build.erase(build.find_last_of("\\/") + 1);
  CreateDirectoryA((m_folder + sub).c_str(), nullptr);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((build + sub + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    // Skips subfolders along with the "." and ".." entries; continue in a do loop still runs
    // FindNextFileA.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string from = build + sub + "\\" + found.cFileName, to = m_folder + sub + "\\" + found.cFileName;
    ok = (CreateHardLinkA(to.c_str(), from.c_str(), nullptr) || CopyFileA(from.c_str(), to.c_str(), FALSE)) && ok;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return ok;
}

namespace {

// Quotes keep a path with spaces in one piece: the argument "a b.bmp" stays one argument instead
// of becoming two.
std::string CommandLine(const std::string& exe, const std::vector<std::string>& args) {
  std::string line = "\"" + exe + "\"";
  for (const std::string& a : args) line += " \"" + a + "\"";
  return line;
}

}  // namespace

HANDLE ProgramRun::Start(const std::vector<std::string>& args) {
  std::string line = CommandLine(m_exe, args);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // CreateProcessA may write to the command line, hence the modifiable buffer. The null
  // environment hands down the log variable, and the copy's folder becomes the working directory.
  if (!CreateProcessA(m_exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, m_folder.c_str(), &startup,
                      &process))
    return nullptr;
  CloseHandle(process.hThread);
  WatchProgramProcess(process.hProcess);
  return process.hProcess;
}

// Must come before StartFrame, which picks its way of starting by whether m_watch is set.
void ProgramRun::WatchExceptions() { m_watch.reset(new ExceptionWatch); }

bool ProgramRun::StartFrame() {
  if (m_watch) {
    m_process = m_watch->Start(m_exe, CommandLine(m_exe, {}), m_folder);
    if (m_process) WatchProgramProcess(m_process);
  } else {
    m_process = Start();
  }
  if (!m_process) return false;
  m_pid = GetProcessId(m_process);
  // If no frame shows up within 30 seconds, m_process stays set, so the destructor still ends the
  // process.
  m_frame = FindProcessWindow(m_pid, "kel_", "Lumivo", 30000);
  return m_frame != nullptr;
}

bool ProgramRun::Close() {
  if (!m_process) return false;
  PostMessageA(m_frame, WM_CLOSE, 0, 0);
  // True needs exit code 0, so another exit code gives false just as a timeout does.
  bool ended = WaitExit(m_process, 20000) == 0;
  CloseHandle(m_process);
  m_process = nullptr;
  m_frame = nullptr;
  return ended;
}

std::vector<std::string> ProgramRun::Faults() const {
  return m_watch ? m_watch->Faults() : std::vector<std::string>();
}

std::string ProgramRun::FaultsText() const {
  std::string out;
  for (const std::string& fault : Faults()) out += "\n" + fault;
  return out;
}

std::vector<std::string> ProgramRun::Log() const {
  std::vector<std::string> lines;
  // Binary mode leaves the carriage returns in, so they are stripped below. A log that does not
  // exist yet gives an empty list.
  std::ifstream in(m_log, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Reads the whole log anew at each poll. The index from counts from 0: passing Log().size() taken
// before an action ignores equal lines written earlier.
bool ProgramRun::WaitLog(const std::string& wanted, int timeoutMs, size_t from) const {
  return WaitFor(timeoutMs, [&] {
    const std::vector<std::string> log = Log();
    for (size_t i = from; i < log.size(); ++i)
      if (log[i] == wanted) return true;
    return false;
  });
}

int WaitExit(HANDLE process, int timeoutMs) {
  if (WaitForSingleObject(process, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return static_cast<int>(code);
}

HWND FindProcessWindow(DWORD pid, const char* className, const char* caption, int timeoutMs) {
  FindArgs args = {pid, className, caption, nullptr, nullptr};
  WaitFor(timeoutMs, [&] {
    // EnumWindows also returns FALSE when FindOne stops it at a match, so args.found is checked
    // instead.
    EnumWindows(FindOne, reinterpret_cast<LPARAM>(&args));
    return args.found != nullptr;
  });
  return args.found;
}

HWND FindProcessWindowWhere(DWORD pid, const char* className, const std::function<bool(HWND)>& wanted,
                            int timeoutMs) {
  FindArgs args = {pid, className, nullptr, &wanted, nullptr};
  WaitFor(timeoutMs, [&] {
    EnumWindows(FindOne, reinterpret_cast<LPARAM>(&args));
    return args.found != nullptr;
  });
  return args.found;
}

std::string TextOf(HWND window) {
  char text[512] = "";
  DWORD_PTR result = 0;
  // GetWindowText cannot fetch the text of a control in another process, so WM_GETTEXT is sent. A
  // hung program gives an empty string.
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                      &result);
  return text;
}

// Across processes the list box hands its text over in UTF-16.
std::string BoxLine(HWND box) {
  HWND list = GetDlgItem(box, IDC_MSGBOX_LIST);
  wchar_t wide[256] = L"";
  DWORD_PTR result = 0;
  // An empty list answers LB_ERR, which is -1 and huge as an unsigned value, so the test for 256
  // catches it too. The longest accepted line, 255 characters, leaves room for the terminator.
  if (!list || !SendMessageTimeoutW(list, LB_GETTEXTLEN, 0, 0, SMTO_ABORTIFHUNG, 5000, &result) || result >= 256)
    return "";
  SendMessageTimeoutW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(wide), SMTO_ABORTIFHUNG, 5000, &result);
  char line[512] = "";
  WideCharToMultiByte(932, 0, wide, -1, line, sizeof(line), nullptr, nullptr);
  return line;
}
