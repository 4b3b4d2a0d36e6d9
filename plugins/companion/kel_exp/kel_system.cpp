/*
 * Finds the folder the list opens on, reads its entries, remembers it between runs and launches
 * pictures, while the path and text rules stay in the kel_list functions. KelSaveFolder writes the
 * file that ReadSavedFolder reads back when KelStartFolder next runs without a usable argument.
 * KelSelfPath anchors both the settings file and the program to launch, so moving the executable
 * changes both.
 */
#include "plugins/companion/kel_exp/kel_system.h"

#include <windows.h>

#include <shlobj.h>

#include <cstdio>

namespace {

std::string SettingsPath() { return KelJoin(KelParent(KelSelfPath()), "kel_exp.ini"); }

std::string ReadSavedFolder() {
  FILE* file = std::fopen(SettingsPath().c_str(), "rb");
  if (!file) return "";
  // KelParseSavedFolder accepts at most 259 bytes, so 512 holds the longest folder with its line
  // end.
  char bytes[512];
  const size_t size = std::fread(bytes, 1, sizeof(bytes), file);
  std::fclose(file);
  return KelParseSavedFolder(bytes, size);
}

std::string ShellFolder(int which) {
  char path[MAX_PATH] = "";
  if (FAILED(SHGetFolderPathA(nullptr, which, nullptr, SHGFP_TYPE_CURRENT, path))) return "";
  return path;
}

}  // namespace

int KelReadFolder(const std::string& folder, std::vector<KelEntry>* entries) {
  entries->clear();
  WIN32_FIND_DATAA found;
  // KelJoin adds a backslash only where one is missing: "C:\" gives "C:\*" and "C:\Pics" gives
  // "C:\Pics\*".
  HANDLE search = FindFirstFileA(KelJoin(folder, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    // In a do-while, continue goes to the loop condition, so FindNextFileA still moves past a
    // skipped entry.
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
    entries->push_back({found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0});
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return 1;
}

int KelFolderExists(const std::string& path) {
  const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string KelSelfPath() {
  char path[MAX_PATH] = "";
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof(path));
  // When the path is cut, GetModuleFileNameA returns the full buffer size, so only a smaller,
  // non-zero count means a whole path.
  return n && n < sizeof(path) ? std::string(path, n) : "";
}

std::string KelStartFolder(const char* argument) {
  if (argument && *argument) {
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(argument, sizeof(full), full, nullptr);
    if (n && n < sizeof(full) && KelFolderExists(full)) return full;
  }
  const std::string saved = ReadSavedFolder();
  if (KelFolderExists(saved)) return saved;
  for (int which : {CSIDL_MYPICTURES, CSIDL_PERSONAL}) {
    const std::string folder = ShellFolder(which);
    if (KelFolderExists(folder)) return folder;
  }
  return KelParent(KelSelfPath());
}

void KelSaveFolder(const std::string& folder) {
  if (folder.empty()) return;
  FILE* file = std::fopen(SettingsPath().c_str(), "wb");
  if (!file) return;
  const std::string text = KelSavedFolderText(folder);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

int KelOpenPicture(const std::string& picture) {
  const std::string program = KelProgramPath(KelSelfPath());
  std::string commandLine;
  if (program.empty() || !KelStartCommandLine(program, picture, &commandLine)) return 0;
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  const std::string folder = KelParent(program);
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &process))
    return 0;
  // Closing the handles leaves the new process running; they are only this side's references to
  // it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 1;
}
