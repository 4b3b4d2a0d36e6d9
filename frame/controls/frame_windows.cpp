#include "frame/controls/frame_windows.h"

HWND g_hFrameWnd = nullptr;
HWND g_hColorPanel = nullptr;
HWND g_hBrushPanel = nullptr;
HWND g_hExifPanel = nullptr;
HWND g_hOptionsBar = nullptr;
HWND g_hMdiClient = nullptr;
HWND g_hToolBar = nullptr;
HWND g_hToolPalette = nullptr;
HWND g_hTabletWnd = nullptr;
HWND g_hTrimPanel = nullptr;
HWND g_hSplash = nullptr;

const char kAppTitle[] = "Lumivo";

namespace {
// How many modal dialogs are up that disabled the panels.
int g_panelsDisabled = 0;
}  // namespace

int EnablePanels(int enable) {
  if (enable) {
    if (g_panelsDisabled > 0) --g_panelsDisabled;
    if (g_panelsDisabled > 0) return 0;
  } else if (g_panelsDisabled++ > 0) {
    return 0;  // already disabled by an enclosing dialog
  }
  BOOL on = enable ? TRUE : FALSE;
  if (g_hColorPanel) EnableWindow(g_hColorPanel, on);
  if (g_hBrushPanel) EnableWindow(g_hBrushPanel, on);
  return g_hExifPanel ? EnableWindow(g_hExifPanel, on) : 0;
}
