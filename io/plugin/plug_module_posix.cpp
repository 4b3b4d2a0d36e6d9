/*
 * Answers the host's system requests with POSIX calls. A library's symbols are valid only while
 * its PlugModule lives. The out-of-memory signal is errno itself, so no other call may come
 * between the plug-in's return and the question.
 */
#include "io/plugin/plug_module.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

const char kPlugModuleSuffix[] = ".so";

// An empty path is refused because dlopen takes null as the program itself. RTLD_NOW makes missing
// functions fail here, not in a later call.
PlugModule::PlugModule(const char* path) { m_handle = path && *path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr; }

PlugModule::~PlugModule() {
  if (m_handle) dlclose(m_handle);
}

void* PlugModule::Symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

void PlugListModules(const char* folder, bool (*visit)(void* context, const char* name), void* context) {
  DIR* dir = opendir(folder);
  if (!dir) return;
  const size_t suffix = std::strlen(kPlugModuleSuffix);
  while (const dirent* entry = readdir(dir)) {
    const size_t length = std::strlen(entry->d_name);
    // A file named just ".so" is passed over.
    if (length <= suffix || std::strcmp(entry->d_name + length - suffix, kPlugModuleSuffix) != 0) continue;
    if (!visit(context, entry->d_name)) break;
  }
  closedir(dir);
}

bool PlugCreateUniqueFile(const char* folder, const char* prefix, const char* suffix, char* out, size_t capacity) {
  // Processes start at different numbers: id 1234 gives 9772046, so it tries 72046, then 72047.
  const unsigned seed = static_cast<unsigned>(getpid()) * 7919u;
  for (unsigned i = 0; i < 1000; ++i) {
    const int n = std::snprintf(out, capacity, "%s%s%05u%s", folder, prefix, (seed + i) % 100000, suffix);
    if (n < 0 || static_cast<size_t>(n) >= capacity) break;
    // O_EXCL makes test and creation one step, so two processes cannot get the same file.
    const int fd = open(out, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return true;
    }
    // Only a taken name is worth another try.
    if (errno != EEXIST) break;
  }
  if (capacity) out[0] = 0;
  return false;
}

void PlugListFiles(const char* folder, const char* prefix, bool (*visit)(void* context, const char* name),
                   void* context) {
  DIR* dir = opendir(folder);
  if (!dir) return;
  const size_t length = std::strlen(prefix);
  while (const dirent* entry = readdir(dir)) {
    if (strncasecmp(entry->d_name, prefix, length) != 0) continue;
    const std::string path = std::string(folder) + entry->d_name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (!visit(context, entry->d_name)) break;
  }
  closedir(dir);
}

uint32_t PlugProcessId() { return static_cast<uint32_t>(getpid()); }

bool PlugProcessRuns(uint32_t id) {
  // kill treats 0 and negative ids as process groups.
  if (id == 0 || id > 0x7FFFFFFF) return false;
  // Signal 0 only tests; EPERM means that the process exists but belongs to another user.
  return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

void PlugClearNoMemory() { errno = 0; }

bool PlugNoMemorySaid() { return errno == ENOMEM; }

bool PlugFileExists(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// By the file's own write bits, as Windows keeps its read-only attribute
// (also for a user whom the system would let write anyway).
bool PlugFileReadOnly(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
}
