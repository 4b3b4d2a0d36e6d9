// Opening and saving pictures in the running program, with its plug-ins
// beside it: files named on the command line open by their full paths with
// their pixels and resolution, a damaged one gets the message; File > Open
// shows the selected file's lines and preview and opens it, a mislabelled
// file gets the message; Save As writes each format so that it opens again
// as it was; the texture page imports a picture chosen in the open dialog;
// a picture double-clicked in the file-list companion opens in the program.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/dib/packed_dib.h"
#include "frame/main/frame_wnd.h"
#include "program_files.h"
#include "program_run.h"
#include "res/ids.h"
#include "tests/rig/test_folder.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

void WaitGone(HWND window) {
  for (int i = 0; i < 200 && IsWindow(window); ++i) Sleep(25);
}

// The floating colour panel of the process (the dialog with the tab buttons).
HWND FindColourPanel(DWORD pid, int timeoutMs) {
  return FindProcessWindowWhere(pid, "#32770", [](HWND w) { return GetDlgItem(w, IDC_PANEL_TAB_PICKER) != nullptr; },
                                timeoutMs);
}

// The part that the program adds below the dialog's own controls.
HWND ExtraPart(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgItem(child, IDC_FILE_INFO)) return child;
  return nullptr;
}

// Types the name into the dialog and presses OK.
void TypeAndOk(HWND dialog, const std::string& name) {
  for (int id : {edt1, cmb13})
    if (HWND edit = GetDlgItem(dialog, id)) SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// Selects the file of that name in another process's file dialog list as a
// click would. The list view's records must lie in that process, so they
// are written into memory taken there.
bool SelectFileIn(HWND dialog, const std::string& name) {
  DWORD pid = 0;
  GetWindowThreadProcessId(dialog, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ, FALSE, pid);
  if (!process) return false;
  auto* remote = static_cast<uint8_t*>(VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT, PAGE_READWRITE));
  bool selected = false;
  for (int i = 0; remote && i < 200 && !selected; ++i) {
    HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
    HWND list = view ? FindWindowExA(view, nullptr, WC_LISTVIEWA, nullptr) : nullptr;
    if (list) {
      LVFINDINFOA find = {};
      find.flags = LVFI_STRING;
      find.psz = reinterpret_cast<const char*>(remote + 512);
      WriteProcessMemory(process, remote + 512, name.c_str(), name.size() + 1, nullptr);
      WriteProcessMemory(process, remote, &find, sizeof(find), nullptr);
      const int index = static_cast<int>(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>(remote)));
      if (index >= 0) {
        LVITEMA state = {};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        WriteProcessMemory(process, remote, &state, sizeof(state), nullptr);
        selected = SendMessageA(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(remote)) != 0;
      }
    }
    if (!selected) Sleep(50);
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return selected;
}

// Waits until the window's text is the expected one; its last text.
std::string WaitText(HWND window, const std::string& expected) {
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text = TextOf(window);
    if (text == expected) break;
    Sleep(25);
  }
  return text;
}

// Types the folder into the file dialog and presses OK, sent rather than
// posted: it returns once the dialog has gone into the folder. A file
// selected after a posted OK may be selected in the list the dialog then
// leaves (a sent selection is served before a posted OK), and the list it
// comes to shows nothing selected.
void EnterFolder(HWND dialog, const std::string& folder) {
  for (int id : {edt1, cmb13})
    if (HWND edit = GetDlgItem(dialog, id)) SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
  DWORD_PTR result = 0;
  SendMessageTimeoutA(dialog, WM_COMMAND, IDOK, 0, SMTO_NORMAL, 10000, &result);
}

class AppFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new TestFolder();
    s_plugins = AddPlugins(s_folder->Path());
    for (const char* name : {"dpi300.png", "truncated-rgb.png", "alpha.png", "png-named.jpg"})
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
  static void EnsureFrame() {
    if (!s_run->Frame() || !IsWindow(s_run->Frame())) ASSERT_TRUE(s_run->StartFrame());
  }
  static HWND Canvas() {
    HWND client = FindWindowExA(s_run->Frame(), nullptr, "MDIClient", nullptr);
    return client ? FindWindowExA(client, nullptr, "CanvClass", nullptr) : nullptr;
  }
  // Opens dpi300.png in the running program and chooses the file type and
  // name in its Save As dialog.
  static void SaveOpenedAs(const char* type, const char* name, int addedLayers = 0) {
    OpenInRunning(s_folder->File("dpi300.png"));
    for (int i = 0; i < 200 && !Canvas(); ++i) Sleep(50);
    ASSERT_NE(Canvas(), nullptr);
    for (int k = 0; k < addedLayers; ++k) SendMessageA(s_run->Frame(), WM_COMMAND, CMD_LAYER_ADD, 0);
    PostMessageA(s_run->Frame(), WM_COMMAND, CMD_FILE_SAVE_AS, 0);
    HWND dialog = FindFileDialog(s_run->FramePid());
    ASSERT_NE(dialog, nullptr);
    ChooseAndSave(dialog, type, name);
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
    SaveOpenedAs(c.type, c.name);
    if (HasFatalFailure()) return;
    const std::string ext = std::string(c.type).substr(3, std::strlen(c.type) - 4);
    const std::string saved = s_folder->File(std::string(c.name) + "." + ext);
    for (int i = 0; i < 200 && GetFileAttributesA(saved.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
    ASSERT_NE(GetFileAttributesA(saved.c_str()), INVALID_FILE_ATTRIBUTES) << saved;
    // The saved canvas closes without a question, then the file opens.
    SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
    ASSERT_EQ(Canvas(), nullptr);
    const size_t before = OpenedLines().size();
    OpenInRunning(saved);
    for (int i = 0; i < 200 && OpenedLines().size() == before; ++i) Sleep(50);
    ASSERT_GT(OpenedLines().size(), before);
    const std::string line = OpenedLines().back();
    EXPECT_EQ(line.substr(0, std::strlen("opened 64x48 layers 1 dpi 300")), "opened 64x48 layers 1 dpi 300");
    if (c.lossless) EXPECT_EQ(line, "opened 64x48 layers 1 dpi 300 sum " + sum);
    SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
  }
}

// The texts of the frame's window list, as the ウィンドウ menu shows them:
// the program's test log tells them (menus are read only inside their own
// process under Wine).
std::vector<std::string> WindowListTexts(ProgramRun* run) {
  const size_t before = run->Log().size();
  PostMessageA(run->Frame(), kTestHookDumpMsg, 5, 0);
  std::vector<std::string> texts;
  for (int i = 0; i < 200; ++i) {
    const std::vector<std::string> log = run->Log();
    for (size_t k = before; k < log.size(); ++k) {
      if (log[k] == "window list end") return texts;
      if (log[k].rfind("window list ", 0) == 0) texts.push_back(log[k].substr(12));
    }
    texts.clear();
    Sleep(50);
  }
  texts.push_back("(no end of the window list in the log)");
  return texts;
}

// After Save As under a new name the canvas's entry in the ウィンドウ menu
// shows the new name, as its caption does; it used to keep the old one.
TEST_F(AppFiles, TheWindowMenuShowsTheNameASaveAsGave) {
  EnsureFrame();
  SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
  SaveOpenedAs("[*.png]", "renamed-by-save.png");
  if (HasFatalFailure()) return;
  const std::string saved = s_folder->File("renamed-by-save.png");
  for (int i = 0; i < 200 && GetFileAttributesA(saved.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
  ASSERT_NE(GetFileAttributesA(saved.c_str()), INVALID_FILE_ATTRIBUTES) << saved;
  // Waited for until the caption has the new name.
  for (int i = 0; i < 200 && TextOf(Canvas()).find("renamed-by-save.png") == std::string::npos; ++i) Sleep(50);
  ASSERT_NE(TextOf(Canvas()).find("renamed-by-save.png"), std::string::npos) << TextOf(Canvas());
  const std::vector<std::string> texts = WindowListTexts(s_run);
  ASSERT_EQ(texts.size(), 1u) << "the window list of one canvas";
  EXPECT_NE(texts[0].find("renamed-by-save.png"), std::string::npos) << texts[0];
  EXPECT_EQ(texts[0].find("dpi300.png"), std::string::npos) << texts[0];
  SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
}

// Saving over a file that may not be written: the program says so, and
// the file keeps its bytes.
TEST_F(AppFiles, ASaveThatCannotReplaceTheFileSaysSo) {
  EnsureFrame();
  const std::string target = s_folder->File("locked.png");
  CopyFileA(Fixture("rgb.png").c_str(), target.c_str(), FALSE);
  const std::string before = ReadFile(target);
  SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
  SaveOpenedAs("[*.png]", "locked.png");
  if (HasFatalFailure()) return;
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
  SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
}

// One second start hands over six pictures of six formats, two of them the
// program's own layered files: every one opens, each in its own canvas.
TEST_F(AppFiles, EveryFileOfOneSecondStartOpens) {
  EnsureFrame();
  SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
  // The layered files, of three layers, saved by the program itself.
  const std::string zka = s_folder->File("six.zka"), lmv = s_folder->File("six.lmv");
  if (GetFileAttributesA(zka.c_str()) == INVALID_FILE_ATTRIBUTES) {
    SaveOpenedAs("[*.zka]", "six", 2);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 200 && GetFileAttributesA(zka.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
    Sleep(300);
    SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
  }
  if (GetFileAttributesA(lmv.c_str()) == INVALID_FILE_ATTRIBUTES) {
    SaveOpenedAs("[*.lmv]", "six", 2);
    if (HasFatalFailure()) return;
    for (int i = 0; i < 200 && GetFileAttributesA(lmv.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
    Sleep(300);
    SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
  }
  std::vector<std::string> files = {lmv, zka};
  for (const char* ext : {"jpg", "png", "tif", "bmp"}) {
    const std::string name = s_folder->File(std::string("six.") + ext);
    ASSERT_TRUE(CopyFileA(Fixture(std::string("dpi300.") + ext).c_str(), name.c_str(), FALSE));
    files.insert(files.end() - 2, name);
  }
  ASSERT_EQ(Canvas(), nullptr);
  const size_t before = OpenedLines().size();
  HANDLE second = s_run->Start(files);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(WaitExit(second), 0);
  CloseHandle(second);
  for (const std::string& file : files) EXPECT_TRUE(s_run->WaitLog("open " + file, 20000)) << file;
  for (int i = 0; i < 200 && OpenedLines().size() < before + files.size(); ++i) Sleep(50);
  EXPECT_EQ(OpenedLines().size(), before + files.size());
  int layered = 0;
  for (size_t k = before; k < OpenedLines().size(); ++k)
    if (OpenedLines()[k].find(" layers 3 ") != std::string::npos) ++layered;
  EXPECT_EQ(layered, 2) << "the lmv and the zka, with their three layers";
  HWND client = FindWindowExA(s_run->Frame(), nullptr, "MDIClient", nullptr);
  int canvases = 0;
  for (HWND w = FindWindowExA(client, nullptr, "CanvClass", nullptr); w; w = FindWindowExA(client, w, "CanvClass", nullptr))
    ++canvases;
  EXPECT_EQ(canvases, static_cast<int>(files.size()));
  if (HasFailure())
    for (const std::string& line : s_run->Log()) std::printf("log: %s\n", line.c_str());
  SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
}

// File > Open: the selected file shows its size and depth, its layer count
// and a preview of its size, and OK opens it with its pixels; a PNG named
// .jpg is refused with the message and no canvas.
TEST_F(AppFiles, FileOpenShowsTheSelectedFileAndOpensIt) {
  EnsureFrame();
  SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
  PostMessageA(s_run->Frame(), WM_COMMAND, CMD_FILE_OPEN, 0);
  HWND dialog = FindFileDialog(s_run->FramePid());
  ASSERT_NE(dialog, nullptr);
  HWND extra = ExtraPart(dialog);
  ASSERT_NE(extra, nullptr);
  // Into the test's folder, then the file chosen in the list.
  std::string folder = s_folder->Path();
  folder.pop_back();
  EnterFolder(dialog, folder);
  ASSERT_TRUE(SelectFileIn(dialog, "dpi300.png"));
  EXPECT_EQ(WaitText(GetDlgItem(extra, IDC_FILE_INFO), "64 x 48ﾋﾟｸｾﾙ 1677万色"), "64 x 48ﾋﾟｸｾﾙ 1677万色");
  EXPECT_EQ(WaitText(GetDlgItem(extra, IDC_FILE_LAYERS), "レイヤー枚数 1"), "レイヤー枚数 1");
  EXPECT_TRUE(s_run->WaitLog("file dialog preview 64x48"));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(extra, IDC_FILE_PREVIEW_ON)));
  const size_t before = OpenedLines().size();
  TypeAndOk(dialog, "dpi300.png");
  ASSERT_TRUE(s_run->WaitLog("open " + s_folder->File("dpi300.png")));
  for (int i = 0; i < 200 && OpenedLines().size() == before; ++i) Sleep(50);
  ASSERT_GT(OpenedLines().size(), before);
  EXPECT_EQ(OpenedLines().back(), "opened 64x48 layers 1 dpi 300 sum " + ExpectedSum("dpi300.png"));
  EXPECT_NE(Canvas(), nullptr);
  SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);

  // The mislabelled file: chosen by its name, refused.
  PostMessageA(s_run->Frame(), WM_COMMAND, CMD_FILE_OPEN, 0);
  dialog = FindFileDialog(s_run->FramePid());
  ASSERT_NE(dialog, nullptr);
  TypeAndOk(dialog, s_folder->File("png-named.jpg"));
  HWND box = FindProcessWindow(s_run->FramePid(), "#32770", "Lumivo");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxLine(box), "ファイルを開けません。");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  WaitGone(box);
  EXPECT_EQ(Canvas(), nullptr);
  EXPECT_EQ(OpenedLines().size(), before + 1);
}

// The colour panel's texture page: a right press on a cell asks for a
// picture in the open dialog; the chosen PNG becomes the slot's texture
// with its alpha as the grey mask. A file that cannot be read is reported
// and the slot keeps its files.
TEST_F(AppFiles, APictureImportedOnTheTexturePageFillsItsSlot) {
  EnsureFrame();
  const std::string pattern = s_folder->File("pattern");
  CreateDirectoryA(pattern.c_str(), nullptr);
  HWND panel = FindColourPanel(s_run->FramePid(), 500);
  if (!panel) {
    PostMessageA(s_run->Frame(), WM_KEYDOWN, VK_F2, 0);
    panel = FindColourPanel(s_run->FramePid(), 10000);
  }
  ASSERT_NE(panel, nullptr);
  PostMessageA(panel, WM_COMMAND, IDC_PANEL_TAB_TEXTURE, 0);
  HWND cell = nullptr;
  for (int i = 0; i < 200 && !cell; ++i) {
    for (HWND page = GetWindow(panel, GW_CHILD); page && !cell; page = GetWindow(page, GW_HWNDNEXT))
      if (HWND base = FindWindowExA(page, nullptr, "TexSelBaseClass", nullptr)) cell = GetDlgItem(base, 0);
    if (!cell) Sleep(50);
  }
  ASSERT_NE(cell, nullptr);

  PostMessageA(cell, WM_RBUTTONDOWN, MK_RBUTTON, 0);
  HWND dialog = FindFileDialog(s_run->FramePid());
  ASSERT_NE(dialog, nullptr);
  TypeAndOk(dialog, s_folder->File("alpha.png"));
  const std::string texture = pattern + "\\00001.bmp", mask = pattern + "\\00001t.bmp";
  for (int i = 0; i < 200 && GetFileAttributesA(mask.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
  Sleep(200);
  uint64_t colourBytes = 0, greyBytes = 0;
  PackedDib colour = PackedDibLoadBmp(texture.c_str(), &colourBytes), grey = PackedDibLoadBmp(mask.c_str(), &greyBytes);
  ASSERT_NE(colour, nullptr);
  ASSERT_NE(grey, nullptr);
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(colour, colourBytes, &w, &h, &bits);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  PackedDibGetDims(grey, greyBytes, &w, &h, &bits);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  // Colours as stored, the alpha as grey levels: ImageMagick's decode.
  const std::string rgba = ReadFile(Fixture("alpha.png.rgba"));
  ASSERT_EQ(rgba.size(), 64u * 48u * 4u);
  int wrongColour = 0, wrongMask = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(rgba.data()) + 4 * (y * 64 + x);
      int r = -1, g = -1, b = -1;
      PackedDibGetRgb(colour, colourBytes, x, y, &r, &g, &b);
      if (r != p[0] || g != p[1] || b != p[2]) ++wrongColour;
      PackedDibGetRgb(grey, greyBytes, x, y, &r, &g, &b);
      if (r != p[3] || g != p[3] || b != p[3]) ++wrongMask;
    }
  EXPECT_EQ(wrongColour, 0);
  EXPECT_EQ(wrongMask, 0);
  PackedDibFree(&colour);
  PackedDibFree(&grey);

  // The mislabelled file: the message, the slot as it was.
  const std::string textureBytes = ReadFile(texture), maskBytes = ReadFile(mask);
  PostMessageA(cell, WM_RBUTTONDOWN, MK_RBUTTON, 0);
  dialog = FindFileDialog(s_run->FramePid());
  ASSERT_NE(dialog, nullptr);
  TypeAndOk(dialog, s_folder->File("png-named.jpg"));
  HWND box = FindProcessWindow(s_run->FramePid(), "#32770", "Lumivo");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(BoxLine(box), "ファイルの読み込みに失敗しました");
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  WaitGone(box);
  EXPECT_EQ(ReadFile(texture), textureBytes);
  EXPECT_EQ(ReadFile(mask), maskBytes);
}

// File > file list starts the companion beside the program (exp\kel_exp.exe);
// a double click on a picture there starts the program on it, whose second
// start hands the file to the running frame, which opens it.
TEST_F(AppFiles, APictureDoubleClickedInTheFileListOpensInTheProgram) {
  EnsureFrame();
  SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);
  const std::string pictures = s_folder->File("list pictures");
  const std::string exp = s_folder->File("exp");
  CreateDirectoryA(pictures.c_str(), nullptr);
  CreateDirectoryA(exp.c_str(), nullptr);
  ASSERT_TRUE(CopyFileA(Fixture("dpi300.png").c_str(), (pictures + "\\dpi300.png").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(KEL_EXP_EXE, (exp + "\\kel_exp.exe").c_str(), FALSE));
  // The folder it showed last.
  std::ofstream(exp + "\\kel_exp.ini", std::ios::binary) << pictures << "\r\n";

  SendMessageA(s_run->Frame(), WM_COMMAND, CMD_FILE_LIST, 0);
  HWND window = nullptr, list = nullptr;
  // Its title names the folder once the lines are in its list.
  for (int i = 0; i < 400 && !list; ++i) {
    window = FindWindowA("kel_exp_class_name", nullptr);
    const bool shown = window && TextOf(window).find(" - ") != std::string::npos;
    list = shown ? FindWindowExA(window, nullptr, "LISTBOX", nullptr) : nullptr;
    if (!list) Sleep(50);
  }
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);  // the folder above and the picture
  wchar_t line[64] = L"";
  ASSERT_LT(SendMessageW(list, LB_GETTEXTLEN, 1, 0), 64);
  SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
  EXPECT_EQ(std::wstring(line), L"dpi300.png");

  const size_t before = OpenedLines().size();
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
  ASSERT_TRUE(s_run->WaitLog("open " + pictures + "\\dpi300.png", 30000));
  for (int i = 0; i < 200 && OpenedLines().size() == before; ++i) Sleep(50);
  ASSERT_GT(OpenedLines().size(), before);
  EXPECT_EQ(OpenedLines().back(), "opened 64x48 layers 1 dpi 300 sum " + ExpectedSum("dpi300.png"));
  SendMessageA(s_run->Frame(), WM_COMMAND, CMD_WINDOW_CLOSE_ALL, 0);

  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE companion = OpenProcess(SYNCHRONIZE, FALSE, pid);
  PostMessageA(window, WM_CLOSE, 0, 0);
  if (companion) {
    EXPECT_EQ(WaitForSingleObject(companion, 10000), WAIT_OBJECT_0);
    CloseHandle(companion);
  }
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
