// The frame's dialogs in the running program, driven from outside on a
// canvas made by File > New: rulers, the grid with its colour from the
// picker, the make-blank choice and the layer options read back from the
// screen, the resized duplicate, the channel lock, the display options, the
// about box and the name input; the settings they leave at the exit. The
// cases read the screen, so they run on a display of their own, in order.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "program_run.h"
#include "tests/rig/test_folder.h"

namespace {

void Type(HWND dialog, int id, const char* text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}
// Posted, not sent: a button may open a modal dialog, as the grid's colour button does, and a sent
// click would not return until that dialog ended.
void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
void Press(HWND dialog, int id) { PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); }
bool Checked(HWND dialog, int id) { return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
// Gives up silently after 400 x 25 ms, 10 seconds; a caller that depends on the window being gone
// must check it.
void WaitGone(HWND window) {
  for (int i = 0; i < 400 && IsWindow(window); ++i) Sleep(25);
}
// The program's message box: its first line, answered with the button.
std::string AnswerBox(DWORD pid, int button) {
  // With no box the result is an empty string, so a comparison with the expected text fails
  // without a separate check.
  HWND box = FindProcessWindow(pid, "#32770", "Lumivo");
  if (!box) return "";
  wchar_t wide[256] = L"";
  // The text is item 0 of a list box and has to be read before the button is posted, since the
  // answer destroys the box.
  SendMessageW(GetDlgItem(box, 100), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(wide));
  char line[512] = "";
  // The line is returned in code page 932, and callers compare it byte for byte.
  WideCharToMultiByte(932, 0, wide, -1, line, sizeof(line), nullptr, nullptr);
  PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
  WaitGone(box);
  return line;
}

// Reads what the display really shows, so a window lying over the program's would be read in its
// place.
COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return c;
}

int64_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// All cases share one running program and its canvases, and each starts from what the one before
// left: the canvas blackened by one case is duplicated by a later one, and the last case ends the
// program. Reordering them or running one alone changes what they find.
class DialogScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new TestFolder();
    s_run = new ProgramRun(s_folder->Path());
    s_started = s_run->StartFrame() && s_run->WaitLog("splash closed", 15000);
    if (!s_started) return;
    // SWP_NOZORDER makes HWND_TOP without effect here; coming to the front is left to
    // SetForegroundWindow.
    SetWindowPos(s_run->Frame(), HWND_TOP, 0, 0, 800, 600, SWP_NOZORDER);
    SetForegroundWindow(s_run->Frame());
    PostMessageA(s_run->Frame(), WM_COMMAND, 10002, 0);
    HWND dialog = FindProcessWindow(s_run->FramePid(), "#32770", "新規作成");
    if (!dialog) {
      s_started = false;
      return;
    }
    // Later cases rely on 200 by 150: the duplicate's dialog must show this size and halve it.
    Type(dialog, 100, "200");
    Type(dialog, 102, "150");
    Press(dialog, IDOK);
    s_started = s_run->WaitLog("command 10002 frame 0");
  }
  // The program goes first, because it was started on the folder. After a failed start this still
  // works, as deleting a null pointer does nothing.
  static void TearDownTestSuite() {
    delete s_run;
    delete s_folder;
  }
  // A fatal failure in SetUp keeps the case's body from running, so the cases can use s_run
  // without checking it.
  void SetUp() override { ASSERT_TRUE(s_started) << "the program or its canvas did not appear"; }

  static DWORD Pid() { return s_run->FramePid(); }
  static HWND Client() { return FindWindowExA(s_run->Frame(), nullptr, "MDIClient", nullptr); }
  // The search follows the Z order, so this is the frontmost canvas, not the oldest. Once the
  // duplicate exists, the two can differ.
  static HWND Canvas() { return FindWindowExA(Client(), nullptr, "CanvClass", nullptr); }
  static HWND Display(HWND canvas) {
    HWND scroll = FindWindowExA(canvas, nullptr, "CanvWndClass", nullptr);
    // Without the check, a null parent would make FindWindowExA search the desktop's top-level
    // windows.
    return scroll ? FindWindowExA(scroll, nullptr, "CanvWndDispClass", nullptr) : nullptr;
  }
  // A pixel of the first canvas's picture on the screen (100 per cent),
  // once it is what the test waits for (the program repaints when it gets
  // to it); the last one read when it never is.
  template <typename Wanted>
  static COLORREF PicturePixelOnce(int x, int y, Wanted wanted) {
    COLORREF c = CLR_INVALID;
    for (int i = 0; i < 200; ++i) {
      POINT p = {x, y};
      // The windows are looked up again at each try, so a change of front canvas or position
      // during the wait is followed.
      ClientToScreen(Display(Canvas()), &p);
      c = ScreenPixel(p.x, p.y);
      if (wanted(c)) break;
      Sleep(25);
    }
    return c;
  }
  // Hands back the colour read rather than a yes or no, so that a failed comparison prints what
  // was on the screen.
  static COLORREF PicturePixel(int x, int y, COLORREF want) {
    return PicturePixelOnce(x, y, [want](COLORREF c) { return c == want; });
  }
  // Waits until the condition holds, 5 seconds at the most.
  template <typename Condition>
  static bool Eventually(Condition condition) {
    for (int i = 0; i < 200; ++i) {
      if (condition()) return true;
      Sleep(25);
    }
    // One more try after the last sleep, which would otherwise be waited for nothing.
    return condition();
  }
  // Posts the command and waits for its dialog.
  static HWND Open(int command, const char* caption) {
    SetForegroundWindow(s_run->Frame());
    // Posted, because a sent command that runs a modal dialog would block the test until the
    // dialog closed.
    PostMessageA(s_run->Frame(), WM_COMMAND, static_cast<WPARAM>(command), 0);
    return FindProcessWindow(Pid(), "#32770", caption);
  }

  static TestFolder* s_folder;
  static ProgramRun* s_run;
  static bool s_started;
};
TestFolder* DialogScreenTest::s_folder = nullptr;
ProgramRun* DialogScreenTest::s_run = nullptr;
bool DialogScreenTest::s_started = false;

TEST_F(DialogScreenTest, RulersInInchesAndACancelledChoiceChangesNothing) {
  // The ruler's window exists even while no ruler is shown, so its height, not its presence, tells
  // the state below.
  HWND ruler = FindWindowExA(Canvas(), nullptr, "hGageClass", nullptr);
  ASSERT_NE(ruler, nullptr);
  HWND d = Open(11013, "ルーラー");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Checked(d, 100)) << "no rulers at first";
  Click(d, 103);
  Press(d, IDOK);
  WaitGone(d);
  RECT r;
  EXPECT_TRUE(Eventually([&] {
    GetWindowRect(ruler, &r);
    return r.bottom - r.top == 15;
  })) << "the horizontal ruler is shown";
  EXPECT_TRUE(IsWindowVisible(ruler));
  d = Open(11013, "ルーラー");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Checked(d, 103));
  // Picks another choice and cancels; the next opening must still find 103 checked, as the OK
  // above left it.
  Click(d, 101);
  Press(d, IDCANCEL);
  WaitGone(d);
  d = Open(11013, "ルーラー");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Checked(d, 103)) << "Cancel left the inches";
  // Puts the first choice, no rulers, back for the cases that follow.
  Click(d, 100);
  Press(d, IDOK);
  WaitGone(d);
}

TEST_F(DialogScreenTest, AGridInTheColourOfThePicker) {
  HWND d = Open(11021, "グリッド");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(d, 100)), "16");
  Click(d, 111);
  HWND picker = FindProcessWindow(Pid(), "#32770", "グリッドの色");
  ASSERT_NE(picker, nullptr);
  // 100 in the first field and 0 in the others must come out as RGB(255, 0, 0), which the probes
  // here and the saved settings in the last case expect.
  Type(picker, 108, "100");
  Type(picker, 109, "0");
  Type(picker, 110, "0");
  Press(picker, IDOK);
  WaitGone(picker);
  Press(d, IDOK);
  WaitGone(d);
  // At a spacing of 16, the points with x of 16 or 32, or y of 16, lie on lines. (8, 5) and (20,
  // 20) lie between them and keep the white of the canvas.
  struct Probe {
    int x, y;
    COLORREF colour;
  } probes[] = {{16, 5, RGB(255, 0, 0)}, {32, 7, RGB(255, 0, 0)}, {5, 16, RGB(255, 0, 0)}, {8, 5, RGB(255, 255, 255)},
                {20, 20, RGB(255, 255, 255)}};
  for (const Probe& p : probes) EXPECT_EQ(PicturePixel(p.x, p.y, p.colour), p.colour) << p.x << "," << p.y;
  // Not through Open, which would wait for a dialog: with the grid shown, the command only hides
  // it.
  PostMessageA(s_run->Frame(), WM_COMMAND, 11021, 0);  // shown: hidden again
  EXPECT_EQ(PicturePixel(16, 5, RGB(255, 255, 255)), RGB(255, 255, 255));
}

TEST_F(DialogScreenTest, MakeBlankBlackThenTheLayerOptionsPreviewOpacity) {
  HWND d = Open(21012, "白紙作成");  // Ctrl+U
  ASSERT_NE(d, nullptr);
  Click(d, 101);
  Press(d, IDOK);
  WaitGone(d);
  EXPECT_EQ(PicturePixel(50, 50, RGB(0, 0, 0)), RGB(0, 0, 0));
  d = Open(25002, "レイヤーオプション");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(d, 100)), "100");
  Type(d, 100, "50");
  // The preview's tick repaints the canvas.
  const COLORREF grey = PicturePixelOnce(50, 50, [](COLORREF c) { return GetRValue(c) > 100; });
  // Black at 50 per cent over white is 255 x 0.5 = 127.5, hence the tolerance. The wait above
  // accepts red over 100, which the black of 0 before the preview cannot meet.
  EXPECT_NEAR(GetRValue(grey), 127, 2);
  EXPECT_EQ(GetRValue(grey), GetBValue(grey));
  Press(d, IDCANCEL);
  WaitGone(d);
  EXPECT_EQ(PicturePixel(50, 50, RGB(0, 0, 0)), RGB(0, 0, 0)) << "Cancel gives the opacity back";
}

TEST_F(DialogScreenTest, AResizedDuplicateOfTheChosenWidth) {
  HWND d = Open(21028, "大きさを変えて複製");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(TextOf(GetDlgItem(d, 111)), "元の画像の大きさ:200 x 150");
  Type(d, 100, "100");
  // The height follows the width as it is typed, before any OK: 150 x 100 / 200 = 75.
  EXPECT_EQ(TextOf(GetDlgItem(d, 102)), "75");
  Press(d, IDOK);
  ASSERT_TRUE(s_run->WaitLog("command 21028 frame 0"));
  HWND bar = FindWindowExA(s_run->Frame(), nullptr, "StatusBarClass", nullptr);
  const std::string info = "[名前なし] [100x75 ﾋﾟｸｾﾙ]";
  // The status bar may be filled in after the command is logged, so its text is polled for up to 5
  // seconds.
  for (int i = 0; i < 200 && TextOf(bar) != info; ++i) Sleep(25);
  EXPECT_EQ(TextOf(bar), info);
}

TEST_F(DialogScreenTest, TheChannelLockRelabelsItsBoxesForHsv) {
  HWND d = Open(22001, "チャンネルロック");  // Ctrl+K
  ASSERT_NE(d, nullptr);
  HWND list = GetDlgItem(d, 100);
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  // LB_SETCURSEL does not notify the parent, so the selection message a user's click would cause
  // is sent by hand.
  SendMessageA(d, WM_COMMAND, MAKEWPARAM(100, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  EXPECT_EQ(TextOf(GetDlgItem(d, 101)), "&H");
  EXPECT_EQ(TextOf(GetDlgItem(d, 102)), "&S");
  EXPECT_EQ(TextOf(GetDlgItem(d, 103)), "&V");
  Press(d, IDCANCEL);
  WaitGone(d);
}

TEST_F(DialogScreenTest, TheDisplayOptionsShowAndHideTheToolBar) {
  HWND toolBar = FindWindowExA(s_run->Frame(), nullptr, "ToolBarClass", nullptr);
  ASSERT_NE(toolBar, nullptr);
  for (bool on : {true, false}) {
    HWND d = Open(11000, "表示設定");
    ASSERT_NE(d, nullptr);
    // The box shows the state before this round's click: clear when the bar is about to be shown,
    // checked when it is about to be hidden. The second round leaves the bar hidden again.
    EXPECT_EQ(Checked(d, 100), !on);
    Click(d, 100);
    Press(d, IDOK);
    WaitGone(d);
    // The frame is laid out again once the dialog has ended.
    auto shown = [&] {
      RECT r;
      GetWindowRect(toolBar, &r);
      return r.bottom - r.top > 0;
    };
    EXPECT_TRUE(Eventually([&] { return shown() == on; })) << on;
  }
}

TEST_F(DialogScreenTest, TheAboutBoxShowsTheTitlePictureAndTheBuildText) {
  PostMessageA(s_run->Frame(), WM_COMMAND, 13001, 0);
  // The box is expected in the middle of the screen with a picture of 600 by 400, so picture point
  // (300, 300) is at left + 300, top + 300.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - 600) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - 400) / 2;
  // The title picture as the program holds it.
  HMODULE program = LoadLibraryExA(LUMIVO_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  HBITMAP title = static_cast<HBITMAP>(LoadImageA(program, "title", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(title, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, title);
  const COLORREF want = GetPixel(memory, 300, 300);
  // A bitmap still selected into a device context cannot be deleted, so the old one goes back
  // first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(title);
  FreeLibrary(program);
  EXPECT_TRUE(Eventually([&] { return ScreenPixel(left + 300, top + 300) == want; })) << "the title picture";
  // The text goes on after the picture.
  EXPECT_TRUE(Eventually([&] { return ScreenPixel(left + 601, top + 300) == RGB(96, 96, 96); }));
  Sleep(200);
  int white = 0;
  // Counts white pixels in a strip of 236 by 18 instead of comparing letters, so the check does
  // not depend on the wording.
  for (int y = 124; y < 142; ++y)
    for (int x = 64; x < 300; ++x) white += ScreenPixel(left + x, top + y) == RGB(255, 255, 255);
  EXPECT_GT(white, 20) << "the build text";
  // The shadow below and to the right.
  EXPECT_EQ(ScreenPixel(left + 601, top + 300), RGB(96, 96, 96));
  // The window is found by what lies at the picture's middle, and kept from before the click so
  // that its end can be checked.
  HWND front = WindowFromPoint(POINT{left + 300, top + 300});
  PostMessageA(front, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 300));
  ASSERT_TRUE(s_run->WaitLog("command 13001 frame 1"));
  EXPECT_TRUE(Eventually([&] { return !IsWindow(front); })) << "a click closes it";
}

TEST_F(DialogScreenTest, TheNameInputRefusesAPath) {
  // The name goes to the parts box, from the first canvas.
  SendMessageA(Client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(FindWindowExA(Client(), Canvas(), "CanvClass", nullptr)), 0);
  HWND d = Open(14011, "名前の入力");
  ASSERT_NE(d, nullptr);
  // The text typed is a\b, with one backslash.
  Type(d, 100, "a\\b");
  Press(d, IDOK);
  // AnswerBox returns after waiting for the box to go, so the next check sees the dialog by
  // itself.
  EXPECT_EQ(AnswerBox(Pid(), IDOK), "この名前は使用できません。");
  EXPECT_TRUE(IsWindowVisible(d)) << "the dialog stays";
  Press(d, IDCANCEL);
  WaitGone(d);
}

TEST_F(DialogScreenTest, TheExitKeepsTheGridColourAndThePockets) {
  // Both canvases changed: the prompts answered No.
  PostMessageA(s_run->Frame(), WM_COMMAND, 12002, 0);
  // One command asks once for each changed canvas, the blackened one and the duplicate. The texts
  // are not checked here; the log line below tells that the command ended.
  for (int i = 0; i < 2; ++i) AnswerBox(Pid(), IDNO);
  ASSERT_TRUE(s_run->WaitLog("command 12002 frame 0"));
  // The files are read only after the program has ended, since the settings are checked as the
  // exit leaves them.
  ASSERT_TRUE(s_run->Close());
  FILE* env = std::fopen(s_folder->File("env_.env").c_str(), "rb");
  ASSERT_NE(env, nullptr);
  // Starts at -1, so a failed read cannot pass for the zeros expected of green and blue.
  int32_t grid[3] = {-1, -1, -1};
  std::fseek(env, 972, SEEK_SET);
  // Counted as one item of 12 bytes, so a file that ends inside the three values gives 0.
  EXPECT_EQ(std::fread(grid, sizeof(grid), 1, env), 1u);
  std::fclose(env);
  EXPECT_EQ(grid[0], 255);
  EXPECT_EQ(grid[1], 0);
  EXPECT_EQ(grid[2], 0);
  EXPECT_EQ(FileSize(s_folder->File("coldlg.dat")), 120);
}

}  // namespace
