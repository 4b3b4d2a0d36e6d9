// Stand-ins until the text tools exist: see text.h.
#include "tools/text/text.h"

#include <initializer_list>

#include "frame/controls/not_yet.h"
#include "frame/controls/stand_in_proc.h"

int32_t TextDlg(HWND, CanvData*) { return NotYet(-1); }  // as cancelled
INT_PTR CALLBACK TextPanelProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

int32_t TextRenderMask(c_Vms** image, c_Vms** mask, int) {
  if (image) *image = nullptr;
  if (mask) *mask = nullptr;
  return 0;
}

int32_t StickerRenderImage(HWND, int, c_Vms** image, c_Vms** companion1, c_Vms** companion2) {
  if (image) *image = nullptr;
  if (companion1) *companion1 = nullptr;
  if (companion2) *companion2 = nullptr;
  return 0;  // as without the decorated-text plug-in
}

int32_t StickerRun(HWND, int, c_Vms** text, c_Vms** frame, c_Vms** backing) {
  for (c_Vms** image : {text, frame, backing})
    if (image) *image = nullptr;
  return 0;  // as without the decorated-text plug-in
}

c_Vms* StickerCompose(HWND, c_Vms** colour, c_Vms** mask) {
  if (colour) *colour = nullptr;
  if (mask) *mask = nullptr;
  return nullptr;
}

LUMIVO_DEFAULT_WNDPROC(TextViewProc)
