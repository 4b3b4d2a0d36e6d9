/*
 * Gives the plug-in host its Windows services: loading modules and looking up their functions,
 * listing and creating files, and asking about processes, file attributes and the last error. The
 * folder functions join their texts directly, so a folder must arrive with its closing separator.
 * Both listing functions go through ListMatching, which hands bare file names to the visitor until
 * it returns false.
 */
#include "io/plugin/plug_module.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

const char kPlugModuleSuffix[] = ".dll";

PlugModule::PlugModule(const char* path) {
  // A library that cannot be loaded must not stop the program with the
  // system's error box.
  const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // A null or empty path leaves the handle null, and Symbol then answers null for every name.
  m_handle = path && *path ? LoadLibraryA(path) : nullptr;
  SetErrorMode(mode);
}

PlugModule::~PlugModule() {
  if (m_handle) FreeLibrary(static_cast<HMODULE>(m_handle));
}

void* PlugModule::Symbol(const char* name) const {
  return m_handle ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name)) : nullptr;
}

namespace {

// Visits the plain files of the folder whose names match head*tail.
void ListMatching(const char* folder, const char* head, const char* tail, bool (*visit)(void* context, const char* name),
                  void* context) {
  char pattern[MAX_PATH];
  const int n = std::snprintf(pattern, sizeof(pattern), "%s%s*%s", folder, head, tail);
  if (n < 0 || n >= static_cast<int>(sizeof(pattern))) return;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // In a do loop, continue jumps to the FindNextFileA test, so skipping a folder still moves the
    // search on.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (!visit(context, found.cFileName)) break;
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

void PlugListModules(const char* folder, bool (*visit)(void* context, const char* name), void* context) {
  ListMatching(folder, "", kPlugModuleSuffix, visit, context);
}

bool PlugCreateUniqueFile(const char* folder, const char* prefix, const char* suffix, char* out, size_t capacity) {
  const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (DWORD i = 0; i < 1000; ++i) {
    // The modulo keeps the number at five digits: seed + i = 1234567 gives 34567.
    const int n = std::snprintf(out, capacity, "%s%s%05lu%s", folder, prefix,
                                static_cast<unsigned long>((seed + i) % 100000), suffix);
    if (n < 0 || static_cast<size_t>(n) >= capacity) break;
    // CREATE_NEW tests and creates in one step, so two processes cannot both take the same name. A
    // taken name leads to the next number, any other error ends the search.
    HANDLE file = CreateFileA(out, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  if (capacity) out[0] = 0;
  return false;
}

void PlugListFiles(const char* folder, const char* prefix, bool (*visit)(void* context, const char* name),
                   void* context) {
  ListMatching(folder, prefix, "", visit, context);
}

uint32_t PlugProcessId() { return GetCurrentProcessId(); }

bool PlugProcessRuns(uint32_t id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  // ERROR_INVALID_PARAMETER means that no process has this id; any other failure, such as denied
  // access, counts as running.
  if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
  // A process handle becomes signalled when the process ends, so a zero wait that times out means
  // it still runs.
  const DWORD state = WaitForSingleObject(process, 0);
  CloseHandle(process);
  return state != WAIT_OBJECT_0;
}

// The last error is kept per thread. Clear it right before the call to be judged, or
// PlugNoMemorySaid may see an older error.
void PlugClearNoMemory() { SetLastError(ERROR_SUCCESS); }

bool PlugNoMemorySaid() {
  const DWORD error = GetLastError();
  return error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY;
}

bool PlugFileExists(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool PlugFileReadOnly(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}
