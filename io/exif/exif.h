// The Exif block of a canvas and the Exif panel.
//
// STAND-IN until the Exif model and panel are written (exif_stand_in.cpp):
// the blocks are allocated, copied and freed as the real ones are, and the
// panel opens, shows nothing and closes through the frame's command.
#pragma once

#include <windows.h>

#include "res/ids.h"

#include <cstdint>

// The Exif block of a canvas: a global memory block that the reader side
// allocates; CanvData keeps its pointer and byte size.
struct ExifBlob {
  uint8_t* data;
  int32_t size;
};
// A new zero-filled block of size bytes (at least 1), or null.
uint8_t* ExifBlobAlloc(int32_t size);
// A new block holding a copy of size bytes of block, or null when there is
// nothing to copy or no memory.
uint8_t* ExifBlobCopy(const uint8_t* block, int32_t size);
// Frees a block of ExifBlobAlloc from its pointer; null is allowed.
void ExifBlobFree(uint8_t* block);

// The notice the frame sends the Exif panel: wParam -1 and lParam a canvas
// window to show that canvas's Exif block, 0 and 0 to empty the panel.
constexpr UINT kExifPanelNotice = WM_USER + 18;

// Dialog procedure of the Exif panel "zka_exif", a modeless dialog owned by
// the frame. The panel's close box sends the frame CMD_VIEW_EXIF_PANEL; its
// destruction clears g_hExifPanel.
INT_PTR CALLBACK ExifPanelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Window procedures of the window classes of the Exif panel's row host and
// splitter.
LRESULT CALLBACK ExifDlgBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ExifGridWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
