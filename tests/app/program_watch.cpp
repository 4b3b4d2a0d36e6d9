#include "program_watch.h"

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "coff_symbols.h"

namespace {

// The longest case takes under a minute; the entry's time limit is ten.
DWORD g_hangLimitMs = 240000;

std::mutex g_mutex;
std::vector<HANDLE> g_processes;  // every watched process not yet seen ended
std::string g_case;               // the running case, empty between cases
DWORD g_caseStart = 0;
bool g_caseEnded = false;  // its processes ended by the watch

std::vector<HANDLE> RunningLocked() {
  std::vector<HANDLE> running;
  for (auto it = g_processes.begin(); it != g_processes.end();) {
    if (WaitForSingleObject(*it, 0) == WAIT_OBJECT_0) {
      CloseHandle(*it);
      it = g_processes.erase(it);
    } else {
      running.push_back(*it++);
    }
  }
  return running;
}

}  // namespace

// What each thread of the process has on its stack: the function it is in
// and, from the top of its stack down, the return addresses into the
// program, each told by the name of its function. Without frame pointers
// no exact backtrace can be had; a stale address or two may show among them.
std::string ProgramStacks(HANDLE process) {
  static const CoffSymbols symbols(LUMIVO_EXE);
  constexpr uint32_t kImageBase = 0x400000;
  constexpr int kMostFrames = 24;
  constexpr SIZE_T kScanBytes = 256 * 1024;
  std::string out;
  const DWORD pid = GetProcessId(process);
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return out;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != pid) continue;
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE,
                               entry.th32ThreadID);
    if (!thread) continue;
    CONTEXT context = {};
    context.ContextFlags = CONTEXT_CONTROL;
    const bool suspended = SuspendThread(thread) != static_cast<DWORD>(-1);
    if (suspended && GetThreadContext(thread, &context)) {
      char head[96];
      std::snprintf(head, sizeof(head), "thread %lx at %08lx", static_cast<unsigned long>(entry.th32ThreadID),
                    static_cast<unsigned long>(context.Eip));
      out += head;
      const std::string here = symbols.At(context.Eip - kImageBase);
      out += here.empty() ? "\n" : "  " + here + "\n";
      std::vector<uint32_t> stack(kScanBytes / 4);
      SIZE_T got = 0;
      // The stack may end before the scan does: read what there is.
      for (SIZE_T want = kScanBytes; want >= 4096 && !got; want /= 2)
        if (!ReadProcessMemory(process, reinterpret_cast<void*>(static_cast<uintptr_t>(context.Esp)), stack.data(),
                               want, &got))
          got = 0;
      int frames = 0;
      std::string last;
      for (SIZE_T k = 0; k < got / 4 && frames < kMostFrames; ++k) {
        const uint32_t rva = stack[k] - kImageBase;
        if (stack[k] < kImageBase || !symbols.FollowsCall(rva)) continue;
        const std::string frame = symbols.At(rva);
        if (frame == last) continue;  // a return address saved twice
        last = frame;
        out += "    " + frame + "\n";
        ++frames;
      }
    }
    if (suspended) ResumeThread(thread);
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return out;
}

namespace {

void EndAll(const std::vector<HANDLE>& processes) {
  for (HANDLE p : processes) TerminateProcess(p, 3);
  for (HANDLE p : processes) WaitForSingleObject(p, 5000);
}

void Watch() {
  for (;;) {
    Sleep(1000);
    std::vector<HANDLE> hung;
    std::string name;
    {
      std::lock_guard<std::mutex> hold(g_mutex);
      if (g_case.empty() || g_caseEnded || GetTickCount() - g_caseStart < g_hangLimitMs) continue;
      g_caseEnded = true;
      name = g_case;
      for (HANDLE p : RunningLocked()) {
        HANDLE own = nullptr;
        if (DuplicateHandle(GetCurrentProcess(), p, GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
          hung.push_back(own);
      }
    }
    std::fprintf(stderr, "%s has run for %lu s: its program no longer answers; ending %u process(es)\n",
                 name.c_str(), static_cast<unsigned long>(g_hangLimitMs / 1000), static_cast<unsigned>(hung.size()));
    for (HANDLE p : hung)
      std::fprintf(stderr, "process %lu:\n%s", static_cast<unsigned long>(GetProcessId(p)), ProgramStacks(p).c_str());
    EndAll(hung);
    for (HANDLE p : hung) CloseHandle(p);
  }
}

uint64_t FileBytes(const char* path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return 0;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Ends the copies of the program that an earlier run of these cases left
// running in this session: one of them holding the claim to be the only
// instance would have every start of this run hand its files over to it.
// A copy is told by its name and its size, which a stand-in of the same
// name that other tests start does not have.
void EndEarlierPrograms() {
  HANDLE claim = OpenMutexA(SYNCHRONIZE, FALSE, "Local\\Lumivo.Frame.Instance");
  if (!claim) return;
  CloseHandle(claim);
  const uint64_t bytes = FileBytes(LUMIVO_EXE);
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry = {};
  entry.dwSize = sizeof(entry);
  std::vector<HANDLE> earlier;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (_stricmp(entry.szExeFile, "lumivo.exe") != 0) continue;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                 entry.th32ProcessID);
    if (!process) continue;
    char path[MAX_PATH];
    DWORD length = sizeof(path);
    if (QueryFullProcessImageNameA(process, 0, path, &length) && bytes && FileBytes(path) == bytes)
      earlier.push_back(process);
    else
      CloseHandle(process);
  }
  CloseHandle(snapshot);
  if (earlier.empty()) return;
  std::fprintf(stderr, "%u program process(es) of an earlier run still ran; ended\n",
               static_cast<unsigned>(earlier.size()));
  EndAll(earlier);
  for (HANDLE p : earlier) CloseHandle(p);
}

class ProgramWatch : public testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const testing::UnitTest&) override {
    EndEarlierPrograms();
    std::thread(Watch).detach();
  }
  void OnTestStart(const testing::TestInfo& info) override {
    std::lock_guard<std::mutex> hold(g_mutex);
    g_case = std::string(info.test_suite_name()) + "." + info.name();
    g_caseStart = GetTickCount();
    g_caseEnded = false;
  }
  void OnTestEnd(const testing::TestInfo&) override {
    std::lock_guard<std::mutex> hold(g_mutex);
    g_case.clear();
  }
  void OnTestSuiteEnd(const testing::TestSuite& suite) override {
    std::vector<HANDLE> left;
    {
      std::lock_guard<std::mutex> hold(g_mutex);
      left = RunningLocked();
    }
    if (left.empty()) return;
    // A process given a moment to end after its window closed.
    for (HANDLE p : left) WaitForSingleObject(p, 5000);
    std::lock_guard<std::mutex> hold(g_mutex);
    left = RunningLocked();
    if (left.empty()) return;
    std::fprintf(stderr, "%u program process(es) started by %s still ran after it; ended\n",
                 static_cast<unsigned>(left.size()), suite.name());
    EndAll(left);
  }
};

// Installed before the first case, as gtest_main runs them.
const bool g_installed = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new ProgramWatch);
  return true;
}();

}  // namespace

void SetProgramHangLimit(DWORD ms) {
  std::lock_guard<std::mutex> hold(g_mutex);
  g_hangLimitMs = ms;
}

void WatchProgramProcess(HANDLE process) {
  HANDLE own = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &own, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return;
  std::lock_guard<std::mutex> hold(g_mutex);
  g_processes.push_back(own);
}
