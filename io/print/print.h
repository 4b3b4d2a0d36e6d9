// Printing: the print dialog with its preview, and the printing itself.
//
// STAND-IN until printing is written (print_stand_in.cpp): no dialog opens
// and nothing is printed.
#pragma once

#include <windows.h>

struct CanvData;

// The print dialog and printing; reports its own failures.
void PrtShowDlg(HWND canvasWindow, CanvData* canvas);

// Window procedure of the print preview.
LRESULT CALLBACK PrtViewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
