// The file-list companion: a window listing the sub-folders and pictures of
// one folder. A double click on a sub-folder shows it; on a picture it
// starts the program on it (a running program takes the file from that
// second start). The program tells the list when files were dropped on it
// (WM_USER+10: the list is read again) and closes it with WM_CLOSE or
// WM_DESTROY.
#include <windows.h>

#include <string>
#include <vector>

#include "plugins/companion/kel_exp/kel_list.h"
#include "plugins/companion/kel_exp/kel_system.h"

namespace {

constexpr char kClassName[] = "kel_exp_class_name";
constexpr char kTitle[] = "ファイル一覧";
constexpr UINT kRefreshMessage = WM_USER + 10;
constexpr int kListId = 100;

struct ListWindow {
  HWND list = nullptr;
  std::string folder;
  std::vector<KelItem> items;
};
ListWindow g_window;

void ShowFolder(HWND window, const std::string& folder) {
  std::vector<KelEntry> entries;
  KelReadFolder(folder, &entries);
  g_window.folder = folder;
  g_window.items = KelListItems(folder, entries);
  SendMessageA(g_window.list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(g_window.list, LB_RESETCONTENT, 0, 0);
  for (const KelItem& item : g_window.items)
    SendMessageA(g_window.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(KelItemText(item).c_str()));
  SendMessageA(g_window.list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(g_window.list, nullptr, TRUE);
  const std::string title = std::string(kTitle) + " - " + folder;
  SetWindowTextA(window, title.c_str());
}

// The selected line: a folder is shown, a picture opened in the program.
void OpenSelected(HWND window) {
  const LRESULT index = SendMessageA(g_window.list, LB_GETCURSEL, 0, 0);
  if (index < 0 || static_cast<size_t>(index) >= g_window.items.size()) return;
  const KelItem item = g_window.items[static_cast<size_t>(index)];
  if (item.name == "..") {
    ShowFolder(window, KelParent(g_window.folder));
  } else if (item.folder) {
    ShowFolder(window, KelJoin(g_window.folder, item.name));
  } else if (!KelOpenPicture(KelJoin(g_window.folder, item.name))) {
    MessageBeep(MB_ICONEXCLAMATION);
  }
}

// Enter on the list does what a double click does.
WNDPROC g_listProc = nullptr;
LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    OpenSelected(GetParent(list));
    return 0;
  }
  return CallWindowProcA(g_listProc, list, message, wParam, lParam);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      g_window.list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                      WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 0,
                                      0, window, reinterpret_cast<HMENU>(kListId), create->hInstance, nullptr);
      if (!g_window.list) return -1;
      SendMessageA(g_window.list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
      g_listProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrA(g_window.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
      ShowFolder(window, *static_cast<const std::string*>(create->lpCreateParams));
      return 0;
    }
    case WM_SIZE:
      MoveWindow(g_window.list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      SetFocus(g_window.list);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_DBLCLK) OpenSelected(window);
      return 0;
    case kRefreshMessage:
      // Dropped files may have been saved or moved here: read the folder again,
      // keeping the selected line where it still exists.
      {
        const LRESULT index = SendMessageA(g_window.list, LB_GETCURSEL, 0, 0);
        ShowFolder(window, g_window.folder);
        if (index >= 0) SendMessageA(g_window.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      }
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      // Also what the program sends when it closes: the loop ends either way
      // and the window goes with it.
      KelSaveFolder(g_window.folder);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  // One list at a time: a second start brings the first one forward.
  if (HWND running = FindWindowA(kClassName, nullptr)) {
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    return 0;
  }
  std::string folder = KelStartFolder(__argc > 1 ? __argv[1] : nullptr);

  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 480,
                                nullptr, nullptr, instance, &folder);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (IsWindow(window)) DestroyWindow(window);
  return 0;
}
