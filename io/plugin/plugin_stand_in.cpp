// Stand-ins until image input and output exists: no plug-ins, no dialogs, no
// clipboard picture, no scanner, an empty Exif panel.
#include "io/io_services.h"

#include <cstring>

#include "core/plat/plat.h"
#include "frame/frame_windows.h"
#include "frame/msgbox.h"
#include "frame/strings.h"

namespace {
// "保存に失敗しました。"
constexpr int kSaveFailedId = 1301;
}  // namespace

TwainSession g_TwainSession = {};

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
  ShowMsgBox(g_hFrameWnd, LoadStr(kSaveFailedId), kAppTitle, kMsgOk);
  return 0;
}

int FileDlgOpen(HWND, char*, char*, char*, int) { return 0; }
int FileDlgSave(HWND, char*, char*, int) { return 0; }

void ClipCopy(CanvData*) {}
int ClipGetDibInfo(int*, int*, int*) { return 0; }
c_Vms* ClipPasteImage() { return nullptr; }
c_Vms* ClipPasteSelArea() { return nullptr; }
c_Vms* ClipPasteTransp() { return nullptr; }

int PartsBoxShow(HWND, const char*, char*, const char*, const char*) { return 0; }
void PrtShowDlg(HWND, CanvData*) {}

void IcmLoadSettings(HWND, const char*) {}
void IcmSaveSettings(const char*) {}
void IcmSetupCommand(HWND, const char*) {}

int ShowCamInputDlg(HWND, char*, char*) { return 0; }

void TwainInit(HWND frame) { g_TwainSession.parent = frame; }
int TwainOpenManager() { return 0; }
int TwainCloseManager(int) {
  g_TwainSession.managerOpen = 0;
  return 1;
}
int TwainSelectSource() { return 1; }
int TwainAcquire(HWND, int, int, const char*) { return 0; }
int TwainProcessEvent(MSG*, HWND) { return 0; }
int TwainCloseSource() {
  g_TwainSession.sourceOpen = 0;
  g_TwainSession.sourceEnabled = 0;
  return 1;
}
int TwainEndSession(int) {
  TwainCloseSource();
  TwainCloseManager(0);
  g_TwainSession.transferArmed = 0;
  g_TwainSession.transferActive = 0;
  return 1;
}

uint8_t* ExifBlobAlloc(int32_t size) {
  if (size <= 0) return nullptr;
  return static_cast<uint8_t*>(PlatGlobalAlloc(static_cast<uint64_t>(size)));
}

uint8_t* ExifBlobCopy(const uint8_t* block, int32_t size) {
  if (!block || size <= 0) return nullptr;
  uint8_t* copy = ExifBlobAlloc(size);
  if (copy) std::memcpy(copy, block, static_cast<size_t>(size));
  return copy;
}

void ExifBlobFree(uint8_t* block) { PlatGlobalFree(block); }

INT_PTR CALLBACK ExifPanelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case kExifPanelNotice:
      return TRUE;  // there is nothing to show
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      if (g_hFrameWnd) {
        SendMessageA(g_hFrameWnd, WM_COMMAND, kExifPanelCommand, 0);
      } else {
        DestroyWindow(dialog);
      }
      return TRUE;
    case WM_DESTROY:
      if (g_hExifPanel == dialog) g_hExifPanel = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

LRESULT CALLBACK ExifDlgBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}
LRESULT CALLBACK ExifGridWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}
LRESULT CALLBACK PartsBoxBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}
LRESULT CALLBACK PartsCellWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}
LRESULT CALLBACK PrtViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}
