// Whatever arrives while one of the program's modal loops is up waits for
// the loop's end, however the loop was entered: a canvas's save prompt on
// its system menu, its close box or Ctrl+F4 and the Save As dialog after
// it, the layer options dialog of a canvas, the dialog of a display change,
// the low-disk message box of the frame's timer, the exit's question, a
// tool's and the status bar's popup menus. Inside each loop the case posts
// a command, closes the colour panel (whose close is the frame's panel
// command) and starts the program a second time with a file: none of them
// runs while the loop is up, each runs after it in the order it came, and
// the program lives on and answers. The loops that the system runs inside
// DefWindowProc count too: the frame's menu bar's and a canvas's drag by its
// caption. However many wait, nothing is dropped: the last case fills the
// list, and its close, exit and file still run after the loop. The cases
// run in order on one program, on a display and in a Wine prefix of their
// own (the real clicks and keys need the screen).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "program_files.h"
#include "program_run.h"
#include "random_drive.h"
#include "res/ids.h"
#include "tests/rig/dialog_driver.h"
#include "tests/rig/test_folder.h"

namespace {

constexpr UINT kTestHookCanvasMsg = WM_APP + 0x100;
constexpr UINT kTestHookDisplayMsg = WM_APP + 0x103;
constexpr UINT kTestHookLowDiskMsg = WM_APP + 0x104;
// The command posted inside each loop: harmless, and logged when it runs.
constexpr int kPosted = CMD_WINDOW_CASCADE;

void WaitGone(HWND window) {
  for (int i = 0; i < 400 && IsWindow(window); ++i) Sleep(25);
}

void Click(int x, int y, bool right) {
  SetCursorPos(x, y);
  Sleep(100);
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
  SendInput(1, &in[0], sizeof(INPUT));
  Sleep(120);
  SendInput(1, &in[1], sizeof(INPUT));
}

// A visible popup menu of the process.
HWND FindMenu(DWORD pid, int timeoutMs = 5000) {
  return FindProcessWindowWhere(pid, "#32768", [](HWND w) { return IsWindowVisible(w) != FALSE; }, timeoutMs);
}

class ModalLoops : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new TestFolder();
    s_run = new ProgramRun(s_folder->Path());
    s_run->AddShippedSettings();  // the status bar shown
    s_started = s_run->StartFrame();
    if (s_started) {
      SetWindowPos(Frame(), HWND_TOP, 0, 0, 900, 700, SWP_SHOWWINDOW);
      SetForegroundWindow(Frame());
    }
  }
  static void TearDownTestSuite() {
    delete s_run;
    delete s_folder;
  }
  void SetUp() override { ASSERT_TRUE(s_started) << "the frame did not appear"; }

  static HWND Frame() { return s_run->Frame(); }
  static DWORD Pid() { return s_run->FramePid(); }
  static HWND Client() { return FindWindowExA(Frame(), nullptr, "MDIClient", nullptr); }
  static HWND Canvas() { return FindWindowExA(Client(), nullptr, "CanvClass", nullptr); }
  static HWND Display() {
    HWND scroll = FindWindowExA(Canvas(), nullptr, "CanvWndClass", nullptr);
    return scroll ? FindWindowExA(scroll, nullptr, "CanvWndDispClass", nullptr) : nullptr;
  }
  static int Count(const std::string& line) {
    const std::vector<std::string> log = s_run->Log();
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
  // The index of the first line at or after from that begins with the
  // text; -1.
  static int At(const std::string& text, size_t from) {
    const std::vector<std::string> log = s_run->Log();
    for (size_t i = from; i < log.size(); ++i)
      if (log[i].compare(0, text.size(), text) == 0) return static_cast<int>(i);
    return -1;
  }
  // Runs a command of the frame and waits until it has run. Posted, not
  // sent: the frame serves another program's send only while its own loop
  // is idle, and a busy moment of a loaded machine would refuse it.
  static void RunCommand(int id) {
    const std::string ran = "command " + std::to_string(id) + " frame ";
    const size_t from = s_run->Log().size();
    PostMessageA(Frame(), WM_COMMAND, id, 0);
    for (int i = 0; i < 400 && At(ran, from) < 0; ++i) Sleep(25);
  }
  // Waits until one of the lines shows at or after from; the one that did,
  // or "" on timeout.
  static std::string WaitEither(const std::string& a, const std::string& b, size_t from, int timeoutMs = 10000) {
    for (int waited = 0; waited < timeoutMs; waited += 25, Sleep(25)) {
      if (At(a, from) >= 0) return a;
      if (At(b, from) >= 0) return b;
    }
    return "";
  }

  static HWND ColourPanel(int timeoutMs = 10000) {
    return FindProcessWindowWhere(Pid(), nullptr, [](HWND w) { return GetDlgItem(w, IDC_PANEL_TAB_PICKER) != nullptr; },
                                  timeoutMs);
  }
  // The colour panel shown, while no loop is up.
  static HWND OpenColourPanel() {
    if (HWND panel = ColourPanel(200)) return panel;
    PostMessageA(Frame(), WM_COMMAND, CMD_VIEW_COLOR_PANEL, 0);
    return ColourPanel();
  }
  // A canvas whose picture has changed (a new layer), restored, not maximized.
  static HWND ChangedCanvas() {
    if (!Canvas()) {
      const int made = Count("test canvas made");
      PostMessageA(Frame(), kTestHookCanvasMsg, MAKEWPARAM(160, 120), 0);
      for (int i = 0; i < 400 && Count("test canvas made") == made; ++i) Sleep(25);
      Sleep(500);  // the canvas fits itself to the picture through a posted command
    }
    HWND canvas = Canvas();
    if (!canvas) return nullptr;
    SendMessageA(Client(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(canvas), 0);
    RunCommand(25000);  // new layer
    return canvas;
  }
  // The layer tool's menu over the top layer of the changed canvas,
  // framed first by a click.
  static HWND LayerToolMenu() {
    if (!ChangedCanvas()) return nullptr;
    SetForegroundWindow(Frame());
    RunCommand(CMD_TOOL_LAYER);
    RECT r;
    GetWindowRect(Display(), &r);
    RECT shown;
    GetWindowRect(Canvas(), &shown);
    const int x = (std::max(r.left, shown.left) + std::min(r.right, shown.right)) / 2;
    const int y = (std::max(r.top, shown.top) + std::min(r.bottom, shown.bottom)) / 2;
    // A press that the canvas serves once its button is already up does
    // nothing, as the canvas means it to; on a loaded machine the click is
    // made again until a press has been served, framing the layer, and
    // until the menu shows.
    for (int i = 0; i < 5; ++i) {
      const int served = Count("left press served");
      Click(x, y, false);
      for (int w = 0; w < 80 && Count("left press served") == served; ++w) Sleep(25);
      if (Count("left press served") > served) break;
    }
    for (int i = 0; i < 5; ++i) {
      Click(x, y, true);
      if (HWND menu = FindMenu(Pid(), 4000)) return menu;
    }
    return nullptr;
  }
  // The menu's item chosen with a key and Enter.
  static void Choose(WORD key) {
    Key(key, false);
    Key(key, true);
    Sleep(100);
    Key(VK_RETURN, false);
    Key(VK_RETURN, true);
  }
  static HWND SavePrompt() {
    return FindProcessWindowWhere(Pid(), "#32770", [](HWND w) {
      return IsWindowVisible(w) && TextOf(w) == "Lumivo" && BoxLine(w) == "画像に変更があります。保存しますか？";
    });
  }

  // Inside the loop that opened: the panel's close, a command and a second
  // start's file; none of them runs until the loop ends.
  struct Sent {
    size_t from;
    HWND panel;
    std::string path;
  };
  static void SendInside(Sent* sent, const char* name) {
    sent->path = s_folder->File(name);
    sent->from = s_run->Log().size();
    PostMessageA(sent->panel, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageA(Frame(), WM_COMMAND, kPosted, 0);
    HANDLE second = s_run->Start({name});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(WaitExit(second), 0) << "the second start did not hand its file over";
    CloseHandle(second);
    const std::string command = "command " + std::to_string(kPosted);
    EXPECT_EQ(WaitEither(command + " waits", command + " frame", sent->from), command + " waits");
    EXPECT_EQ(WaitEither("drop waits", "drop " + sent->path, sent->from), "drop waits");
    Sleep(300);
    EXPECT_EQ(At(command + " frame", sent->from), -1) << "the command ran inside the loop";
    EXPECT_EQ(At("drop " + sent->path, sent->from), -1) << "the file opened inside the loop";
    EXPECT_EQ(At("command " + std::to_string(CMD_VIEW_COLOR_PANEL) + " frame", sent->from), -1)
        << "the panel's command ran inside the loop";
    EXPECT_TRUE(IsWindow(sent->panel)) << "the panel closed inside the loop";
  }
  // After the loop: each ran, in the order it came (the file's open fails
  // without readers, which the program's message box says), and the
  // program answers.
  static void ExpectRanAfter(const Sent& sent) {
    const std::string command = "command " + std::to_string(kPosted) + " frame";
    const std::string panel = "command " + std::to_string(CMD_VIEW_COLOR_PANEL) + " frame";
    EXPECT_TRUE(s_run->WaitLog("open " + sent.path)) << "the file did not open after the loop";
    HWND box = FindProcessWindowWhere(Pid(), "#32770", [](HWND w) {
      return IsWindowVisible(w) && BoxLine(w) == "ファイルを開けません。";
    });
    EXPECT_NE(box, nullptr);
    if (box) {
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      WaitGone(box);
    }
    const int panelAt = At(panel, sent.from), commandAt = At(command, sent.from);
    const int dropAt = At("drop " + sent.path, sent.from);
    EXPECT_GE(panelAt, 0) << "the panel's command did not run after the loop";
    EXPECT_GE(commandAt, 0) << "the command did not run after the loop";
    EXPECT_GE(dropAt, 0);
    EXPECT_LT(panelAt, commandAt);
    EXPECT_LT(commandAt, dropAt);
    WaitGone(sent.panel);
    EXPECT_FALSE(IsWindow(sent.panel));
    DWORD_PTR result = 0;
    EXPECT_NE(SendMessageTimeoutA(Frame(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &result), 0)
        << "the program no longer answers";
  }
  // One entry point: opens its loop (the loop's window), the case sends
  // inside it, closes the loop, and checks what came after.
  // A loop whose window stays (a window's drag) says with loopStays that
  // its close waits for the loop's end itself.
  static void Through(const char* name, const std::function<HWND()>& open, const std::function<void(HWND)>& close,
                      bool loopStays = false) {
    Sent sent;
    sent.panel = OpenColourPanel();
    ASSERT_NE(sent.panel, nullptr);
    HWND loop = open();
    ASSERT_NE(loop, nullptr) << "the loop did not open";
    SendInside(&sent, name);
    EXPECT_TRUE(IsWindow(loop));
    close(loop);
    if (!loopStays) WaitGone(loop);
    ExpectRanAfter(sent);
  }
  // The program's thread is in the system's loop that the flag names
  // (GUI_INMENUMODE, GUI_INMOVESIZE), or no longer is; false on timeout.
  static bool WaitThreadFlag(DWORD flag, bool set, int timeoutMs = 5000) {
    const DWORD thread = GetWindowThreadProcessId(Frame(), nullptr);
    for (int waited = 0; waited < timeoutMs; waited += 25, Sleep(25)) {
      GUITHREADINFO info = {};
      info.cbSize = sizeof(info);
      if (GetGUIThreadInfo(thread, &info) && ((info.flags & flag) != 0) == set) return true;
    }
    return false;
  }

  static TestFolder* s_folder;
  static ProgramRun* s_run;
  static bool s_started;
};
TestFolder* ModalLoops::s_folder = nullptr;
ProgramRun* ModalLoops::s_run = nullptr;
bool ModalLoops::s_started = false;

void Answer(HWND dialog, int id) { PostMessageA(dialog, WM_COMMAND, id, 0); }

// The canvas's system menu close (what its close box and Ctrl+F4 send):
// the save prompt, cancelled; the canvas stays.
TEST_F(ModalLoops, TheSavePromptOfTheSystemMenusClose) {
  Through(
      "prompt.bmp",
      [] {
        HWND canvas = ChangedCanvas();
        if (!canvas) return HWND{};
        PostMessageA(canvas, WM_SYSCOMMAND, SC_CLOSE, 0);
        return SavePrompt();
      },
      [](HWND box) { Answer(box, IDCANCEL); });
  EXPECT_NE(Canvas(), nullptr);
}

// Yes on the prompt of an untitled canvas: the Save As dialog, cancelled.
TEST_F(ModalLoops, TheSaveAsDialogAfterThePrompt) {
  Through(
      "saveas.bmp",
      [] {
        HWND canvas = ChangedCanvas();
        if (!canvas) return HWND{};
        PostMessageA(canvas, WM_SYSCOMMAND, SC_CLOSE, 0);
        HWND box = SavePrompt();
        if (!box) return HWND{};
        Answer(box, IDYES);
        return FindFileDialog(Pid());
      },
      [](HWND dialog) { PressCancel(dialog); });
  EXPECT_NE(Canvas(), nullptr);
}

// Ctrl+F4 on the active canvas.
TEST_F(ModalLoops, TheSavePromptOfCtrlF4) {
  Through(
      "ctrlf4.bmp",
      [] {
        HWND canvas = ChangedCanvas();
        if (!canvas) return HWND{};
        SetForegroundWindow(Frame());
        Sleep(200);
        Key(VK_CONTROL, false);
        Key(VK_F4, false);
        Key(VK_F4, true);
        Key(VK_CONTROL, true);
        return SavePrompt();
      },
      [](HWND box) { Answer(box, IDCANCEL); });
  EXPECT_NE(Canvas(), nullptr);
}

// A click on the canvas's close box.
TEST_F(ModalLoops, TheSavePromptOfTheCloseBox) {
  Through(
      "closebox.bmp",
      [] {
        HWND canvas = ChangedCanvas();
        if (!canvas) return HWND{};
        SetForegroundWindow(Frame());
        RECT r;
        GetWindowRect(canvas, &r);
        const int border = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
        Click(r.right - border - GetSystemMetrics(SM_CXSIZE) / 2 - 1, r.top + GetSystemMetrics(SM_CYFRAME) + caption / 2,
              false);
        return SavePrompt();
      },
      [](HWND box) { Answer(box, IDCANCEL); });
  EXPECT_NE(Canvas(), nullptr);
}

// The layer options dialog, opened by the canvas's own command (what the
// layer tool's menu opens), cancelled.
TEST_F(ModalLoops, TheLayerOptionsDialog) {
  Through(
      "layeropt.bmp",
      [] {
        HWND canvas = ChangedCanvas();
        if (!canvas) return HWND{};
        PostMessageA(canvas, WM_COMMAND, CMD_LAYER_OPTIONS, 0);
        return FindProcessWindow(Pid(), "#32770", "レイヤーオプション");
      },
      [](HWND dialog) { PressCancel(dialog); });
}

// A selection tool's right-click menu over its area, closed with Escape.
TEST_F(ModalLoops, ASelectionToolsRightClickMenu) {
  Through(
      "selmenu.bmp",
      [] {
        HWND canvas = ChangedCanvas();
        if (!canvas) return HWND{};
        SendMessageA(Client(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(canvas), 0);
        Sleep(300);
        SetForegroundWindow(Frame());
        RunCommand(CMD_TOOL_RECT);
        POINT origin = {0, 0};
        ClientToScreen(Display(), &origin);
        // The area: pressed at one corner, let go at the other.
        SetCursorPos(origin.x + 20, origin.y + 20);
        Sleep(100);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &in, sizeof(in));
        Sleep(150);
        SetCursorPos(origin.x + 100, origin.y + 80);
        Sleep(150);
        in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &in, sizeof(in));
        Sleep(300);
        Click(origin.x + 60, origin.y + 50, true);
        return FindMenu(Pid());
      },
      [](HWND) {
        Key(VK_ESCAPE, false);
        Key(VK_ESCAPE, true);
      });
  SendMessageA(Client(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(Canvas()), 0);
}

// The layer tool's menu (the tool host's) on the top layer framed by a
// click, closed with Escape.
TEST_F(ModalLoops, TheLayerToolsMenu) {
  Through("layermenu.bmp", [] { return LayerToolMenu(); },
          [](HWND) {
            Key(VK_ESCAPE, false);
            Key(VK_ESCAPE, true);
          });
}

// Its first item: the layer options dialog through the tool host.
TEST_F(ModalLoops, TheLayerToolsOptionsDialog) {
  Through(
      "layertoolopt.bmp",
      [] {
        if (!LayerToolMenu()) return HWND{};
        Choose(VK_DOWN);
        return FindProcessWindow(Pid(), "#32770", "レイヤーオプション");
      },
      [](HWND dialog) { PressCancel(dialog); });
}

// Its last item: the tool's question whether to delete the layer, No.
TEST_F(ModalLoops, TheLayerToolsQuestion) {
  Through(
      "layerquestion.bmp",
      [] {
        if (!LayerToolMenu()) return HWND{};
        Choose(VK_UP);
        return FindProcessWindowWhere(Pid(), "#32770", [](HWND w) {
          return IsWindowVisible(w) && TextOf(w) == "Lumivo" && BoxLine(w).find("削除") != std::string::npos;
        });
      },
      [](HWND box) { Answer(box, IDNO); });
}

// The status bar's zoom menu, closed with Escape.
TEST_F(ModalLoops, TheStatusBarsZoomMenu) {
  Through(
      "zoommenu.bmp",
      [] {
        if (!ChangedCanvas()) return HWND{};
        SetForegroundWindow(Frame());
        HWND bar = FindWindowExA(Frame(), nullptr, "StatusBarClass", nullptr);
        HWND zoom = GetDlgItem(bar, 111);  // the zoom field
        if (!zoom || !IsWindowVisible(bar)) return HWND{};
        RECT r = {};
        GetWindowRect(zoom, &r);
        // The press and the release at once: the menu opens over the field,
        // under the cursor, and a release that came once it shows would
        // choose the item there and close it.
        dlgdrv::QuickClick(MOUSEEVENTF_LEFTDOWN, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        return FindMenu(Pid());
      },
      [](HWND) {
        Key(VK_ESCAPE, false);
        Key(VK_ESCAPE, true);
      });
}

// The dialog that a change of the display brings.
TEST_F(ModalLoops, TheDisplayChangeDialog) {
  Through(
      "display.bmp",
      [] {
        SendMessageA(Frame(), kTestHookDisplayMsg, 1, 0);
        PostMessageA(Frame(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
        return FindProcessWindowWhere(Pid(), "#32770", [](HWND w) {
          return IsWindowVisible(w) && GetDlgItem(w, IDC_SCREEN_CHANGE_TEXT) != nullptr;
        });
      },
      [](HWND dialog) { Answer(dialog, IDOK); });
  SendMessageA(Frame(), kTestHookDisplayMsg, 0, 0);
}

// The message box of the frame's timer when the swap drive runs short.
TEST_F(ModalLoops, TheLowDiskMessageBox) {
  Through(
      "lowdisk.bmp",
      [] {
        SendMessageA(Frame(), kTestHookLowDiskMsg, 0, 0);
        return FindProcessWindowWhere(Pid(), "#32770", [](HWND w) {
          return IsWindowVisible(w) && BoxLine(w).rfind("仮想メモリーのための", 0) == 0;
        });
      },
      [](HWND box) { Answer(box, IDOK); });
}

// The exit asks every changed canvas; cancelled, the program stays.
TEST_F(ModalLoops, TheExitsQuestion) {
  Through(
      "exit.bmp",
      [] {
        if (!ChangedCanvas()) return HWND{};
        PostMessageA(Frame(), WM_CLOSE, 0, 0);
        return SavePrompt();
      },
      [](HWND box) { Answer(box, IDCANCEL); });
  EXPECT_TRUE(IsWindow(Frame()));
  EXPECT_NE(Canvas(), nullptr);
}

// The frame's menu bar, opened with F10 and its first menu dropped with
// the down key, closed with Escape twice: the loop is the system's, inside
// DefWindowProc, and no command runs while it is up.
TEST_F(ModalLoops, TheFramesMenuBar) {
  Through(
      "menubar.bmp",
      [] {
        SetForegroundWindow(Frame());
        Sleep(200);
        Key(VK_F10, false);
        Key(VK_F10, true);
        if (!WaitThreadFlag(GUI_INMENUMODE, true)) return HWND{};
        Key(VK_DOWN, false);
        Key(VK_DOWN, true);
        return FindMenu(Pid());
      },
      [](HWND) {
        Key(VK_ESCAPE, false);
        Key(VK_ESCAPE, true);
        Sleep(200);
        Key(VK_ESCAPE, false);
        Key(VK_ESCAPE, true);
        EXPECT_TRUE(WaitThreadFlag(GUI_INMENUMODE, false)) << "the menu bar's loop did not end";
      });
}

// A canvas dragged by its caption: the move loop, inside DefWindowProc,
// from the press until the release.
TEST_F(ModalLoops, ACanvasDraggedByItsCaption) {
  Through(
      "drag.bmp",
      [] {
        HWND canvas = ChangedCanvas();
        if (!canvas) return HWND{};
        SetForegroundWindow(Frame());
        RECT r;
        GetWindowRect(canvas, &r);
        const int x = (r.left + r.right) / 2;
        const int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
        SetCursorPos(x, y);
        Sleep(100);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &in, sizeof(in));
        Sleep(150);
        SetCursorPos(x + 8, y + 6);
        if (!WaitThreadFlag(GUI_INMOVESIZE, true)) return HWND{};
        return canvas;
      },
      [](HWND) {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &in, sizeof(in));
        EXPECT_TRUE(WaitThreadFlag(GUI_INMOVESIZE, false)) << "the move loop did not end";
      },
      true);
}

// However many messages wait, what comes next inside the loop waits too:
// after many commands, a second start's file, the canvas's close, the
// colour panel's close and the exit (asked twice, which is one exit) run
// neither inside the loop nor are they lost: after it the commands run, the
// file opens (its open fails without readers, which a message box says),
// the canvas's save prompt comes (No: it closes), the panel closes, and the
// program ends. The case runs last: the program is gone after it.
TEST_F(ModalLoops, ALongWaitingListKeepsTheCloseTheExitAndTheFileForAfterTheLoop) {
  constexpr int kWaitingMany = 100;  // more than the gate once had room for
  HWND panel = OpenColourPanel();
  ASSERT_NE(panel, nullptr);
  HWND canvas = ChangedCanvas();
  ASSERT_NE(canvas, nullptr);
  PostMessageA(canvas, WM_COMMAND, CMD_LAYER_OPTIONS, 0);
  HWND dialog = FindProcessWindow(Pid(), "#32770", "レイヤーオプション");
  ASSERT_NE(dialog, nullptr);
  const size_t from = s_run->Log().size();
  // The lines at or after from that begin with the text.
  const auto countFrom = [&](const std::string& text) {
    const std::vector<std::string> log = s_run->Log();
    const auto begins = [&](const std::string& line) { return line.compare(0, text.size(), text) == 0; };
    return static_cast<int>(
        std::count_if(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end(), begins));
  };
  const std::string waits = "command " + std::to_string(kPosted) + " waits";
  for (int i = 0; i < kWaitingMany; ++i) PostMessageA(Frame(), WM_COMMAND, kPosted, 0);
  for (int i = 0; i < 400 && countFrom(waits) < kWaitingMany; ++i) Sleep(25);
  ASSERT_EQ(countFrom(waits), kWaitingMany);

  const std::string path = s_folder->File("full.bmp");
  HANDLE second = s_run->Start({"full.bmp"});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(WaitExit(second), 0) << "the second start did not hand its file over";
  CloseHandle(second);
  for (int i = 0; i < 400 && countFrom("drop waits") < 1; ++i) Sleep(25);
  EXPECT_EQ(countFrom("drop waits"), 1);
  PostMessageA(canvas, WM_CLOSE, 0, 0);
  PostMessageA(panel, WM_SYSCOMMAND, SC_CLOSE, 0);
  PostMessageA(Frame(), WM_CLOSE, 0, 0);
  PostMessageA(Frame(), WM_CLOSE, 0, 0);
  for (int i = 0; i < 400 && countFrom("exit waits") < 2; ++i) Sleep(25);
  EXPECT_EQ(countFrom("exit waits"), 2);
  EXPECT_EQ(countFrom("canvas close waits"), 1);
  const auto prompt = [](int timeoutMs) {
    return FindProcessWindowWhere(
        Pid(), "#32770",
        [](HWND w) { return IsWindowVisible(w) && BoxLine(w) == "画像に変更があります。保存しますか？"; }, timeoutMs);
  };
  HWND early = prompt(1000);
  EXPECT_EQ(early, nullptr) << "a close ran inside the loop";
  if (early) Answer(early, IDCANCEL);
  EXPECT_EQ(countFrom("drop " + path), 0) << "the file opened inside the loop";
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_TRUE(IsWindow(panel)) << "the panel closed inside the loop";

  PressCancel(dialog);
  WaitGone(dialog);
  const std::string ran = "command " + std::to_string(kPosted) + " frame ";
  for (int i = 0; i < 400 && countFrom(ran) < kWaitingMany; ++i) Sleep(25);
  EXPECT_EQ(countFrom(ran), kWaitingMany) << "the commands that waited did not all run after the loop";
  EXPECT_TRUE(s_run->WaitLog("open " + path)) << "the file did not open after the loop";
  HWND box = FindProcessWindowWhere(Pid(), "#32770", [](HWND w) {
    return IsWindowVisible(w) && BoxLine(w) == "ファイルを開けません。";
  });
  ASSERT_NE(box, nullptr);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  WaitGone(box);
  HWND asked = prompt(10000);
  ASSERT_NE(asked, nullptr) << "the canvas's close did not run after the loop";
  Answer(asked, IDNO);
  WaitGone(canvas);
  EXPECT_FALSE(IsWindow(canvas)) << "the canvas did not close after the loop";
  // The exit came last and ends the program, once.
  EXPECT_EQ(WaitExit(s_run->Process()), 0) << "the exit did not run after the loop";
  EXPECT_FALSE(IsWindow(panel));
  const int panelAt = At("command " + std::to_string(CMD_VIEW_COLOR_PANEL) + " frame", from);
  EXPECT_GE(panelAt, 0) << "the panel's close did not run after the loop";
  EXPECT_LT(At("open " + path, from), panelAt);
}

// A second start whose running program does not take its files says so
// and ends; it never ends as if they had opened. The running program here
// is a stand-in of the test's own (the case runs after the exit above has
// ended the real one): it holds the instance's mutex and has the frame's
// class, and refuses the list.
LRESULT CALLBACK RefusingFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(ModalLoops, ASecondStartWhoseFilesAreNotTakenSaysSo) {
  // The exit of the case before has ended the program; should it still run
  // (that case failed, or runs alone), it is ended here.
  if (WaitExit(s_run->Process(), 1) < 0) TerminateProcess(s_run->Process(), 1);
  ASSERT_GE(WaitExit(s_run->Process()), 0);
  HANDLE mutex = CreateMutexA(nullptr, TRUE, "Local\\Lumivo.Frame.Instance");
  ASSERT_NE(mutex, nullptr);
  ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  WNDCLASSA c = {};
  c.lpfnWndProc = RefusingFrameProc;
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpszClassName = "kel_";
  RegisterClassA(&c);
  HWND standIn = CreateWindowExA(0, "kel_", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, c.hInstance, nullptr);
  ASSERT_NE(standIn, nullptr);
  HANDLE second = s_run->Start({"refused.bmp"});
  ASSERT_NE(second, nullptr);
  // The stand-in serves the second start's send while the case looks for
  // its message box.
  HWND box = nullptr;
  for (int waited = 0; !box && waited < 20000 && WaitForSingleObject(second, 0) == WAIT_TIMEOUT; waited += 50) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    box = FindProcessWindowWhere(GetProcessId(second), "#32770", [](HWND w) {
      return IsWindowVisible(w) && BoxLine(w) == "起動しているLumivoにファイルを渡せませんでした。";
    }, 0);
  }
  EXPECT_NE(box, nullptr) << "the second start ended without a word";
  if (box) PostMessageA(box, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(WaitExit(second), 0);
  CloseHandle(second);
  DestroyWindow(standIn);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace
