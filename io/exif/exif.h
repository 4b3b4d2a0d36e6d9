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

// What the reader and writer plug-in host calls (io/plugin/plug_exif.h).
// STAND-IN: no Exif data is read or written, so a photo saved again loses
// its Exif data.
//
// The Exif block of a JPEG, TIFF or camera raw file as a new block
// (ExifBlobAlloc) and its size; 0, with null and 0, when there is none.
int ExifReadFromFile(const char* path, uint8_t** block, int32_t* size);
// Rewrites a saved JPEG (kind 1) or TIFF (kind 2) file with the block, the
// JPEG bytes of a new thumbnail and the picture's size; 1 when written.
int ExifInsertIntoFile(const char* path, const uint8_t* thumb, int32_t thumbSize, int width, int height,
                       const uint8_t* block, int32_t blockSize, int kind);
// The JPEG thumbnail embedded in a file's Exif data as a new block
// (ExifBlobAlloc) and its size; 0 when there is none.
int ExifReadThumbnail(const char* path, uint8_t** bytes, int32_t* size);

// Dialog procedure of the Exif panel "zka_exif", a modeless dialog owned by
// the frame. The panel's close box sends the frame CMD_VIEW_EXIF_PANEL; its
// destruction clears g_hExifPanel.
INT_PTR CALLBACK ExifPanelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Window procedures of the window classes of the Exif panel's row host and
// splitter.
LRESULT CALLBACK ExifDlgBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ExifGridWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
