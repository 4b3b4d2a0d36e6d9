// Stand-ins until the plug-in host and the file dialogs exist: no plug-ins,
// no dialogs.
#include "io/plugin/plugin.h"

#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"
#include "frame/controls/not_yet.h"
#include "frame/controls/strings.h"
#include "res/ids.h"

void PlugInit(HWND) {}
void PlugFree() {}

int PlugGetImageInfo(const char*, int*, int*, int*, int*, int*, int*, int* layerCount, int) {
  if (layerCount) *layerCount = 0;
  return 0;
}

int PlugLoadFile(CanvData*, const char*, int, int, int) { return 0; }

int PlugLoadImage(const char*, c_Vms** colour, c_Vms** alpha, int) {
  if (colour) *colour = nullptr;
  if (alpha) *alpha = nullptr;
  return 0;
}

// No writer is registered for any extension, so nothing can be saved; the
// user is told, and the caller's saved flag is left as it was.
int PlugSaveFile(CanvData*, int, int, int, int, const char*, int, int*) {
  ShowMsgBox(g_hFrameWnd, LoadStr(IDS_SAVE_FAILED), kAppTitle, kMsgOk);
  return 0;
}

int FileDlgOpen(HWND, char*, char*, char*, int) { return NotYet(0); }
int FileDlgSave(HWND, char*, char*, int) { return NotYet(0); }
