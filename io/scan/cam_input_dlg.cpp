// The camera-input dialog: "TWAIN" and every card drive with a DCIM folder
// on the left, the TWAIN sources or the drive's DCIM folders on the right.
#include <cstdio>
#include <cstring>

#include "core/plat/modal_loop.h"
#include "frame/controls/dlg_util.h"
#include "frame/controls/files.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/strings.h"
#include "io/scan/scan.h"
#include "res/ids.h"

namespace {

// Lets the user pick where pictures come from and hands the choice back as text. A pick on the
// left sets g_cam, which decides what is enabled and how the right list is filled; a pick on the
// right sets g_chosenContent. TakeSource therefore has to run before Enable and FillList. After
// OK, ShowCamInputDlg builds the caller's strings from these two globals, so two dialogs open at
// once would overwrite each other's choice.
constexpr int kMaxFolders = 256;

// The dialog's state. The chosen content is kept between openings, so that
// the source picked once stays the one acquired from.
struct CamInputState {
  char source[MAX_PATH];
  // Both flags are derived from the source text by TakeSource, and at most one is set; with
  // neither, the right list is disabled and empty.
  int twain;
  int drive;
};
CamInputState g_cam;
char g_chosenContent[MAX_PATH];

void ListText(HWND list, int index, char* out, size_t size) {
  out[0] = 0;
  const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // LB_GETTEXT knows no buffer size, so the length is asked first. It excludes the closing zero: a
  // 260-byte buffer takes at most 259 characters. A longer text or a bad index leaves the result
  // empty.
  if (length < 0 || static_cast<size_t>(length) >= size) return;
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(out));
}

void Enable(HWND dialog) {
  EnableWindow(GetDlgItem(dialog, IDC_CAM_CHOOSE), g_cam.twain ? TRUE : FALSE);
  EnableWindow(GetDlgItem(dialog, IDC_CAM_CONTENTS), g_cam.twain || g_cam.drive ? TRUE : FALSE);
}

void FillFolders(HWND list) {
  char pattern[MAX_PATH + 8];
  // The return value is the length needed. A pattern cut short would search another place, so the
  // list stays empty instead.
  if (std::snprintf(pattern, sizeof(pattern), "%s\\*.*", g_cam.source) >= static_cast<int>(sizeof(pattern))) return;
  HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search != INVALID_HANDLE_VALUE) {
    // The count covers every entry found, files and skipped names included, so it limits the
    // entries read and not the folders listed.
    int count = 0;
    do {
      // The dot test drops "." and ".." along with other names that start with a dot.
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.cFileName[0] != '.')
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(found.cFileName));
    } while (++count < kMaxFolders && FindNextFileA(search, &found));
    FindClose(search);
  }
  SetCursor(previous);
  if (SendMessageA(list, LB_GETCOUNT, 0, 0) > 0) {
    // Selecting by message sends no LBN_SELCHANGE, so the first folder is stored by hand.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    ListText(list, 0, g_chosenContent, sizeof(g_chosenContent));
  }
}

void FillList(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_CAM_CONTENTS);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  if (g_cam.twain) {
    // The first empty name ends the list. No entry is preselected, and g_chosenContent stays as it
    // was until the user picks one.
    for (int i = 0; i < kTwainMaxSources && g_TwainSession.sourceNames[i][0]; ++i)
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_TwainSession.sourceNames[i]));
  } else if (g_cam.drive) {
    FillFolders(list);
  }
}

// Takes the entry of the source list as the chosen source.
void TakeSource(HWND dialog, int index) {
  ListText(GetDlgItem(dialog, IDC_CAM_SOURCES), index, g_cam.source, sizeof(g_cam.source));
  // The comparison is exact and matches the text that OnInit adds. A drive is known by its colon,
  // as in "e:\dcim".
  g_cam.twain = std::strcmp(g_cam.source, "TWAIN") == 0;
  g_cam.drive = g_cam.source[0] && g_cam.source[1] == ':';
}

void OnInit(HWND dialog) {
  HWND sources = GetDlgItem(dialog, IDC_CAM_SOURCES);
  SendMessageA(sources, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("TWAIN"));
  // Drive a is not probed; the letter replaces the first character of the path, from "b:\dcim" to
  // "z:\dcim".
  for (char letter = 'b'; letter <= 'z'; ++letter) {
    char path[] = "a:\\dcim";
    path[0] = letter;
    if (IsDirectory(path) == 1) SendMessageA(sources, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path));
  }
  SendMessageA(sources, LB_SETCURSEL, 0, 0);
  // Setting the selection sends no notification, so the first source is taken here, before Enable
  // and FillList read the flags.
  TakeSource(dialog, 0);
  CenterWindow(dialog);
  Enable(dialog);
  FillList(dialog);
}

void ChooseSource(HWND dialog) {
  // The dialog takes no input while the source is chosen or the message is shown, and is enabled
  // again on both paths.
  EnableWindow(dialog, FALSE);
  if (TwainOpenManager()) {
    TwainSelectSource();
    TwainCloseManager(0);
  } else {
    ShowMsgBox(g_hFrameWnd, LoadStr(IDS_NO_TWAIN_MANAGER), kAppTitle, kMsgOk);
  }
  EnableWindow(dialog, TRUE);
}

INT_PTR CALLBACK CamInputDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id == IDOK ? 1 : 0);
      } else if (id == IDC_CAM_SOURCES && code == LBN_SELCHANGE) {
        const LRESULT index = SendMessageA(GetDlgItem(dialog, IDC_CAM_SOURCES), LB_GETCURSEL, 0, 0);
        // A negative index means no selection; the former source then stays.
        if (index >= 0) TakeSource(dialog, static_cast<int>(index));
        Enable(dialog);
        FillList(dialog);
      } else if (id == IDC_CAM_CONTENTS && code == LBN_SELCHANGE) {
        HWND list = GetDlgItem(dialog, IDC_CAM_CONTENTS);
        const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
        if (index >= 0) ListText(list, static_cast<int>(index), g_chosenContent, sizeof(g_chosenContent));
      } else if (id == IDC_CAM_CHOOSE) {
        ChooseSource(dialog);
      }
      return TRUE;
    }
    case WM_SYSCOMMAND:
      // The system uses the low four bits of this command itself, so they are masked off before
      // comparing. Closing counts as Cancel.
      if ((wParam & 0xfff0) == SC_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int ShowCamInputDlg(HWND owner, char* choice, char* sourceName) {
  g_cam = CamInputState{};
  // Any result but 1 leaves both of the caller's buffers untouched.
  if (ModalDialogBox(GetModuleHandleA(nullptr), IDD_CAMERA_INPUT, owner, CamInputDlgProc, 0) != 1) return 0;
  // The choice: "TWAIN", or the drive's DCIM folder and the chosen folder.
  if (g_cam.drive)
    std::snprintf(choice, MAX_PATH, "%s\\%s", g_cam.source, g_chosenContent);
  else
    std::snprintf(choice, MAX_PATH, "%s", g_cam.source);
  // For a drive the source name is not written; "e:\dcim" with folder "100ABCDE" gives only the
  // choice "e:\dcim\100ABCDE".
  if (g_cam.twain) std::snprintf(sourceName, kTwainNameBytes, "%s", g_chosenContent);
  return 1;
}
