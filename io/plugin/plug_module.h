// What the plug-in host needs of the system beside the platform layer:
// loading a plug-in library for one operation, listing the libraries of a
// plug-in folder and the files of a folder, making a file under a name
// nobody else holds, and telling whether a process runs. DLLs
// on Windows; shared objects in the native build, whose plug-ins are the
// same code.
#pragma once

#include <cstddef>
#include <cstdint>

// A plug-in library, loaded by the constructor and freed by the destructor,
// so that no library stays loaded past the operation that needed it.
class PlugModule {
 public:
  explicit PlugModule(const char* path);
  ~PlugModule();
  PlugModule(const PlugModule&) = delete;
  PlugModule& operator=(const PlugModule&) = delete;

  bool Loaded() const { return m_handle != nullptr; }
  // An export by name; null when the library lacks it or is not loaded.
  void* Symbol(const char* name) const;
  template <typename Fn>
  Fn Get(const char* name) const {
    return reinterpret_cast<Fn>(Symbol(name));
  }

 private:
  void* m_handle = nullptr;
};

// The file-name suffix of a plug-in library: ".dll", natively ".so".
extern const char kPlugModuleSuffix[];

// Calls visit with the name (no folder) of every plug-in library in the
// folder (which ends with a separator), in the order the system lists them,
// until visit returns false.
void PlugListModules(const char* folder, bool (*visit)(void* context, const char* name), void* context);

// Creates a new empty file folder + prefix + a number + suffix that did not
// exist before (the folder ends with a separator), and writes its path to
// out (capacity bytes). False when no such file can be made.
bool PlugCreateUniqueFile(const char* folder, const char* prefix, const char* suffix, char* out, size_t capacity);

// Calls visit with the name (no folder) of every file (not folder) of the
// folder (which ends with a separator) whose name begins with prefix
// (letter case aside), until visit returns false.
void PlugListFiles(const char* folder, const char* prefix, bool (*visit)(void* context, const char* name),
                   void* context);

// The id of this process, and whether a process of an id runs (true when
// the system does not say that none does).
uint32_t PlugProcessId();
bool PlugProcessRuns(uint32_t id);

// The signal of a plug-in call that failed for want of memory (plug_abi.h):
// cleared before the call, read right after it returned 0.
void PlugClearNoMemory();
bool PlugNoMemorySaid();

// True when a file (not a folder) exists at the path.
bool PlugFileExists(const char* path);
// True when a file exists at the path and may not be written (read-only).
bool PlugFileReadOnly(const char* path);
