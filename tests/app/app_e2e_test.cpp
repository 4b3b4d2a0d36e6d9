// The program as a user meets it, driven from outside: one first instance
// runs for the whole suite, second starts come and go beside it, and the
// exit and a restart close the suite. The cases run in order.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "program_run.h"
#include "res/ids.h"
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

// The files of a second start open in the running one, in argument order;
// a name that is no plain file path (a device, an over-long name) is skipped
// on its own with a status message, and the files after it still open.
TEST_F(AppRun, SecondStartHandsItsFilesOver) {
  std::string a = s_folder->File("first.bmp"), b = s_folder->File("second picture.bmp");
  const std::string device = "\\\\.\\COM1", tooLong(300, 'x');
  HANDLE second = s_run->Start({"first.bmp", device, tooLong, "second picture.bmp"});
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
    if (path == b) {  // the last skipped name is still shown
      EXPECT_EQ(TextOf(StatusBar()).substr(0, 60), ("ファイル名として開けないため飛ばしました：" + tooLong).substr(0, 60));
    }
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(50);
  }
  std::vector<std::string> log = s_run->Log();
  auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
  const auto end = static_cast<decltype(at(a))>(log.size());
  EXPECT_LT(at("drop " + a), at("drop skipped " + device));
  EXPECT_LT(at("drop skipped " + device), at("drop skipped " + tooLong));
  EXPECT_LT(at("drop skipped " + tooLong), at("drop " + b));
  EXPECT_LT(at("drop " + b), end);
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

// Messages whose wParam or lParam would be a pointer or a handle of the
// program: sent or posted by another process (this test), each is refused,
// also while the program's message box runs its own loop; the program goes
// on and the status bar keeps its text.
struct Forged {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  const char* refused;  // the line the program logs
};
const Forged kForged[] = {
    {WM_COMMAND, 10007, 0x1234, "command 10007 refused"},  // open the path at lParam
    {WM_COMMAND, 1034, 0x1234, "command 1034 refused"},    // the scanner's image block
    {WM_USER + 10, 0x1234, 0, "scanner image refused"},
    {WM_DROPFILES, 0x1234, 0, "drop refused"},
    {WM_USER, 14, 0x1234, "status text 14 refused"},       // a text to show
    {WM_USER, 0x1000F, 0x1234, "status text 15 refused"},  // only the low word is the code
};

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Sends and posts every forged message; each must be refused twice.
void SendAndPostForged(const ProgramRun& run) {
  for (const Forged& f : kForged) {
    const int before = Count(run.Log(), f.refused);
    DWORD_PTR result = 0;
    SendMessageTimeoutA(run.Frame(), f.message, f.wParam, f.lParam, SMTO_ABORTIFHUNG, 5000, &result);
    PostMessageA(run.Frame(), f.message, f.wParam, f.lParam);
    int now = before;
    for (int i = 0; i < 200 && now < before + 2; ++i) {
      Sleep(25);
      now = Count(run.Log(), f.refused);
    }
    EXPECT_EQ(now, before + 2) << f.refused;
  }
}

TEST_F(AppRun, PointersAndHandlesAreNeverTakenFromAnotherProcess) {
  auto served = [] { return Count(s_run->Log(), "command 10007 frame 0"); };
  const int before = served();
  const std::string shown = TextOf(StatusBar());
  SendAndPostForged(*s_run);
  EXPECT_TRUE(IsWindow(Frame()));
  EXPECT_EQ(TextOf(StatusBar()), shown);

  // A modal loop dispatches posted messages itself: while the program's
  // message box is up, each is refused there too.
  PostMessageA(Frame(), WM_COMMAND, 10008, 0);  // no clipboard picture: a box says so
  HWND box = FindProcessWindow(s_run->FramePid(), "#32770", "Lumivo");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ListLine(box), "クリップボードにデータがありません。");
  SendAndPostForged(*s_run);
  EXPECT_TRUE(IsWindow(box));
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(s_run->WaitLog("command 10008 frame 1"));
  EXPECT_EQ(served(), before);
  EXPECT_EQ(TextOf(StatusBar()), shown);
}

// The colour temperature of the canvas's menu opens its dialog, with the
// overview and the panel's region, and its close box ends it again.
TEST_F(AppRun, ColourTemperatureOpensItsDialogAndCloses) {
  SendMessageA(Frame(), kTestHookCanvasMsg, 0, 0);
  ASSERT_TRUE(s_run->WaitLog("test canvas made"));
  PostMessageA(Frame(), WM_COMMAND, CMD_CRCT_TEMPERATURE, 0);
  HWND dialog = FindProcessWindow(s_run->FramePid(), "#32770", "色温度");
  ASSERT_NE(dialog, nullptr);
  HWND panel = FindWindowExA(dialog, nullptr, "#32770", nullptr);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(FindWindowExA(dialog, nullptr, "OndoViewClass", nullptr), nullptr);
  EXPECT_NE(GetDlgItem(panel, IDC_ONDO_REGION), nullptr);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(panel, IDC_CRCT_REVERT))) << "nothing applied yet";
  PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  for (int i = 0; i < 250 && IsWindow(dialog); ++i) Sleep(20);
  EXPECT_FALSE(IsWindow(dialog));
}

// The tablet command opens the modeless tablet settings, with no tablet on
// this machine, and closes them again.
TEST_F(AppRun, TheTabletCommandOpensAndClosesItsSettings) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(Frame(), WM_COMMAND, 11023, 0, SMTO_ABORTIFHUNG, 5000, &result);
  HWND panel = FindProcessWindow(s_run->FramePid(), "#32770", "タブレット設定");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(GetWindow(panel, GW_OWNER), Frame());
  SendMessageTimeoutA(Frame(), WM_COMMAND, 11023, 0, SMTO_ABORTIFHUNG, 5000, &result);
  EXPECT_FALSE(IsWindow(panel));
}

// The camera input opens its dialog, which lists TWAIN first; Cancel closes
// it without an acquisition.
TEST_F(AppRun, CameraInputShowsItsDialog) {
  PostMessageA(Frame(), WM_COMMAND, 10019, 0);
  HWND dialog = FindProcessWindow(s_run->FramePid(), "#32770", "デジタルカメラから入力");
  ASSERT_NE(dialog, nullptr);
  HWND sources = GetDlgItem(dialog, 100);
  // The text itself does not cross processes under Wine: its length does.
  EXPECT_GE(SendMessageA(sources, LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(sources, LB_GETTEXTLEN, 0, 0), 5);  // "TWAIN"
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  // The dialog is gone once its command has ended after the Cancel, which a
  // loaded machine (the test entries run side by side) takes seconds for.
  for (int i = 0; i < 500 && IsWindow(dialog); ++i) Sleep(20);
  EXPECT_FALSE(IsWindow(dialog));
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

// While the colour temperature dialog works on a canvas, commands posted to
// the frame (close all, a new picture, close, the colour temperature again)
// wait rather than run inside the dialog's loop; the canvas stays, and once
// the dialog is closed they run in the order they came: close all takes the
// canvas, then the new-image dialog comes, and once it is cancelled the
// last two run.
TEST_F(AppRun, CommandsPostedWhileADialogRunsWaitForItsEnd) {
  SendMessageA(Frame(), kTestHookCanvasMsg, 0, 0);
  ASSERT_TRUE(s_run->WaitLog("test canvas made"));
  HWND client = FindWindowExA(Frame(), nullptr, "MDIClient", nullptr);
  ASSERT_NE(client, nullptr);
  PostMessageA(Frame(), WM_COMMAND, CMD_CRCT_TEMPERATURE, 0);
  HWND dialog = FindProcessWindow(s_run->FramePid(), "#32770", "色温度");
  ASSERT_NE(dialog, nullptr);
  const size_t from = s_run->Log().size();
  const int ids[] = {12002, 10002, 10000, 21059};
  for (int id : ids) {
    PostMessageA(Frame(), WM_COMMAND, static_cast<WPARAM>(id), 0);
    EXPECT_TRUE(s_run->WaitLog("command " + std::to_string(id) + " waits")) << id;
  }
  EXPECT_NE(FindWindowExA(client, nullptr, "CanvClass", nullptr), nullptr);
  EXPECT_EQ(FindProcessWindow(s_run->FramePid(), "#32770", "新規作成", 300), nullptr);
  EXPECT_TRUE(IsWindow(dialog));
  // Its title bar's close ends it, and the commands run.
  PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  for (int i = 0; i < 250 && IsWindow(dialog); ++i) Sleep(20);
  EXPECT_FALSE(IsWindow(dialog));
  HWND created = FindProcessWindow(s_run->FramePid(), "#32770", "新規作成");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(FindWindowExA(client, nullptr, "CanvClass", nullptr), nullptr);
  PostMessageA(created, WM_COMMAND, IDCANCEL, 0);
  // The line of each command that ran after from, in the order of the log.
  auto ranAt = [&](int id) {
    const std::string ran = "command " + std::to_string(id) + " frame";
    const std::vector<std::string> log = s_run->Log();
    for (size_t i = from; i < log.size(); ++i)
      if (log[i].compare(0, ran.size(), ran) == 0) return static_cast<int>(i);
    return -1;
  };
  for (int i = 0; i < 250 && ranAt(21059) < 0; ++i) Sleep(20);
  int previous = -1;
  for (int id : ids) {
    EXPECT_GT(ranAt(id), previous) << id;
    previous = ranAt(id);
  }
  EXPECT_EQ(FindProcessWindow(s_run->FramePid(), "#32770", "色温度", 300), nullptr);  // no canvas for it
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

// The text command opens the text dialog over the active canvas; its OK
// hands the text to the floating paste of a decorated text (tool 20006)
// before the command ends, its Cancel hands nothing.
TEST_F(AppRun, TextDialogHandsItsTextToTheFloatingPaste) {
  auto count = [](const std::string& line) {
    const std::vector<std::string> lines = s_run->Log();
    return std::count(lines.begin(), lines.end(), line);
  };
  auto answer = [](int button) {
    PostMessageA(Frame(), WM_COMMAND, 21041, 0);
    HWND dialog = FindProcessWindow(s_run->FramePid(), "#32770", "文字");
    HWND panel = dialog ? FindWindowExA(dialog, nullptr, "#32770", nullptr) : nullptr;
    if (panel) PostMessageA(panel, WM_COMMAND, button, 0);
    return panel != nullptr;
  };
  SendMessageA(Frame(), kTestHookCanvasMsg, 0, 0);
  ASSERT_TRUE(s_run->WaitLog("test canvas made"));
  const auto texts = count("command 21041 frame 1");
  ASSERT_TRUE(answer(IDCANCEL));
  for (int i = 0; i < 400 && count("command 21041 frame 1") == texts; ++i) Sleep(25);
  EXPECT_EQ(count("command 20006 frame 0"), 0);
  ASSERT_TRUE(answer(IDOK));
  ASSERT_TRUE(s_run->WaitLog("command 20006 frame 0"));
  for (int i = 0; i < 400 && count("command 21041 frame 1") < texts + 2; ++i) Sleep(25);
  const std::vector<std::string> log = s_run->Log();
  const auto paste = std::find(log.begin(), log.end(), "command 20006 frame 0");
  EXPECT_NE(std::find(paste, log.end(), "command 21041 frame 1"), log.end());
  // Closed before the next case, which needs no canvas: an earlier case's
  // close of all windows left the same line, so its count is waited for.
  const auto closes = count("command 12002 frame 0");
  PostMessageA(Frame(), WM_COMMAND, 12002, 0);
  for (int i = 0; i < 400 && count("command 12002 frame 0") == closes; ++i) Sleep(25);
  EXPECT_GT(count("command 12002 frame 0"), closes);
}

bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines)
    if (line.compare(0, start.size(), start) == 0) return true;
  return false;
}

// The main tool bar's buttons issue their commands to the frame; without a
// canvas those the frame's menu lacks ignore the click. (The scratch folder
// holds no settings, so the bar is switched off and its buttons never paint;
// what the buttons show is tested in program_screen_test.cpp.)
TEST_F(AppRun, ToolBarButtonsSendTheirCommands) {
  HWND bar = FindWindowExA(Frame(), nullptr, "ToolBarClass", nullptr);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(FindWindowExA(FindWindowExA(Frame(), nullptr, "MDIClient", nullptr), nullptr, "CanvClass", nullptr), nullptr)
      << "a canvas of the case before is still open";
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

// What a companion program wrote when it ran: its command line; empty until
// it has run.
std::string CompanionRun(const std::string& program, int timeoutMs) {
  const std::string marker = program + ".ran";
  for (int waited = 0;; waited += 50) {
    FILE* f = std::fopen(marker.c_str(), "rb");
    if (f) {
      char line[512] = "";
      size_t n = std::fread(line, 1, sizeof(line) - 1, f);
      std::fclose(f);
      line[n] = 0;
      if (n) return line;
    }
    if (waited >= timeoutMs) return "";
    Sleep(50);
  }
}

// Serves the messages of this thread's windows for a while.
void PumpFor(int ms) {
  for (int waited = 0; waited < ms; waited += 10) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(10);
  }
}

// The export program and the file list are companions in the program
// folder: started by their full path when they do not run (nothing happens
// when they are missing), and the running file list is brought back.
TEST_F(AppRun, CompanionProgramsStartFromTheProgramFolder) {
  struct Case {
    int command;
    const char* program;  // in the program folder
  };
  const Case cases[] = {{10013, "zelexp.exe"}, {10016, "exp\\kel_exp.exe"}};
  CreateDirectoryA(s_folder->File("exp").c_str(), nullptr);
  for (const Case& c : cases) {
    const std::string program = s_folder->File(c.program);
    const std::string served = "command " + std::to_string(c.command) + " frame 1";
    const int before = Count(s_run->Log(), served);
    PostMessageA(Frame(), WM_COMMAND, static_cast<WPARAM>(c.command), 0);  // missing: nothing starts
    for (int i = 0; i < 200 && Count(s_run->Log(), served) == before; ++i) Sleep(25);
    EXPECT_EQ(CompanionRun(program, 500), "") << c.program;
    ASSERT_TRUE(CopyFileA(COMPANION_STUB_EXE, program.c_str(), FALSE)) << c.program;
    PostMessageA(Frame(), WM_COMMAND, static_cast<WPARAM>(c.command), 0);
    EXPECT_EQ(CompanionRun(program, 10000), "\"" + program + "\"") << c.program;
    EXPECT_TRUE(IsWindow(Frame()));
  }

  // A running file list is restored when minimised, not started again.
  WNDCLASSA list = {};
  list.lpfnWndProc = DefWindowProcA;
  list.hInstance = GetModuleHandleA(nullptr);
  list.lpszClassName = "kel_exp_class_name";
  RegisterClassA(&list);
  HWND running = CreateWindowExA(0, list.lpszClassName, "", WS_OVERLAPPEDWINDOW | WS_MINIMIZE | WS_VISIBLE, 0, 0,
                                 200, 100, nullptr, nullptr, list.hInstance, nullptr);
  ASSERT_TRUE(IsIconic(running));
  const std::string program = s_folder->File("exp\\kel_exp.exe");
  DeleteFileA((program + ".ran").c_str());
  PostMessageA(Frame(), WM_COMMAND, 10016, 0);
  for (int i = 0; i < 100 && IsIconic(running); ++i) PumpFor(50);
  EXPECT_FALSE(IsIconic(running));
  EXPECT_EQ(CompanionRun(program, 300), "");
  DestroyWindow(running);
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

// A program folder so long that the names the program puts into it would
// not fit its paths: the start says so and ends before any window appears.
TEST(ProgramStart, AFolderTooLongForTheProgramsPathsIsRefused) {
  TestFolder root;
  std::string folder = root.Path();
  while (folder.size() < 220) {
    folder += std::string(40, 'd') + "\\";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
  }
  ASSERT_LT(folder.size() + std::strlen("lumivo.exe"), static_cast<size_t>(MAX_PATH));
  ProgramRun run(folder);
  HANDLE start = run.Start();
  ASSERT_NE(start, nullptr);
  HWND box = FindProcessWindow(GetProcessId(start), "#32770", "Lumivo");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(ListLine(box), "プログラムのフォルダのパスが長すぎるため、起動できません。");
  EXPECT_EQ(FindProcessWindow(GetProcessId(start), "kel_", nullptr, 0), nullptr);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(WaitExit(start), 0);
  CloseHandle(start);
}

}  // namespace
