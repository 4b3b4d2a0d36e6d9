// The small Windows routines of the image core's helper layer: library
// versions, automatic playing, the message pump, and paths on the disk.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "core/base/auto_play.h"
#include "core/base/dll_version.h"
#include "core/base/path_fs.h"
#include "core/base/path_text.h"
#include "core/base/win_util.h"
#include "tests/rig/test_folder.h"

namespace {

// The test library built beside the test program; it reports 5.82.
const char kVersionLibrary[] = "lumivo_version_test.dll";

std::string ProgramFolder() {
  char path[MAX_PATH];
  std::string folder(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
  return folder.substr(0, folder.rfind('\\') + 1);
}

TEST(DllVersion, LoadsFullPathsAndSystemLibrariesOnly) {
  const std::string full = ProgramFolder() + kVersionLibrary;
  ASSERT_NE(GetFileAttributesA(full.c_str()), INVALID_FILE_ATTRIBUTES) << full;
  struct Case {
    std::string name;
    int version;
  } cases[] = {
      {full, 5 * 65536 + 82},
      // A bare name comes from the system folder, never from the program's.
      {kVersionLibrary, 0},
      {std::string(".\\") + kVersionLibrary, 0},
      {ProgramFolder() + "missing.dll", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetDllVersion(c.name.c_str()), c.version) << c.name;
  EXPECT_EQ(GetDllVersion(nullptr), 0);
  // A system library that has no DllGetVersion, and one that has.
  EXPECT_EQ(GetDllVersion("kernel32.dll"), 0);
  EXPECT_GE(GetDllVersion("comctl32.dll"), 5 * 65536);
}

// The user's Explorer policy value, or -1 when it is absent.
long long ExplorerPolicy() {
  DWORD value = 0, bytes = sizeof(value), type = 0;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer", 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return -1;
  const LONG status = RegQueryValueExA(key, "NoDriveTypeAutoRun", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? value : -1;
}

TEST(AutoPlay, AnswersTheShellsMessageWithoutTouchingThePolicy) {
  const long long before = ExplorerPolicy();
  const UINT message = RegisterWindowMessageA("QueryCancelAutoPlay");
  AutoPlayDisable();
  EXPECT_EQ(IsAutoPlayMessage(message), 1);
  EXPECT_EQ(IsAutoPlayMessage(WM_USER), 0);
  EXPECT_EQ(IsAutoPlayMessage(0), 0);
  EXPECT_EQ(ExplorerPolicy(), before);
  AutoPlayRestore();
  EXPECT_EQ(ExplorerPolicy(), before);
}

int g_received = 0;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 7) ++g_received;
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(PumpMessages, DispatchesEveryWaitingMessage) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CountingProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "LumivoPumpTest";
  RegisterClassA(&wc);
  HWND window = CreateWindowA("LumivoPumpTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  g_received = 0;
  for (int i = 0; i < 3; ++i) PostMessageA(window, WM_USER + 7, 0, 0);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(g_received, 3);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_NOREMOVE));
  DestroyWindow(window);
}

TEST(PathFs, CreatesTreesAndFindsWhatExists) {
  TestFolder folder;
  const std::string deep = folder.File("one\\two\\three");
  EXPECT_EQ(PathExists(deep), 0);
  EXPECT_EQ(PathCreateTree(deep), 1);
  EXPECT_EQ(PathExists(deep), 1);
  EXPECT_EQ(PathCreateTree(deep + "\\"), 1);  // exists already
  const std::string file = folder.File("one\\file.txt");
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(PathCreateTree(file), 0);  // a file, not a folder
  EXPECT_EQ(PathCreateTree(file + "\\below"), 0);
  EXPECT_EQ(PathExists(file), 1);
  // Wildcards match nothing.
  EXPECT_EQ(PathExists(folder.File("one\\*.txt")), 0);
  EXPECT_EQ(PathCreateTree(folder.File("o?e\\x")), 0);

  // Relative paths are taken from the current folder as last read.
  char kept[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, kept);
  ASSERT_TRUE(SetCurrentDirectoryA(folder.File("one").c_str()));
  PathReadCurDir();
  EXPECT_EQ(PathCurDir() + "\\", folder.File("one\\"));
  EXPECT_EQ(PathMakeAbsolute("file.txt"), folder.File("one\\file.txt"));
  EXPECT_EQ(PathExists("file.txt"), 1);
  EXPECT_EQ(PathCreateTree("made\\here"), 1);
  SetCurrentDirectoryA(kept);
  EXPECT_EQ(PathExists(folder.File("one\\made\\here")), 1);
  PathReadCurDir();
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(PathFs, LongNamesComponentByComponent) {
  TestFolder folder;
  ASSERT_EQ(PathCreateTree(folder.File("LongFolderName\\Inner")), 1);
  struct Case {
    std::string path, ending;
  } cases[] = {
      // The names as they are stored, whatever the case asked.
      {"longfoldername\\INNER", "\\LongFolderName\\Inner"},
      {"LongFolderName\\Inner\\", "\\LongFolderName\\Inner\\"},
      // From the first component not found on, the rest stays as it was.
      {"longfoldername\\missing\\inner", "\\LongFolderName\\missing\\inner"},
      {"Long*\\inner", "\\Long*\\inner"},
  };
  for (const Case& c : cases) {
    const std::string got = PathLongName(folder.File(c.path));
    EXPECT_TRUE(EndsWith(got, c.ending)) << c.path << " gave " << got;
  }
  char shortName[MAX_PATH];
  if (GetShortPathNameA(folder.File("LongFolderName\\Inner").c_str(), shortName, MAX_PATH)) {
    EXPECT_TRUE(EndsWith(PathLongName(shortName), "\\LongFolderName\\Inner")) << shortName;
  }
}

}  // namespace
