// A plain top-level window with edit fields, standing in for a dialog.
#pragma once

#include <windows.h>

#include <string>

// Creates a visible popup window when constructed and destroys it, together with its edit fields,
// when it goes out of scope. AddEdit makes a child under an id, and SetText and Text find the
// field again by that id.
class FieldWindow {
 public:
  FieldWindow() {
    m_window = CreateWindowExA(0, "STATIC", "fields", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
  }
  ~FieldWindow() { DestroyWindow(m_window); }
  FieldWindow(const FieldWindow&) = delete;
  FieldWindow& operator=(const FieldWindow&) = delete;

  HWND window() const { return m_window; }
  HWND AddEdit(int id, const char* text) {
    // The row offset wraps at 150: id 7 gives 175 % 150 = 25, so it covers id 1 at y 35.
    return CreateWindowExA(0, "EDIT", text, WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10 + 25 * id % 150, 100, 20,
                           m_window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  void SetText(int id, const char* text) { SetWindowTextA(GetDlgItem(m_window, id), text); }
  std::string Text(int id) const {
    char text[64] = {0};
    GetWindowTextA(GetDlgItem(m_window, id), text, sizeof(text));
    return text;
  }

 private:
  HWND m_window;
};
