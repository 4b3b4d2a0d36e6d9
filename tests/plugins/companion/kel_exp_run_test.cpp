// The file list itself under Wine: started on a folder of pictures in a
// program folder of the test's own (with a stand-in for the program that
// records how it was started), read through its list box, refreshed,
// walked through, opening a picture, and closed as the program closes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/rig/bmp_builder.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr int kListId = 100;  // the list box's id in the file list's window
const std::string kHyo = "\x95\x5C";  // a character whose trail byte is 0x5C
const std::string kShashin = "\x8E\xCA\x90\x5E";

template <typename Ready>
bool WaitFor(int timeoutMs, const Ready& ready) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (ready()) return true;
    if (GetTickCount() - start >= static_cast<DWORD>(timeoutMs)) return false;
    Sleep(25);
  }
}

std::string ReadFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "";
  std::string bytes;
  char block[512];
  for (size_t n; (n = std::fread(block, 1, sizeof(block), file)) > 0;) bytes.append(block, n);
  std::fclose(file);
  return bytes;
}

// A program folder "kel <x> run" (a blank and a character ending in 0x5C)
// with exp\kel_exp.exe, the recording stand-in as lumivo.exe, and a folder of
// two small pictures, a text file and a sub-folder.
class KelExpRun : public ::testing::Test {
 protected:
  void SetUp() override {
    m_program = m_scratch.File("kel " + kHyo + " run");
    m_pictures = m_program + "\\my pictures";
    for (const std::string& folder : {m_program, m_program + "\\exp", m_pictures, m_pictures + "\\sub"})
      ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    ASSERT_TRUE(CopyFileA(KEL_EXP_EXE, (m_program + "\\exp\\kel_exp.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(COMPANION_STUB_EXE, (m_program + "\\lumivo.exe").c_str(), FALSE));
    const std::vector<uint8_t> picture = BuildBmp(BmpLayout{}, [](int x, int y) { return BmpPattern(24, x, y); });
    for (const std::string& name : {kShashin + " 1.bmp", std::string("b.bmp")})
      ASSERT_TRUE(WriteBytes(m_pictures + "\\" + name, picture)) << name;
    ASSERT_TRUE(WriteBytes(m_pictures + "\\note.txt", {'n', 'o'}));
  }

  void TearDown() override {
    if (m_process.hProcess) {
      if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_process.hProcess, 1);
      CloseHandle(m_process.hProcess);
      CloseHandle(m_process.hThread);
    }
  }

  // Starts the list with the command line's argument (none when empty) and
  // finds its window once it shows a folder.
  HWND Start(const std::string& argument) {
    const std::string exe = m_program + "\\exp\\kel_exp.exe";
    std::string line = "\"" + exe + "\"" + (argument.empty() ? "" : " \"" + argument + "\"");
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_process))
      return nullptr;
    HWND window = nullptr;
    WaitFor(20000, [&] {
      window = FindWindowA("kel_exp_class_name", nullptr);
      DWORD pid = 0;
      if (window) GetWindowThreadProcessId(window, &pid);
      // The title names the folder once its lines are in the list.
      return window && pid == m_process.dwProcessId && Title(window).find(" - ") != std::string::npos;
    });
    return window;
  }

  static HWND List(HWND window) { return FindWindowExA(window, nullptr, "LISTBOX", nullptr); }

  static std::vector<std::string> Lines(HWND window) {
    HWND list = List(window);
    std::vector<std::string> lines;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    // Read as UTF-16 and turned into the code page here: Wine hands an ANSI
    // caller of another process the list box's text as UTF-16.
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t wide[MAX_PATH + 4] = L"";
      char text[2 * MAX_PATH + 8] = "";
      if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < static_cast<LRESULT>(MAX_PATH + 4))
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide));
      WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
      lines.push_back(text);
    }
    return lines;
  }

  static std::string Title(HWND window) {
    char text[512] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
  }

  // A double click on a line, as the list box reports it to its window.
  static void DoubleClick(HWND window, int line) {
    HWND list = List(window);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(kListId, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
  }

  bool Ended(int timeoutMs) { return WaitForSingleObject(m_process.hProcess, timeoutMs) == WAIT_OBJECT_0; }

  TestFolder m_scratch;
  std::string m_program;
  std::string m_pictures;
  PROCESS_INFORMATION m_process = {};
};

TEST_F(KelExpRun, ListsRefreshesWalksAndOpensAPictureInTheProgram) {
  HWND window = Start(m_pictures);
  ASSERT_NE(window, nullptr);
  const std::vector<std::string> first = {"[..]", "[sub]", "b.bmp", kShashin + " 1.bmp"};
  EXPECT_EQ(Lines(window), first);
  EXPECT_EQ(Title(window), "\x83\x74\x83\x40\x83\x43\x83\x8B\x88\xEA\x97\x97 - " + m_pictures);

  // Files dropped on the program: the list is read again.
  ASSERT_TRUE(WriteBytes(m_pictures + "\\c.JPG", {0xFF, 0xD8}));
  SendMessageA(window, WM_USER + 10, 0, 0);
  const std::vector<std::string> refreshed = {"[..]", "[sub]", "b.bmp", "c.JPG", kShashin + " 1.bmp"};
  EXPECT_EQ(Lines(window), refreshed);

  // Into the sub-folder and back up.
  DoubleClick(window, 1);
  EXPECT_EQ(Lines(window), std::vector<std::string>{"[..]"});
  EXPECT_EQ(Title(window).substr(Title(window).size() - 4), "\\sub");
  DoubleClick(window, 0);
  EXPECT_EQ(Lines(window), refreshed);

  // A picture starts the program beside the list's parent folder with the
  // picture's full path, both quoted for their blanks.
  const std::string ran = m_program + "\\lumivo.exe.ran";
  DoubleClick(window, 4);
  ASSERT_TRUE(WaitFor(10000, [&] { return !ReadFile(ran).empty(); }));
  EXPECT_EQ(ReadFile(ran), "\"" + m_program + "\\lumivo.exe\" \"" + m_pictures + "\\" + kShashin + " 1.bmp\"");
  EXPECT_TRUE(IsWindow(window));

  // The program closes the list with WM_DESTROY; the folder is kept for the
  // next start.
  SendMessageA(window, WM_DESTROY, 0, 0);
  EXPECT_TRUE(Ended(10000));
  EXPECT_EQ(ReadFile(m_program + "\\exp\\kel_exp.ini"), m_pictures + "\r\n");
}

TEST_F(KelExpRun, StartsInTheSavedFolderAndClosesOnWmClose) {
  const struct {
    std::string saved;
    bool used;
  } cases[] = {{m_pictures + "\\sub\r\n", true},
               {m_pictures + "\\missing\r\n", false},
               {std::string("\x01\x02garbage", 9), false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteBytes(m_program + "\\exp\\kel_exp.ini", std::vector<uint8_t>(c.saved.begin(), c.saved.end())));
    HWND window = Start("");
    ASSERT_NE(window, nullptr) << c.saved;
    const bool inSaved = Title(window).size() >= 4 && Title(window).substr(Title(window).size() - 4) == "\\sub";
    EXPECT_EQ(inSaved, c.used) << c.saved << Title(window);
    if (c.used) {
      EXPECT_EQ(Lines(window), std::vector<std::string>{"[..]"});
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Ended(10000)) << c.saved;
    CloseHandle(m_process.hProcess);
    CloseHandle(m_process.hThread);
    m_process = {};
  }
}

}  // namespace
