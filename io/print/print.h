// Printing: the print dialog with its page preview, and the print job of
// the chosen mode on the current printer (prt_printer.h).
#pragma once

#include <windows.h>

struct CanvData;

// The print command of a canvas: without a printer the user is told so
// ("プリンタドライバがインストールされていません。") and 0 is returned;
// otherwise the print dialog runs and, when it ends with Print (1), the
// canvas is printed in the chosen mode. Returns the dialog's result.
int PrtShowDlg(HWND owner, CanvData* canvas);

// Window procedure of the page preview (class "PrtViewClass").
LRESULT CALLBACK PrtViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
