// The small modal dialogs of the frame and the canvas commands: display
// options, about box, channel lock, resized duplicate, rulers, grid, clear,
// name input and the selection amount. Until they are written each answers as cancelled: 0, or
// -1 for those whose answer is a choice (small_dlgs_stand_in.cpp).
#pragma once

#include <windows.h>

#include <cstdint>

int ShowAboutDlg(HWND owner);
int ShowDispOptDlg(HWND owner);
int ShowChanLockDlg(HWND owner);
int ShowResizeDupDlg(HWND owner, int* width, int* height);
int ShowRulerDlg(HWND owner, int rulerMode);
int ShowGridDlg(HWND owner, int32_t* grid);
int ShowClearDlg(HWND owner);
int ShowNameDlg(HWND owner, char* name, int capacity);
// The amount 1..50 for the selection's soften (type 0), shrink (1) or grow
// (2) on OK, 0 on Cancel; the method (0 density, 1 dither) is written
// either way.
int ShowSelAmountDlg(HWND owner, int type, int* method);
