// The small modal dialogs of the frame and the canvas commands: display
// options, about box, channel lock, resized duplicate, rulers, grid, clear
// and name input. Until they are written each answers as cancelled: 0, or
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
