// Opening and saving pictures in the running program, with its plug-ins
// beside it: files named on the command line open by their full paths with
// their pixels and resolution, a damaged one gets the message, and Save As
// writes each format so that it opens again as it was.
#include <gtest/gtest.h>

#include <windows.h>
#include <dlgs.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_run.h"
#include "tests/rig/test_folder.h"

namespace {

std::string ProgramFolder() {
  const std::string exe = LUMIVO_EXE;
  return exe.substr(0, exe.find_last_of("\\/") + 1);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Place(const std::string& from, const std::string& to) {
  return CreateHardLinkA(to.c_str(), from.c_str(), nullptr) || CopyFileA(from.c_str(), to.c_str(), FALSE);
}

// The plug-in folders and exfile.dll of the build, beside the copied program.
bool AddPlugins(const std::string& folder) {
  bool ok = Place(ProgramFolder() + "exfile.dll", folder + "exfile.dll");
  for (const char* sub : {"file_r", "file_w"}) {
    CreateDirectoryA((folder + sub).c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((ProgramFolder() + sub + "\\*.dll").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
      ok = Place(ProgramFolder() + sub + "\\" + found.cFileName, folder + sub + "\\" + found.cFileName) && ok;
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  return ok;
}

std::string Fixture(const std::string& name) { return ProgramFolder() + "tests\\plugins\\fixtures\\" + name; }

// The checksum that the program's test log gives an opened canvas of one
// layer, from ImageMagick's decode of a fixture (red, green, blue, alpha).
std::string ExpectedSum(const std::string& fixture) {
  const std::string rgba = ReadFile(Fixture(fixture + ".rgba"));
  uint32_t sum = 2166136261u;
  for (size_t i = 0; i < rgba.size(); i += 4)
    for (int c : {2, 1, 0}) sum = (sum ^ static_cast<uint8_t>(rgba[i + c])) * 16777619u;
  for (size_t i = 3; i < rgba.size(); i += 4) sum = (sum ^ static_cast<uint8_t>(rgba[i])) * 16777619u;
  char text[16];
  std::snprintf(text, sizeof(text), "%08x", sum);
  return text;
}

// The first line of another process's message box (list box 100).
std::string BoxLine(HWND box) {
  wchar_t wide[256] = L"";
  SendMessageW(GetDlgItem(box, 100), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(wide));
  char line[512] = "";
  WideCharToMultiByte(932, 0, wide, -1, line, sizeof(line), nullptr, nullptr);
  return line;
}

// The entries of another process's combo box (handed over in UTF-16).
std::vector<std::string> ComboTexts(HWND combo) {
  std::vector<std::string> items;
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t wide[512] = L"";
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
    char text[1024] = "";
    WideCharToMultiByte(932, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
    items.push_back(text);
  }
  return items;
}

// Chooses the file type whose entry ends with the pattern and types the name
// in a Save As dialog of the running program, then presses OK.
void ChooseAndSave(HWND dialog, const char* type, const char* name) {
  HWND types = GetDlgItem(dialog, cmb1);
  const std::vector<std::string> items = ComboTexts(types);
  const std::string pattern = type;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].size() >= pattern.size() && items[i].compare(items[i].size() - pattern.size(), pattern.size(), pattern) == 0) {
      SendMessageA(types, CB_SETCURSEL, i, 0);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
    }
  for (int id : {edt1, cmb13})
    if (HWND edit = GetDlgItem(dialog, id)) SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

void WaitGone(HWND window) {
  for (int i = 0; i < 200 && IsWindow(window); ++i) Sleep(25);
}

class AppFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new TestFolder();
    s_plugins = AddPlugins(s_folder->Path());
    for (const char* name : {"dpi300.png", "truncated-rgb.png"})
      CopyFileA(Fixture(name).c_str(), s_folder->File(name).c_str(), FALSE);
    s_run = new ProgramRun(s_folder->Path());
  }
  static void TearDownTestSuite() {
    delete s_run;
    delete s_folder;
  }
  void SetUp() override { ASSERT_TRUE(s_plugins); }

  static std::string OpenedLine() {
    for (const std::string& line : s_run->Log())
      if (line.rfind("opened ", 0) == 0) return line;
    return "";
  }
  static std::vector<std::string> OpenedLines() {
    std::vector<std::string> lines;
    for (const std::string& line : s_run->Log())
      if (line.rfind("opened ", 0) == 0) lines.push_back(line);
    return lines;
  }
  static HWND Canvas() {
    HWND client = FindWindowExA(s_run->Frame(), nullptr, "MDIClient", nullptr);
    return client ? FindWindowExA(client, nullptr, "CanvClass", nullptr) : nullptr;
  }
  // Opens a file in the running program as a second start hands it over.
  static void OpenInRunning(const std::string& path) {
    HANDLE second = s_run->Start({path});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(WaitExit(second), 0);
    CloseHandle(second);
  }

  static TestFolder* s_folder;
  static ProgramRun* s_run;
  static bool s_plugins;
};
TestFolder* AppFiles::s_folder = nullptr;
ProgramRun* AppFiles::s_run = nullptr;
bool AppFiles::s_plugins = false;

// Relative names of the command line become full paths; the good file opens
// with its pixels, the damaged one gets the box and no canvas.
TEST_F(AppFiles, CommandLineFilesOpenByTheirFullPaths) {
  HANDLE first = s_run->Start({"dpi300.png", "truncated-rgb.png"});
  ASSERT_NE(first, nullptr);
  const DWORD pid = GetProcessId(first);
  ASSERT_TRUE(s_run->WaitLog("open " + s_folder->File("dpi300.png"), 30000));
  ASSERT_TRUE(s_run->WaitLog("open " + s_folder->File("truncated-rgb.png")));
  EXPECT_EQ(OpenedLine(), "opened 64x48 layers 1 dpi 300 sum " + ExpectedSum("dpi300.png"));
  HWND box = FindProcessWindow(pid, "#32770", "Lumivo");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxLine(box), "ファイルを開けません。");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  WaitGone(box);
  EXPECT_EQ(OpenedLines().size(), 1u);
  // The later cases start an instance of their own.
  if (HWND frame = FindProcessWindow(pid, "kel_", "Lumivo")) PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitExit(first), 0);
  CloseHandle(first);
}

// Save As each format through the dialog of the running program, then open
// the saved file: the same size, resolution and (lossless formats) pixels.
TEST_F(AppFiles, SaveAsEachFormatOpensAgainAsItWas) {
  ASSERT_TRUE(s_run->StartFrame());
  const std::string sum = ExpectedSum("dpi300.png");
  struct Case {
    const char* type;   // the end of the file type's entry
    const char* name;
    bool lossless;
  } cases[] = {{"[*.png]", "out-png", true}, {"[*.bmp]", "out-bmp", true}, {"[*.tif]", "out-tif", true},
               {"[*.zka]", "out-zka", true}, {"[*.jpg]", "out-jpg", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenInRunning(s_folder->File("dpi300.png"));
    for (int i = 0; i < 200 && !Canvas(); ++i) Sleep(50);
    ASSERT_NE(Canvas(), nullptr);
    PostMessageA(s_run->Frame(), WM_COMMAND, 10006, 0);
    HWND dialog = nullptr;
    for (int i = 0; i < 300 && !dialog; ++i) {
      HWND found = FindProcessWindow(s_run->FramePid(), "#32770", nullptr, 50);
      if (found && GetDlgItem(found, cmb1)) dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    ChooseAndSave(dialog, c.type, c.name);
    const std::string ext = std::string(c.type).substr(3, std::strlen(c.type) - 4);
    const std::string saved = s_folder->File(std::string(c.name) + "." + ext);
    for (int i = 0; i < 200 && GetFileAttributesA(saved.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
    ASSERT_NE(GetFileAttributesA(saved.c_str()), INVALID_FILE_ATTRIBUTES) << saved;
    // The saved canvas closes without a question, then the file opens.
    SendMessageA(s_run->Frame(), WM_COMMAND, 12002, 0);
    ASSERT_EQ(Canvas(), nullptr);
    const size_t before = OpenedLines().size();
    OpenInRunning(saved);
    for (int i = 0; i < 200 && OpenedLines().size() == before; ++i) Sleep(50);
    ASSERT_GT(OpenedLines().size(), before);
    const std::string line = OpenedLines().back();
    EXPECT_EQ(line.substr(0, std::strlen("opened 64x48 layers 1 dpi 300")), "opened 64x48 layers 1 dpi 300");
    if (c.lossless) EXPECT_EQ(line, "opened 64x48 layers 1 dpi 300 sum " + sum);
    SendMessageA(s_run->Frame(), WM_COMMAND, 12002, 0);
  }
}

// Saving over a file that may not be written: the program says so, and
// the file keeps its bytes.
TEST_F(AppFiles, ASaveThatCannotReplaceTheFileSaysSo) {
  if (!s_run->Frame()) ASSERT_TRUE(s_run->StartFrame());
  const std::string target = s_folder->File("locked.png");
  CopyFileA(Fixture("rgb.png").c_str(), target.c_str(), FALSE);
  const std::string before = ReadFile(target);
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
  OpenInRunning(s_folder->File("dpi300.png"));
  for (int i = 0; i < 200 && !Canvas(); ++i) Sleep(50);
  ASSERT_NE(Canvas(), nullptr);
  PostMessageA(s_run->Frame(), WM_COMMAND, 10006, 0);
  HWND dialog = nullptr;
  for (int i = 0; i < 300 && !dialog; ++i) {
    HWND found = FindProcessWindow(s_run->FramePid(), "#32770", nullptr, 50);
    if (found && GetDlgItem(found, cmb1)) dialog = found;
  }
  ASSERT_NE(dialog, nullptr);
  ChooseAndSave(dialog, "[*.png]", "locked.png");
  // First the question, then the failure.
  HWND question = FindProcessWindow(s_run->FramePid(), "#32770", "Lumivo");
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(BoxLine(question), "上書きしてよろしいですか？");
  PostMessageA(question, WM_COMMAND, IDYES, 0);
  WaitGone(question);
  HWND failure = FindProcessWindow(s_run->FramePid(), "#32770", "Lumivo");
  ASSERT_NE(failure, nullptr);
  EXPECT_EQ(BoxLine(failure), "保存に失敗しました。");
  PostMessageA(failure, WM_COMMAND, IDOK, 0);
  WaitGone(failure);
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFile(target), before);
  SendMessageA(s_run->Frame(), WM_COMMAND, 12002, 0);
}

}  // namespace
