// The chart source's window and its kept settings: see chart_ui.h.
#include "plugins/twain/chart_ui.h"

#include <cstdio>

#include "plugins/twain/chart.h"
#include "plugins/twain/twain_res.h"

namespace {

HWND g_window = nullptr;
ChartUiEvents g_events = {};
ChartSettings g_shown = {};

// An entry's place in this list is its type number: Show selects by s.type and Scan reads the
// selected index back, so reordering the names would change what a stored type means.
constexpr const char* kTypeNames[] = {"白黒", "グレー", "カラー", "256色"};
constexpr const char* kStoreKey = "Software\\Lumivo\\Colour Chart Source";

// Fails on an empty field, a minus sign or other text, as the number is read unsigned; value is
// then 0. A number above the int range turns negative in the cast, so callers must check the range
// too.
int ReadNumber(HWND window, int id, int* value) {
  BOOL ok = FALSE;
  const UINT n = GetDlgItemInt(window, id, &ok, FALSE);
  *value = static_cast<int>(n);
  return ok ? 1 : 0;
}

void Show(HWND window, const ChartSettings& s) {
  SetDlgItemInt(window, IDC_CHART_WIDTH, static_cast<UINT>(s.width), FALSE);
  SetDlgItemInt(window, IDC_CHART_HEIGHT, static_cast<UINT>(s.height), FALSE);
  SetDlgItemInt(window, IDC_CHART_RESOLUTION, static_cast<UINT>(s.resolution), FALSE);
  SendDlgItemMessageA(window, IDC_CHART_TYPE, CB_SETCURSEL, static_cast<WPARAM>(s.type), 0);
}

// A number out of its range is said in the window's own line, with a beep,
// and its field is chosen for the next entry: a message box would be a
// modal loop of its own inside the program's thread, while no command of
// the program runs (the window is modeless), so that the program's own
// commands would run inside it.
void SayWrong(HWND window, int field) {
  SetDlgItemTextA(window, IDC_CHART_HINT, "幅と高さは 1～10000、解像度は 1～4800 の数で入力してください。");
  MessageBeep(MB_ICONINFORMATION);
  HWND edit = GetDlgItem(window, field);
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, -1);
}

// Nothing reaches g_shown or the scan callback until every field has passed, so a wrong entry
// leaves the earlier settings as they were.
void Scan(HWND window) {
  ChartSettings s = {};
  const LRESULT type = SendDlgItemMessageA(window, IDC_CHART_TYPE, CB_GETCURSEL, 0, 0);
  // With nothing selected the index is -1, which is taken as kChartRgb.
  s.type = type < 0 ? kChartRgb : static_cast<int>(type);
  const bool width = ReadNumber(window, IDC_CHART_WIDTH, &s.width) && s.width >= 1 && s.width <= kChartMaxSide;
  const bool height = ReadNumber(window, IDC_CHART_HEIGHT, &s.height) && s.height >= 1 && s.height <= kChartMaxSide;
  // No range test here: when both sides are good, a refusal by ChartSettingsValid is put down to
  // the resolution and its field gets the focus.
  const bool resolution = ReadNumber(window, IDC_CHART_RESOLUTION, &s.resolution);
  if (!width || !height || !resolution || !ChartSettingsValid(s)) {
    SayWrong(window, !width ? IDC_CHART_WIDTH : !height ? IDC_CHART_HEIGHT : IDC_CHART_RESOLUTION);
    return;
  }
  SetDlgItemTextA(window, IDC_CHART_HINT, "幅と高さは 1～10000、解像度は 1～4800 です。");
  g_shown = s;
  if (g_events.scan) g_events.scan(s);
}

// Closing is only reported through g_events; the window itself stays until ChartUiClose destroys
// it.
INT_PTR CALLBACK ChartProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      for (const char* name : kTypeNames)
        SendDlgItemMessageA(window, IDC_CHART_TYPE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      // The type names must be in the list by now, or the selection would fail.
      Show(window, g_shown);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) Scan(window);
      else if (LOWORD(wParam) == IDCANCEL && g_events.close) g_events.close();
      return TRUE;
    case WM_CLOSE:
      if (g_events.close) g_events.close();
      return TRUE;
    default:
      return FALSE;
  }
}

// A missing value, one longer than four bytes or one of another registry type gives the fallback.
DWORD Stored(HKEY key, const char* name, DWORD fallback) {
  DWORD value = 0, size = sizeof(value), type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return fallback;
  return value;
}

}  // namespace

// Finds the module by this function's own address, so the dialog template is looked up in the
// library that holds this code, not in the host program. The reference count is unchanged, so no
// FreeLibrary is due.
HINSTANCE ChartModule() {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ChartModule), &module);
  return module;
}

HWND ChartUiOpen(HWND owner, const ChartSettings& settings, const ChartUiEvents& events) {
  ChartUiClose();
  // Set after the close, which clears g_events, and before the creation, which runs WM_INITDIALOG
  // and so reads g_shown at once.
  g_events = events;
  g_shown = settings;
  g_window = CreateDialogParamA(ChartModule(), IDD_CHART, owner, ChartProc, 0);
  return g_window;
}

void ChartUiClose() {
  if (g_window) DestroyWindow(g_window);
  g_window = nullptr;
  g_events = ChartUiEvents{};
}

// IsDialogMessageA also dispatches what it takes, so after a 1 the loop must not dispatch the
// message again.
int ChartUiTakeMessage(MSG* message) { return g_window && IsDialogMessageA(g_window, message) ? 1 : 0; }

void ChartUiBusy(int busy) {
  if (g_window) EnableWindow(GetDlgItem(g_window, IDOK), busy ? FALSE : TRUE);
}

// A missing value keeps its own default, but one refused value discards all four.
ChartSettings ChartSettingsLoad() {
  ChartSettings s = kChartDefaults;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kStoreKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return s;
  s.width = static_cast<int32_t>(Stored(key, "Width", static_cast<DWORD>(s.width)));
  s.height = static_cast<int32_t>(Stored(key, "Height", static_cast<DWORD>(s.height)));
  s.resolution = static_cast<int32_t>(Stored(key, "Resolution", static_cast<DWORD>(s.resolution)));
  s.type = static_cast<int32_t>(Stored(key, "Type", static_cast<DWORD>(s.type)));
  RegCloseKey(key);
  // Values that another program left out of range give the defaults.
  return ChartSettingsValid(s) ? s : kChartDefaults;
}

// Writes unchecked, as ChartSettingsLoad validates on reading; the value names must match the ones
// it reads. If the key cannot be created, the settings are silently not kept.
void ChartSettingsSave(const ChartSettings& settings) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kStoreKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  const struct {
    const char* name;
    int32_t value;
  } values[] = {{"Width", settings.width},
                {"Height", settings.height},
                {"Resolution", settings.resolution},
                {"Type", settings.type}};
  for (const auto& v : values) {
    const DWORD value = static_cast<DWORD>(v.value);
    RegSetValueExA(key, v.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  }
  RegCloseKey(key);
}
