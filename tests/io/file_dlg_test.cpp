// The open and Save As dialogs on the screen: the file types are exactly
// the plug-ins', a selected file shows its size, depth, layers and preview,
// and Save As hands out the name with the chosen type's extension, asking
// before it overwrites.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/model/app_state.h"
#include "frame/controls/frame_windows.h"
#include "io/plugin/file_dlg_state.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"
#include "tests/io/host_fixture.h"
#include "tests/rig/dialog_driver.h"

namespace {

// The common dialog of this process, and the part it shows below its own
// controls.
HWND FindFileDialog() {
  // Retries until the dialog is on the screen and gives up with null after about 15 seconds. The
  // class #32770 is shared by all standard dialogs, message boxes included, so a window counts as
  // the file dialog only when it also has the file type combo box cmb1.
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 15000) {
    HWND dialog = dlgdrv::FindWindowOfProcess("#32770", nullptr, 200);
    if (dialog && GetDlgItem(dialog, cmb1)) return dialog;
    Sleep(50);
  }
  return nullptr;
}

// Walks the dialog's direct children and picks the one that itself owns IDC_FILE_INFO; null when
// the dialog has no such child.
HWND ExtraPart(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgItem(child, IDC_FILE_INFO)) return child;
  return nullptr;
}

std::vector<std::string> ComboItems(HWND combo) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  // The items come in list order, so an index in the result is also the index that CB_SETCURSEL
  // takes.
  for (LRESULT i = 0; i < count; ++i) {
    char text[512] = "";
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// Selects the file of that name in the dialog's list as a click would.
bool SelectFile(HWND dialog, const char* name) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 10000) {
    // The shell creates and fills the list on its own time, so view and list are looked up anew in
    // each round instead of being kept.
    HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
    HWND list = view ? FindWindowExA(view, nullptr, WC_LISTVIEWA, nullptr) : nullptr;
    if (list) {
      LVFINDINFOA find = {};
      find.flags = LVFI_STRING;
      find.psz = name;
      // Index -1 starts the search before the first item. A negative result means the name is not
      // listed yet, and the loop tries again until 10 seconds are over.
      const int index = static_cast<int>(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
      if (index >= 0) {
        LVITEMA state = {};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
        return true;
      }
    }
    Sleep(50);
  }
  return false;
}

// Waits until the control's text is the expected one; its last text.
std::string WaitText(HWND control, const std::string& expected) {
  // Polls 200 times with 25 ms between, about 5 seconds. On a timeout the caller gets the text
  // that was there, so its failed check shows the actual wording.
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text = dlgdrv::WindowText(control);
    if (text == expected) break;
    Sleep(25);
  }
  return text;
}

class FileDlg : public ::testing::Test {
 protected:
  void SetUp() override {
    host.AddRealReaders();
    host.AddRealWriters();
    host.Load();
    for (const char* name : {"dpi300.png", "png-named.jpg", "alpha.png"})
      ASSERT_TRUE(WriteAll(host.File(name), ReadAll(PluginFixture(name))));
    std::snprintf(g_AppState.startFolder, sizeof(g_AppState.startFolder), "%s", host.Path().c_str());
    g_AppState.startFolder[host.Path().size() - 1] = 0;  // without the separator
    // These globals outlive a single test; each one starts without a file type chosen earlier.
    g_EnvData.openFilterIndex = 0;
    g_EnvData.saveFilterIndex = 0;
  }
  HostFolder host;
};

TEST_F(FileDlg, OpenListsThePlugInsTypesAndShowsTheSelectedFile) {
  // Filled in by the driver and checked after FileDlgOpen has returned. previewEnabledAfterNone
  // starts as true so that its check fails if the driver never gets that far.
  struct Seen {
    std::vector<std::string> types;
    std::string info, layers, noneInfo;
    bool previewEnabledAfterNone = true;
    int previewWidth = 0, previewHeight = 0;
  } seen;
  char path[MAX_PATH] = "", title[MAX_PATH] = "";
  int result = -1;
  {
    // FileDlgOpen does not return while its dialog is open, so the driver that operates the dialog
    // has to exist before the call.
    dlgdrv::Driver driver([&] {
      HWND dialog = FindFileDialog();
      if (!dialog) return;
      seen.types = ComboItems(GetDlgItem(dialog, cmb1));
      HWND extra = ExtraPart(dialog);
      if (!extra) {
        dlgdrv::CloseAllDialogs();
        return;
      }
      // This file is expected to count as no selection, with the preview switch disabled.
      // Selecting dpi300.png afterwards shows that the extra part recovers from that state.
      if (SelectFile(dialog, "png-named.jpg")) {
        seen.noneInfo = WaitText(GetDlgItem(extra, IDC_FILE_INFO), "ファイルは選択されていません。");
        seen.previewEnabledAfterNone = IsWindowEnabled(GetDlgItem(extra, IDC_FILE_PREVIEW_ON)) != 0;
      }
      if (SelectFile(dialog, "dpi300.png")) {
        seen.info = WaitText(GetDlgItem(extra, IDC_FILE_INFO), "64 x 48ﾋﾟｸｾﾙ 1677万色");
        seen.layers = WaitText(GetDlgItem(extra, IDC_FILE_LAYERS), "レイヤー枚数 1");
        // The preview may arrive later than the texts, so it gets up to 2 seconds more. Without
        // one the sizes stay 0 and the checks below fail.
        for (int i = 0; i < 100 && !g_FileDlg.preview; ++i) Sleep(20);
        int bits = 0;
        if (g_FileDlg.preview) PackedDibGetDims(g_FileDlg.preview, g_FileDlg.previewBytes, &seen.previewWidth, &seen.previewHeight, &bits);
      }
      PostMessageA(dialog, WM_COMMAND, IDOK, 0);
      if (!dlgdrv::WaitGone(dialog)) dlgdrv::CloseAllDialogs();
    });
    result = FileDlgOpen(nullptr, path, title, g_AppState.startFolder);
  }
  const std::vector<std::string> want = {"[*.bmp]", "[*.dib]", "[*.jpg]", "[*.jpeg]", "[*.png]", "[*.tif]",
                                         "[*.tiff]", "[*.zka]", "[*.lmv]"};
  std::string listed;
  for (const std::string& t : seen.types) listed += t + " | ";
  // Nine patterns plus the closing entry for all image files make ten items.
  ASSERT_EQ(seen.types.size(), want.size() + 1) << listed;
  for (size_t i = 0; i < want.size(); ++i) {
    const std::string& item = seen.types[i];
    EXPECT_EQ(item.substr(item.size() - want[i].size()), want[i]) << item;
  }
  EXPECT_EQ(seen.types.back(), "すべての画像ファイル");
  EXPECT_EQ(seen.noneInfo, "ファイルは選択されていません。");
  EXPECT_FALSE(seen.previewEnabledAfterNone);
  EXPECT_EQ(seen.info, "64 x 48ﾋﾟｸｾﾙ 1677万色");
  EXPECT_EQ(seen.layers, "レイヤー枚数 1");
  EXPECT_EQ(seen.previewWidth, 64);
  EXPECT_EQ(seen.previewHeight, 48);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(std::string(path), host.File("dpi300.png"));
  EXPECT_STREQ(title, "dpi300.png");
  EXPECT_EQ(std::string(g_AppState.startFolder) + "\\", host.Path());
}

// Save As: the typed name keeps its own dots and gets the chosen type's
// extension; an existing file is overwritten only after Yes.
TEST_F(FileDlg, SaveAsGivesTheChosenTypesExtensionAndAsksBeforeOverwriting) {
  // In the first case ".01" is no file type's extension, so it stays and ".png" is appended. In
  // the second, ".png" gives way to ".jpg". The last two end up as alpha.png, which SetUp put into
  // the folder, so the question comes up; No makes the call return 0.
  struct Case {
    const char* typed;
    const char* type;  // the pattern of the chosen file type
    const char* result;
    int answer;        // to the overwrite question, 0 when none is expected
    int returns;
  } cases[] = {
      {"2024.05.01", "[*.png]", "2024.05.01.png", 0, 1},
      {"photo.png", "[*.jpg]", "photo.jpg", 0, 1},
      {"alpha", "[*.png]", "alpha.png", IDNO, 0},
      {"alpha.png", "[*.png]", "alpha.png", IDYES, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<std::string> question;
    char path[MAX_PATH] = "名前なし", title[MAX_PATH] = "";
    int result = -1;
    {
      dlgdrv::Driver driver([&] {
        HWND dialog = FindFileDialog();
        if (!dialog) return;
        HWND types = GetDlgItem(dialog, cmb1);
        const std::vector<std::string> items = ComboItems(types);
        for (size_t i = 0; i < items.size(); ++i)
          if (items[i].size() >= std::strlen(c.type) && items[i].substr(items[i].size() - std::strlen(c.type)) == c.type) {
            // CB_SETCURSEL does not notify the parent, so the dialog is told of the new type by a
            // CBN_SELENDOK sent by hand.
            SendMessageA(types, CB_SETCURSEL, i, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
          }
        // The name field is an edit control or a combo box depending on the dialog's style, so the
        // text goes to both ids.
        SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(c.typed));
        SendMessageA(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(c.typed));
        // Posted, not sent: a sent IDOK could hold the driver until the overwrite question is
        // closed, and the driver is the one that answers it.
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        if (c.answer) {
          // The question has the same window class as the Save As dialog; the title tells them
          // apart.
          HWND box = dlgdrv::FindWindowOfProcess("#32770", kAppTitle);
          if (box) {
            question = dlgdrv::ListBoxItems(box, IDC_MSGBOX_LIST);
            dlgdrv::PressButton(box, c.answer);
          }
        }
        // A dialog that is still open after the answer is closed here, so that FileDlgSave can
        // return.
        if (!dlgdrv::WaitGone(dialog)) dlgdrv::CloseAllDialogs();
      });
      result = FileDlgSave(nullptr, path, title);
    }
    EXPECT_EQ(result, c.returns);
    if (c.returns) EXPECT_EQ(std::string(path), host.File(c.result));
    if (c.answer) EXPECT_EQ(question, std::vector<std::string>{"上書きしてよろしいですか？"});
  }
}

}  // namespace
