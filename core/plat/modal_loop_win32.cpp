#include "core/plat/modal_loop.h"

namespace {

thread_local int t_depth = 0;
thread_local void (*t_onEnd)() = nullptr;

}  // namespace

int ModalLoopDepth() { return t_depth; }

void ModalLoopOnEnd(void (*handler)()) { t_onEnd = handler; }

ModalLoop::ModalLoop() { ++t_depth; }

ModalLoop::~ModalLoop() {
  if (--t_depth == 0 && t_onEnd) t_onEnd();
}

INT_PTR ModalDialogBox(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
  const ModalLoop loop;
  return DialogBoxParamA(instance, name, owner, proc, param);
}

int ModalMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  const ModalLoop loop;
  return MessageBoxA(owner, text, caption, type);
}

BOOL ModalOpenFileName(OPENFILENAMEA* ofn) {
  const ModalLoop loop;
  return GetOpenFileNameA(ofn);
}

BOOL ModalSaveFileName(OPENFILENAMEA* ofn) {
  const ModalLoop loop;
  return GetSaveFileNameA(ofn);
}

BOOL ModalPrintDlg(PRINTDLGA* record) {
  const ModalLoop loop;
  return PrintDlgA(record);
}

int ModalPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* keep) {
  const ModalLoop loop;
  return static_cast<int>(TrackPopupMenu(menu, flags, x, y, 0, owner, keep));
}
