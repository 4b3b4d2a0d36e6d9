#include "exception_watch.h"

#include <psapi.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "coff_symbols.h"

namespace {

constexpr int kMostFramesBelow = 32, kMostFramesAbove = 12, kMostSystemFrames = 8;
constexpr uint32_t kScanBytes = 256 * 1024;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The faults of the processor and of the system: an error code that no
// program defined for itself. C++ throws, thread names, debug strings and
// breakpoints are none.
bool IsFault(DWORD code) { return (code & 0xC0000000u) == 0xC0000000u && !(code & 0x20000000u); }

// The thread's stack as its block tells it: the innermost handler's record
// (the head of the handler chain) and the stack's top.
struct StackBlock {
  uint32_t handlers = 0xFFFFFFFFu, base = 0;
};

StackBlock BlockOf(HANDLE process, HANDLE thread) {
  struct Basic {
    LONG exitStatus;
    void* teb;
    void* clientProcess;
    void* clientThread;
    ULONG_PTR affinity;
    LONG priority, basePriority;
  } basic = {};
  using Query = LONG(WINAPI*)(HANDLE, ULONG, void*, ULONG, ULONG*);
  static const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
  StackBlock block;
  ULONG got = 0;
  if (!query || query(thread, 0, &basic, sizeof(basic), &got) != 0 || !basic.teb) return block;
  uint32_t head[2] = {};  // the handler chain, the stack's top
  if (ReadProcessMemory(process, basic.teb, head, sizeof(head), nullptr)) {
    block.handlers = head[0];
    block.base = head[1];
  }
  return block;
}

}  // namespace

ExceptionWatch::ExceptionWatch() {
  char windows[MAX_PATH] = "";
  GetWindowsDirectoryA(windows, sizeof(windows));
  m_windows = Lower(windows) + "\\";
}

ExceptionWatch::~ExceptionWatch() {
  if (!m_thread.joinable()) return;
  // The watch ends with its process: one still running is ended.
  if (m_own && WaitForSingleObject(m_own, 20000) != WAIT_OBJECT_0) TerminateProcess(m_own, 1);
  m_thread.join();
  if (m_own) CloseHandle(m_own);
  if (m_started) CloseHandle(m_started);
}

HANDLE ExceptionWatch::Start(const std::string& exe, const std::string& line, const std::string& folder) {
  if (m_thread.joinable()) return nullptr;
  m_started = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!m_started) return nullptr;
  // The debug events come to the thread that started the process.
  m_thread = std::thread(&ExceptionWatch::Debug, this, exe, line, folder);
  WaitForSingleObject(m_started, INFINITE);
  return m_handed;
}

std::vector<std::string> ExceptionWatch::Faults() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_faults;
}

void ExceptionWatch::Debug(std::string exe, std::string line, std::string folder) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
                      folder.c_str(), &startup, &process)) {
    SetEvent(m_started);
    return;
  }
  CloseHandle(process.hThread);
  m_handed = process.hProcess;
  DuplicateHandle(GetCurrentProcess(), process.hProcess, GetCurrentProcess(), &m_own, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  SetEvent(m_started);
  for (bool ended = false; !ended;) {
    DEBUG_EVENT event = {};
    if (!WaitForDebugEvent(&event, INFINITE)) return;
    DWORD answer = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT: {
        const CREATE_PROCESS_DEBUG_INFO& info = event.u.CreateProcessInfo;
        if (info.hFile) CloseHandle(info.hFile);
        m_process = info.hProcess;
        m_threads[event.dwThreadId] = info.hThread;
        const uint32_t base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info.lpBaseOfImage));
        AddModule(base);
        m_modules[base].path = exe;
        break;
      }
      case CREATE_THREAD_DEBUG_EVENT:
        m_threads[event.dwThreadId] = event.u.CreateThread.hThread;
        break;
      case EXIT_THREAD_DEBUG_EVENT:
        m_threads.erase(event.dwThreadId);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
        AddModule(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(event.u.LoadDll.lpBaseOfDll)));
        break;
      case UNLOAD_DLL_DEBUG_EVENT:
        m_modules.erase(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(event.u.UnloadDll.lpBaseOfDll)));
        break;
      case EXCEPTION_DEBUG_EVENT: {
        const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
        // The loader's breakpoint at the start is the debugger's own.
        if (record.ExceptionCode == EXCEPTION_BREAKPOINT && !m_loaderBreak) {
          m_loaderBreak = true;
          break;
        }
        // Every other one goes on to the program's handlers, as it would
        // without a debugger.
        answer = DBG_EXCEPTION_NOT_HANDLED;
        if (event.u.Exception.dwFirstChance && IsFault(record.ExceptionCode)) Inspect(event);
        break;
      }
      case EXIT_PROCESS_DEBUG_EVENT:
        ended = true;
        break;
      default:
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
  }
}

void ExceptionWatch::AddModule(uint32_t base) {
  Module module;
  module.base = base;
  const auto* at = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(base));
  uint32_t header = 0, size = 0;
  if (ReadProcessMemory(m_process, at + 0x3C, &header, sizeof(header), nullptr) && header < 4096 &&
      ReadProcessMemory(m_process, at + header + 0x50, &size, sizeof(size), nullptr))
    module.size = size;
  m_modules[base] = module;
}

ExceptionWatch::Module* ExceptionWatch::ModuleAt(uint32_t address) {
  auto it = m_modules.upper_bound(address);
  if (it == m_modules.begin()) return nullptr;
  --it;
  Module& module = it->second;
  if (address - module.base >= module.size) return nullptr;
  if (module.path.empty()) {
    char path[MAX_PATH] = "";
    GetModuleFileNameExA(m_process, reinterpret_cast<HMODULE>(static_cast<uintptr_t>(module.base)), path,
                         sizeof(path));
    module.path = path[0] ? path : "?";
  }
  if (!module.symbols) {
    // The program's own: the program, its plug-ins and every library
    // outside the Windows folder, and the project's scanner source
    // manager inside it.
    const std::string path = Lower(module.path);
    module.own = path != "?" && (path.compare(0, m_windows.size(), m_windows) != 0 ||
                                 BaseName(path) == "twain_32.dll");
    module.symbols = std::make_shared<CoffSymbols>(module.own ? module.path : std::string());
  }
  return &module;
}

std::string ExceptionWatch::Named(uint32_t address) {
  char text[32];
  Module* module = ModuleAt(address);
  if (!module) {
    std::snprintf(text, sizeof(text), "%08lx", static_cast<unsigned long>(address));
    return text;
  }
  const std::string name = module->symbols->At(address - module->base);
  std::snprintf(text, sizeof(text), "+0x%lx", static_cast<unsigned long>(address - module->base));
  return BaseName(module->path) + " " + (name.empty() ? std::string(text) : name);
}

// A value on the stack that points just past a call instruction of a
// module: a return address (or a stale one).
bool ExceptionWatch::ReturnAddress(uint32_t value) {
  if (value < 8 || !ModuleAt(value)) return false;
  uint8_t before[7] = {};
  if (!ReadProcessMemory(m_process, reinterpret_cast<const void*>(static_cast<uintptr_t>(value - 7)), before,
                         sizeof(before), nullptr))
    return false;
  if (before[2] == 0xE8) return true;  // call rel32
  // call r/m32 (FF /2) of 2, 3, 6 or 7 bytes
  for (int length : {2, 3, 6, 7}) {
    const uint8_t opcode = before[7 - length], modrm = before[8 - length];
    if (opcode == 0xFF && ((modrm >> 3) & 7) == 2) return true;
  }
  return false;
}

void ExceptionWatch::Inspect(const DEBUG_EVENT& event) {
  const EXCEPTION_RECORD& record = event.u.Exception.ExceptionRecord;
  const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record.ExceptionAddress));
  auto thread = m_threads.find(event.dwThreadId);
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_CONTROL;
  if (thread == m_threads.end() || !GetThreadContext(thread->second, &context)) context.Esp = 0;
  const StackBlock block = thread == m_threads.end() ? StackBlock() : BlockOf(m_process, thread->second);
  const Module* faulting = ModuleAt(address);
  bool own = faulting && faulting->own;

  // The stack from the fault up, each return address told by its module
  // (and by name in the program's own), the innermost handler's place
  // marked: a frame of the program below the fault and above the handler
  // means that the fault crossed the program's code.
  std::string stack;
  const uint32_t esp = static_cast<uint32_t>(context.Esp);
  uint32_t top = esp + kScanBytes;
  if (block.base > esp && block.base < top) top = block.base;
  std::vector<uint32_t> words(esp ? (top - esp) / 4 : 0);
  SIZE_T got = 0;
  if (!words.empty() && !ReadProcessMemory(m_process, reinterpret_cast<const void*>(static_cast<uintptr_t>(esp)),
                                           words.data(), words.size() * 4, &got))
    got = 0;
  const uint32_t handlerAt = block.handlers >= esp && block.handlers < top ? block.handlers : top;
  int below = 0, above = 0, systemFrames = 0;
  bool marked = false;
  for (size_t k = 0; k < got / 4 && above < kMostFramesAbove; ++k) {
    const uint32_t at = esp + static_cast<uint32_t>(k) * 4;
    if (at >= handlerAt && !marked) {
      // The record: the next one's address, then its handler.
      stack += "    -- the innermost handler: " + Named(k + 1 < got / 4 ? words[k + 1] : 0) + "\n";
      marked = true;
    }
    if (!ReturnAddress(words[k])) continue;
    const Module* module = ModuleAt(words[k]);
    const bool ownFrame = module && module->own;
    if (!marked) {
      // Below the handler the system's frames nearest the fault, which
      // tell where in it the fault came, and every frame of the program.
      const bool shown = ownFrame ? below < kMostFramesBelow : !own && systemFrames++ < kMostSystemFrames;
      own = own || ownFrame;
      if (shown) {
        stack += "    " + Named(words[k]) + "\n";
        ++below;
      }
    } else if (ownFrame) {
      // Above the handler only the program's frames: whose code ran.
      stack += "    " + Named(words[k]) + "\n";
      ++above;
    }
  }
  if (!own) return;

  char head[160];
  std::snprintf(head, sizeof(head), "fault %08lx", static_cast<unsigned long>(record.ExceptionCode));
  std::string text = head;
  if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
    const ULONG_PTR kind = record.ExceptionInformation[0];
    std::snprintf(head, sizeof(head), " (%s %08lx)", kind == 1 ? "writing" : kind == 8 ? "executing" : "reading",
                  static_cast<unsigned long>(record.ExceptionInformation[1]));
    text += head;
  }
  std::snprintf(head, sizeof(head), " in thread %lx at ", static_cast<unsigned long>(event.dwThreadId));
  text += head + Named(address) + (block.handlers == 0xFFFFFFFFu ? ", with no handler" : "") +
          "; the stack:\n" + stack;
  std::fprintf(stderr, "exception watch: %s", text.c_str());
  std::fflush(stderr);
  std::lock_guard<std::mutex> hold(m_mutex);
  m_faults.push_back(text);
}
