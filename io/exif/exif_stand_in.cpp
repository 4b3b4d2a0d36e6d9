// Stand-ins until the Exif model and panel exist: the blocks are kept and
// copied, and the panel is empty.
#include "io/exif/exif.h"

#include <cstring>

#include "core/plat/plat.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/stand_in_proc.h"

// Keeps Exif blocks as plain platform allocations and answers for the rest of the Exif interface
// without touching a file. A block from ExifBlobAlloc or ExifBlobCopy belongs to the caller until
// ExifBlobFree. The readers clear their outputs and return 0. The dialog procedure handles only
// start-up, its notice, closing and the reset of g_hExifPanel.
uint8_t* ExifBlobAlloc(int32_t size) {
  if (size <= 0) return nullptr;
  return static_cast<uint8_t*>(PlatGlobalAlloc(static_cast<uint64_t>(size)));
}

// A null source, a size of 0 or less and a failed allocation all give nullptr.
uint8_t* ExifBlobCopy(const uint8_t* block, int32_t size) {
  if (!block || size <= 0) return nullptr;
  uint8_t* copy = ExifBlobAlloc(size);
  if (copy) std::memcpy(copy, block, static_cast<size_t>(size));
  return copy;
}

void ExifBlobFree(uint8_t* block) { PlatGlobalFree(block); }

int ExifReadFromFile(const char*, uint8_t** block, int32_t* size) {
  *block = nullptr;
  *size = 0;
  return 0;
}

int ExifInsertIntoFile(const char*, const uint8_t*, int32_t, int, int, const uint8_t*, int32_t, int) { return 0; }

int ExifReadThumbnail(const char*, uint8_t** bytes, int32_t* size) {
  *bytes = nullptr;
  *size = 0;
  return 0;
}

INT_PTR CALLBACK ExifPanelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case kExifPanelNotice:
      return TRUE;  // there is nothing to show
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wParam itself, so 0xF063 must still count as SC_CLOSE
      // (0xF060).
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      if (g_hFrameWnd) {
        SendMessageA(g_hFrameWnd, WM_COMMAND, CMD_VIEW_EXIF_PANEL, 0);
      } else {
        DestroyWindow(dialog);
      }
      return TRUE;
    case WM_DESTROY:
      // Another panel's handle stays as it is.
      if (g_hExifPanel == dialog) g_hExifPanel = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

LUMIVO_DEFAULT_WNDPROC(ExifDlgBaseWndProc)
LUMIVO_DEFAULT_WNDPROC(ExifGridWndProc)
