/*
 * Gives the codecs one set of system functions with two bodies, one on the Windows API and one on
 * POSIX, chosen at compile time. The load mode is kept per thread, in a TLS slot or a thread_local
 * variable, so threads do not see each other's. File size and the out-of-memory report are shared
 * by both builds and branch inside.
 */
#include "plugins/codec/plug_os.h"

#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#endif

#if defined(_WIN32)
namespace {
// One thread-local slot per loaded DLL, made when the DLL is attached and
// freed when it is detached (the program loads a plug-in for each call).
DWORD g_modeSlot = TLS_OUT_OF_INDEXES;
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  // If no slot can be had the DLL still loads: PlugThreadMode then gives 0 and PlugSetThreadMode
  // does nothing.
  if (reason == DLL_PROCESS_ATTACH) {
    g_modeSlot = TlsAlloc();
  } else if (reason == DLL_PROCESS_DETACH && g_modeSlot != TLS_OUT_OF_INDEXES) {
    TlsFree(g_modeSlot);
    g_modeSlot = TLS_OUT_OF_INDEXES;
  }
  return TRUE;
}

void PlugSendStatus(PlugWindow window, int code, int percent) {
  if (!window || !IsWindow(window)) return;
  // On the window's own thread a posted message would wait until the program's message loop runs
  // again, so it is sent and handled at once.
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
    SendMessageA(window, WM_USER, static_cast<WPARAM>(code), static_cast<LPARAM>(percent));
  else
    PostMessageA(window, WM_USER, static_cast<WPARAM>(code), static_cast<LPARAM>(percent));
}

bool PlugModuleFolder(char* out, int size) {
  HMODULE module = nullptr;
  // Looking up an address inside this code finds the plug-in's module, not the program's. The
  // reference count is left unchanged, so no FreeLibrary is owed.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCSTR>(&PlugModuleFolder), &module))
    return false;
  char path[MAX_PATH + 1];
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  path[length] = 0;
  // The last backslash that is not the trail byte of a double-byte character.
  int cut = -1;
  for (int i = 0; path[i]; ++i) {
    if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && path[i + 1]) {
      ++i;
      continue;
    }
    if (path[i] == '\\' || path[i] == '/') cut = i;
  }
  // Room is needed for cut + 1 characters and the terminator: "C:\p\a.dll" has cut 4, copies 5
  // bytes and needs a size of 6.
  if (cut < 0 || cut + 2 > size) return false;
  std::memcpy(out, path, cut + 1);
  out[cut + 1] = 0;
  return true;
}

bool PlugTempFile(char* out, int size, const char* prefix) {
  char folder[MAX_PATH + 1];
  // GetTempFileNameA takes a folder of at most MAX_PATH - 14 characters and writes up to MAX_PATH
  // bytes to out.
  const DWORD length = GetTempPathA(MAX_PATH - 14, folder);
  if (length == 0 || length >= MAX_PATH - 14 || size < MAX_PATH) return false;
  // The number 0 makes the system choose a unique name and create the file, which reserves the
  // name.
  return GetTempFileNameA(folder, prefix, 0, out) != 0;
}

bool PlugDeleteFile(const char* path) { return DeleteFileA(path) != 0; }

int PlugThreadMode() {
  if (g_modeSlot == TLS_OUT_OF_INDEXES) return 0;
  // The mode is stored in the slot's pointer value itself, so there is nothing to free per thread;
  // a thread that never set it reads 0.
  return static_cast<int>(reinterpret_cast<intptr_t>(TlsGetValue(g_modeSlot)));
}

void PlugSetThreadMode(int mode) {
  if (g_modeSlot != TLS_OUT_OF_INDEXES) TlsSetValue(g_modeSlot, reinterpret_cast<LPVOID>(static_cast<intptr_t>(mode)));
}

void PlugDebugText(const char* text) {
  if (text) OutputDebugStringA(text);
}

#else

namespace {
thread_local int t_mode = 0;
}  // namespace

void PlugSendStatus(PlugWindow, int, int) {}

bool PlugModuleFolder(char* out, int size) {
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(&PlugModuleFolder), &info) || !info.dli_fname) return false;
  const char* slash = std::strrchr(info.dli_fname, '/');
  if (!slash) return false;
  const int length = static_cast<int>(slash - info.dli_fname) + 1;
  if (length + 1 > size) return false;
  std::memcpy(out, info.dli_fname, length);
  out[length] = 0;
  return true;
}

bool PlugTempFile(char* out, int size, const char* prefix) {
  const char* folder = getenv("TMPDIR");
  if (!folder || !folder[0]) folder = "/tmp";
  // mkstemp needs the six X at the very end, so a cut name is refused: "/tmp/lpvXXXXXX" has 14
  // characters and needs a size of 15.
  if (std::snprintf(out, size, "%s/%sXXXXXX", folder, prefix) >= size) return false;
  const int fd = mkstemp(out);
  if (fd < 0) return false;
  // Only the descriptor is closed; the empty file stays and holds the name until the caller opens
  // it by path.
  close(fd);
  return true;
}

bool PlugDeleteFile(const char* path) { return unlink(path) == 0; }

int PlugThreadMode() { return t_mode; }
void PlugSetThreadMode(int mode) { t_mode = mode; }

// LUMIVO_PLUG_DEBUG set: the texts go to stderr, for a developer.
void PlugDebugText(const char* text) {
  // The environment is looked up once, at the first call; later changes have no effect.
  static const bool wanted = getenv("LUMIVO_PLUG_DEBUG") != nullptr;
  if (wanted && text) std::fprintf(stderr, "plug-in: %s\n", text);
}

#endif

int64_t PlugFileSize(const char* path) {
  FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) return -1;
#if defined(_WIN32)
  const int64_t size = _fseeki64(file, 0, SEEK_END) == 0 ? _ftelli64(file) : -1;
#else
  const int64_t size = fseeko(file, 0, SEEK_END) == 0 ? static_cast<int64_t>(ftello(file)) : -1;
#endif
  std::fclose(file);
  return size;
}

// Later system calls may overwrite this value, which is why WriteFlat closes and deletes its file
// first.
void PlugSayNoMemory() {
#if defined(_WIN32)
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
#else
  errno = ENOMEM;
#endif
}
