// The program as a user meets it, driven from outside: one first instance
// runs for the whole suite, second starts come and go beside it, and the
// exit and a restart close the suite. The cases run in order.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "program_run.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr UINT kTestHookCanvasMsg = WM_APP + 0x100;

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int64_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The first line of another process's message box (list box 100). Across
// processes the list box hands its text over in UTF-16.
std::string ListLine(HWND box) {
  wchar_t wide[256] = L"";
  SendMessageW(GetDlgItem(box, 100), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(wide));
  char line[512] = "";
  WideCharToMultiByte(932, 0, wide, -1, line, sizeof(line), nullptr, nullptr);
  return line;
}

void WaitBoxGone(HWND box) {
  for (int i = 0; i < 200 && IsWindow(box); ++i) Sleep(25);
}

class AppRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new TestFolder();
    s_run = new ProgramRun(s_folder->Path());
    // Another program's temporary file, which the exit must leave alone.
    FILE* f = std::fopen(s_folder->File("other.tmp").c_str(), "wb");
    if (f) std::fclose(f);
    s_started = s_run->StartFrame();
  }
  static void TearDownTestSuite() {
    delete s_run;
    delete s_folder;
  }
  void SetUp() override { ASSERT_TRUE(s_started) << "the frame did not appear"; }

  static HWND Frame() { return s_run->Frame(); }
  static HWND StatusBar() { return FindWindowExA(Frame(), nullptr, "StatusBarClass", nullptr); }

  static TestFolder* s_folder;
  static ProgramRun* s_run;
  static bool s_started;
};
TestFolder* AppRun::s_folder = nullptr;
ProgramRun* AppRun::s_run = nullptr;
bool AppRun::s_started = false;

TEST_F(AppRun, FrameAndSplashAppear) {
  EXPECT_TRUE(s_run->WaitLog("splash shown"));
  ASSERT_NE(StatusBar(), nullptr);
  EXPECT_EQ(GetDlgCtrlID(StatusBar()), 2);
  // The splash closes by itself a little over four seconds after the start.
  EXPECT_TRUE(s_run->WaitLog("splash closed", 15000));
}

// Status messages sent to the frame reach the bar: its window text follows
// the message area.
TEST_F(AppRun, StatusMessagesThroughTheFrame) {
  struct Case {
    WPARAM code;
    LPARAM value;
    const char* shown;
  };
  const Case cases[] = {
      {3, 50, "処理中です： 50％完了"},
      {0x10004, 7, "ファイルを読み込み中：  7％完了"},  // only the low word is the code
      {5, 100, "ファイルを書き込み中：100％完了"},
      {0, 0, ""},  // no lasting text yet
      {6, MAKELPARAM(10, 20), ""},  // a rectangle start alone shows nothing
      {7, MAKELPARAM(5, 30), "[5,20]-[10,30], ｻｲｽﾞ[6x11],中心[7,25]"},
      {6, MAKELPARAM(static_cast<WORD>(-4), 2), "[5,20]-[10,30], ｻｲｽﾞ[6x11],中心[7,25]"},
      {7, MAKELPARAM(3, static_cast<WORD>(-6)), "[-4,-6]-[3,2], ｻｲｽﾞ[8x9],中心[0,-2]"},
      {99, 0, "[-4,-6]-[3,2], ｻｲｽﾞ[8x9],中心[0,-2]"},  // unknown codes change nothing
  };
  for (const Case& c : cases) {
    SendMessageA(Frame(), WM_USER, c.code, c.value);
    EXPECT_EQ(TextOf(StatusBar()), c.shown) << "code " << c.code;
  }
  SendMessageA(StatusBar(), WM_USER + 8, 0, 0);
  EXPECT_EQ(TextOf(StatusBar()), "[Lumivo]");
}

TEST_F(AppRun, SecondStartHandsItsFilesOver) {
  std::string a = s_folder->File("first.bmp"), b = s_folder->File("second picture.bmp");
  HANDLE second = s_run->Start({"first.bmp", "second picture.bmp"});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(WaitExit(second), 0);
  CloseHandle(second);
  // No reader takes the files, so each open ends in the program's message
  // box; answering it lets the next one come.
  for (const std::string& path : {a, b}) {
    ASSERT_TRUE(s_run->WaitLog("open " + path));
    HWND box = FindProcessWindow(s_run->FramePid(), "#32770", "Lumivo");
    ASSERT_NE(box, nullptr) << path;
    EXPECT_EQ(ListLine(box), "ファイルを開けません。");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
  }
  std::vector<std::string> log = s_run->Log();
  auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
  EXPECT_LT(at("drop " + a), at("drop " + b));
  EXPECT_LT(at("open " + a), at("open " + b));
  EXPECT_TRUE(IsWindow(Frame()));
}

TEST_F(AppRun, SecondStartWithoutFilesSaysSo) {
  HANDLE second = s_run->Start();
  ASSERT_NE(second, nullptr);
  HWND box = FindProcessWindow(GetProcessId(second), "#32770", "Lumivo");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ListLine(box), "複数起動することはできません。");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(WaitExit(second), 0);
  CloseHandle(second);
  EXPECT_TRUE(IsWindow(Frame()));
}

// A path pointer is never taken from another process: a posted open command
// is dropped, a sent one refused.
TEST_F(AppRun, OpenCommandOnlyFromTheProgramItself) {
  auto served = [] {
    std::vector<std::string> log = s_run->Log();
    return std::count(log.begin(), log.end(), "command 10007 frame 0");
  };
  auto before = served();
  PostMessageA(Frame(), WM_COMMAND, 10007, 0x1234);
  SendMessageA(Frame(), WM_COMMAND, 10007, 0x1234);
  EXPECT_TRUE(s_run->WaitLog("command 10007 refused"));
  // Posted messages come in order: once this one is served, so was the open.
  PostMessageA(Frame(), WM_COMMAND, 12003, 0);
  EXPECT_TRUE(s_run->WaitLog("command 12003 frame 0"));
  EXPECT_EQ(served(), before);

  // A modal loop dispatches posted messages itself: a 10007 posted while the
  // program's message box is up is refused there too.
  PostMessageA(Frame(), WM_COMMAND, 10008, 0);  // no clipboard picture: a box says so
  HWND box = FindProcessWindow(s_run->FramePid(), "#32770", "Lumivo");
  ASSERT_NE(box, nullptr);
  auto refused = [] {
    std::vector<std::string> log = s_run->Log();
    return std::count(log.begin(), log.end(), "command 10007 refused");
  };
  auto refusedBefore = refused();
  PostMessageA(Frame(), WM_COMMAND, 10007, 0x1234);
  for (int i = 0; i < 200 && refused() == refusedBefore; ++i) Sleep(50);
  EXPECT_EQ(refused(), refusedBefore + 1);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(s_run->WaitLog("command 10008 frame 1"));
  EXPECT_EQ(served(), before);
}

TEST_F(AppRun, CommandsReachTheFrameOrTheActiveCanvas) {
  SendMessageA(Frame(), kTestHookCanvasMsg, 0, 0);
  ASSERT_TRUE(s_run->WaitLog("test canvas made"));
  struct Case {
    int id;
    bool toCanvas;        // the frame passes it on
    const char* dialog;   // the caption of the dialog it opens, cancelled; null: none
  };
  const Case cases[] = {
      {12000, false, nullptr},  // tile: the frame's own
      {12001, false, nullptr},  // cascade
      {12003, false, nullptr},  // arrange icons
      {11000, true, "表示設定"},  // display options: served, then passed on
      {13001, true, ""},        // about box (no caption)
      {22001, true, "チャンネルロック"},
      {14010, true, nullptr},   // undo: the canvas's
      {21001, true, nullptr},   // stroke the outline
      {23000, true, nullptr},   // selection display
      {25000, true, nullptr},   // new layer
  };
  for (const Case& c : cases) {
    std::string id = "command " + std::to_string(c.id);
    if (c.dialog) {
      // The dialog holds the command until it is closed.
      PostMessageA(Frame(), WM_COMMAND, static_cast<WPARAM>(c.id), 0);
      HWND dialog = FindProcessWindow(s_run->FramePid(), "#32770", c.dialog);
      ASSERT_NE(dialog, nullptr) << c.id;
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      ASSERT_TRUE(s_run->WaitLog(id + " canvas")) << c.id;
    } else {
      SendMessageA(Frame(), WM_COMMAND, static_cast<WPARAM>(c.id), 0);
    }
    std::vector<std::string> log = s_run->Log();
    EXPECT_TRUE(Contains(log, id + (c.toCanvas ? " frame 1" : " frame 0"))) << c.id;
    EXPECT_EQ(Contains(log, id + " canvas"), c.toCanvas) << c.id;
  }
  // Close all: the new layer left the picture modified, so the canvas asks;
  // "No" lets it go unsaved.
  PostMessageA(Frame(), WM_COMMAND, 12002, 0);
  HWND box = FindProcessWindow(s_run->FramePid(), "#32770", "Lumivo");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ListLine(box), "画像に変更があります。保存しますか？");
  PostMessageA(box, WM_COMMAND, IDNO, 0);
  WaitBoxGone(box);
  ASSERT_TRUE(s_run->WaitLog("command 12002 frame 0"));
  HWND client = FindWindowExA(Frame(), nullptr, "MDIClient", nullptr);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(FindWindowExA(client, nullptr, "CanvClass", nullptr), nullptr);
}

// File > New: the new-image dialog of the running program takes a size, and
// OK brings a canvas window of that size, which the status bar reports.
TEST_F(AppRun, FileNewOpensACanvasOfTheChosenSize) {
  PostMessageA(Frame(), WM_COMMAND, 10002, 0);
  HWND dialog = FindProcessWindow(s_run->FramePid(), "#32770", "新規作成");
  ASSERT_NE(dialog, nullptr);
  SendMessageA(GetDlgItem(dialog, 100), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("321"));
  SendMessageA(GetDlgItem(dialog, 102), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("123"));
  SendMessageA(GetDlgItem(dialog, 300), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("150"));
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(s_run->WaitLog("command 10002 frame 0"));
  HWND client = FindWindowExA(Frame(), nullptr, "MDIClient", nullptr);
  ASSERT_NE(client, nullptr);
  HWND canvas = FindWindowExA(client, nullptr, "CanvClass", nullptr);
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(IsWindowVisible(canvas));
  const std::string info = "[名前なし] [321x123 ﾋﾟｸｾﾙ]";
  for (int i = 0; i < 200 && TextOf(StatusBar()) != info; ++i) Sleep(25);
  EXPECT_EQ(TextOf(StatusBar()), info);
  // The unchanged canvas closes without a question.
  SendMessageA(Frame(), WM_COMMAND, 12002, 0);
  EXPECT_EQ(FindWindowExA(client, nullptr, "CanvClass", nullptr), nullptr);
}

bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines)
    if (line.compare(0, start.size(), start) == 0) return true;
  return false;
}

// The main tool bar's buttons issue their commands to the frame; without a
// canvas those the frame's menu lacks ignore the click. (The scratch folder
// holds no settings, so the bar is switched off and its buttons never paint;
// the grey state of a painted button is tested in tool_bar_test.cpp.)
TEST_F(AppRun, ToolBarButtonsSendTheirCommands) {
  HWND bar = FindWindowExA(Frame(), nullptr, "ToolBarClass", nullptr);
  ASSERT_NE(bar, nullptr);
  int buttons = 0;
  for (HWND w = FindWindowExA(bar, nullptr, "ToolBarIconClass", nullptr); w;
       w = FindWindowExA(bar, w, "ToolBarIconClass", nullptr))
    ++buttons;
  EXPECT_EQ(buttons, 16);
  auto click = [&](int index) {
    SendMessageA(GetDlgItem(bar, index), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  };
  click(3);  // save: not in the frame's menu
  // New image opens its modal dialog: posted, so that this test can cancel it.
  PostMessageA(GetDlgItem(bar, 0), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  HWND dialog = FindProcessWindow(s_run->FramePid(), "#32770", "新規作成");
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(s_run->WaitLog("command 10002 frame 1"));
  EXPECT_FALSE(HasLineStarting(s_run->Log(), "command 10004 "));

  SendMessageA(Frame(), kTestHookCanvasMsg, 0, 0);
  ASSERT_TRUE(s_run->WaitLog("test canvas made"));
  click(13);  // zoom in: the canvas's own
  ASSERT_TRUE(s_run->WaitLog("command 11014 canvas"));
  PostMessageA(Frame(), WM_COMMAND, 12002, 0);
  EXPECT_TRUE(s_run->WaitLog("command 12002 frame 0"));
}

// Wine has neither a printer nor the system's colour-matching set-up: both
// commands say so, and the colour-management settings written at start stay.
TEST_F(AppRun, PrintAndColourManagementSayWhatThisSystemLacks) {
  EXPECT_EQ(FileSize(s_folder->File("colmatch.ini")), 6172);
  // Every command posted before this one is served first, so no earlier
  // close can take the canvas made next.
  auto count = [](const std::string& line) {
    const std::vector<std::string> lines = s_run->Log();
    return std::count(lines.begin(), lines.end(), line);
  };
  const auto closes = count("command 12002 frame 0");
  PostMessageA(Frame(), WM_COMMAND, 12002, 0);
  for (int i = 0; i < 400 && count("command 12002 frame 0") == closes; ++i) Sleep(25);
  SendMessageA(Frame(), kTestHookCanvasMsg, 0, 0);
  HWND client = FindWindowExA(Frame(), nullptr, "MDIClient", nullptr);
  ASSERT_NE(FindWindowExA(client, nullptr, "CanvClass", nullptr), nullptr);
  const struct {
    int command;
    const char* line;
  } cases[] = {{10005, "プリンタドライバがインストールされていません。"},
               {10018, "このシステムには色の管理の設定画面（icmui.dll）がないため、"}};
  for (const auto& c : cases) {
    PostMessageA(Frame(), WM_COMMAND, c.command, 0);
    HWND box = FindProcessWindow(s_run->FramePid(), "#32770", "Lumivo");
    ASSERT_NE(box, nullptr) << c.command;
    EXPECT_EQ(ListLine(box), c.line);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    WaitBoxGone(box);
  }
  // The command writes the settings again once its box is closed.
  SendMessageA(Frame(), WM_COMMAND, 12002, 0);
  EXPECT_EQ(FileSize(s_folder->File("colmatch.ini")), 6172);
}

TEST_F(AppRun, ExitWritesEverySettingsFileAndARestartReadsThemBack) {
  SetWindowPos(Frame(), nullptr, 50, 60, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(s_run->Close());
  struct Case {
    const char* name;
    int64_t size;
  };
  const Case files[] = {
      {"env_.env", 2864},   {"palette\\pal.env", 18560}, {"fhist.dat", 2048}, {"initdir.dat", 265},
      {"pen.dat", 6400},    {"pensize.dat", 5},          // "1 1" and CR LF
      {"canvsize.dat", 91},                              // the ten built-in sizes
      {"tone.dat", 1536},                                // six texture paths
  };
  for (const Case& f : files) EXPECT_EQ(FileSize(s_folder->File(f.name)), f.size) << f.name;
  EXPECT_EQ(FileSize(s_folder->File("other.tmp")), 0) << "another program's file was deleted";

  FILE* env = std::fopen(s_folder->File("env_.env").c_str(), "rb");
  ASSERT_NE(env, nullptr);
  int32_t head[3] = {};
  EXPECT_EQ(std::fread(head, sizeof(head), 1, env), 1u);
  std::fclose(env);
  EXPECT_EQ(head[0], 0);
  EXPECT_EQ(head[1], 50 | 60 << 16);
  EXPECT_EQ(head[2], 700 | 500 << 16);
  // The new-image size of the run, remembered for the next one.
  struct Remembered {
    long offset;
    int32_t value;
  } remembered[] = {{1404, 321}, {1408, 123}, {1432, 150}};
  env = std::fopen(s_folder->File("env_.env").c_str(), "rb");
  ASSERT_NE(env, nullptr);
  for (const Remembered& r : remembered) {
    int32_t value = 0;
    std::fseek(env, r.offset, SEEK_SET);
    EXPECT_EQ(std::fread(&value, sizeof(value), 1, env), 1u);
    EXPECT_EQ(value, r.value) << r.offset;
  }
  std::fclose(env);

  ProgramRun again(s_folder->Path());
  ASSERT_TRUE(again.StartFrame());
  RECT r;
  GetWindowRect(again.Frame(), &r);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right - r.left, 700);
  EXPECT_EQ(r.bottom - r.top, 500);
  EXPECT_TRUE(again.Close());
}

}  // namespace
