// Windows of the frame that the shared helpers need to know: the main frame
// (owner of the program's message boxes) and the three floating panels. Each
// is 0 while it does not exist; the frame and the panels set them.
#pragma once

#include <windows.h>

extern HWND g_hFrameWnd;
extern HWND g_hColorPanel;
extern HWND g_hBrushPanel;
extern HWND g_hExifPanel;
// The tool-options bar, 0 while it does not exist.
extern HWND g_hOptionsBar;
// The MDI client of the frame, the main tool bar, the tool palette, the
// tablet-settings window, the trimming panel and the splash; 0 while each
// does not exist.
extern HWND g_hMdiClient;
extern HWND g_hToolBar;
extern HWND g_hToolPalette;
extern HWND g_hTabletWnd;
extern HWND g_hTrimPanel;
extern HWND g_hSplash;

// The program title, caption of every message box.
extern const char kAppTitle[];

// Face colour of the program's modal dialogs.
constexpr COLORREF kDlgFaceColor = RGB(224, 223, 227);

// Enables (1) or disables (0) the open floating panels around a modal
// dialog: the colour panel, the brush panel and the Exif panel, in this
// order. Calls nest: the panels are enabled again only by the call that
// balances the first disabling, so a box raised inside a modal dialog leaves
// them disabled until the outer dialog ends. Returns the result of the Exif
// panel's window call, 0 when that panel is closed or no call was made.
int EnablePanels(int enable);
