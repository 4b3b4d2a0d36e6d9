/*
 * Gives a copied program its plug-ins and works its file dialogs through window messages.
 * AddPlugins takes its files from the folder cut out of LUMIVO_EXE and has Place put them in the
 * target. For a dialog, FindFileDialog comes first; its window then goes to ChooseAndSave, which
 * reads the file types through ComboTexts.
 */
#include "program_files.h"

#include <dlgs.h>

#include "program_run.h"

namespace {

// The copy steps in when no link can be made, as across volumes or onto an existing name.
bool Place(const std::string& from, const std::string& to) {
  return CreateHardLinkA(to.c_str(), from.c_str(), nullptr) || CopyFileA(from.c_str(), to.c_str(), FALSE);
}

}  // namespace

std::string ProgramFolder() {
  const std::string exe = LUMIVO_EXE;
  return exe.substr(0, exe.find_last_of("\\/") + 1);
}

bool AddPlugins(const std::string& folder) {
  bool ok = Place(ProgramFolder() + "exfile.dll", folder + "exfile.dll");
  for (const char* sub : {"file_r", "file_w"}) {
    CreateDirectoryA((folder + sub).c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((ProgramFolder() + sub + "\\*.dll").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
      // Place stands before ok, so one failure does not keep the later files from being placed.
      ok = Place(ProgramFolder() + sub + "\\" + found.cFileName, folder + sub + "\\" + found.cFileName) && ok;
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  return ok;
}

std::string Fixture(const std::string& name) { return ProgramFolder() + "tests\\plugins\\fixtures\\" + name; }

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

void ChooseAndSave(HWND dialog, const char* type, const char* name) {
  HWND types = GetDlgItem(dialog, cmb1);
  const std::vector<std::string> items = ComboTexts(types);
  const std::string pattern = type;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].size() >= pattern.size() &&
        items[i].compare(items[i].size() - pattern.size(), pattern.size(), pattern) == 0) {
      // CB_SETCURSEL sends no notification, so the next line tells the dialog by hand. If several
      // entries match, the last one wins.
      SendMessageA(types, CB_SETCURSEL, i, 0);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
    }
  for (int id : {edt1, cmb13})
    if (HWND edit = GetDlgItem(dialog, id)) SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
  // Posted rather than sent, so the call returns without waiting for the dialog to handle OK.
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

HWND FindFileDialog(DWORD pid, int timeoutMs) {
  return FindProcessWindowWhere(
      pid, "#32770", [](HWND w) { return GetDlgItem(w, cmb1) != nullptr && IsWindowVisible(w); }, timeoutMs);
}
