// The pen tablet and the tablet-settings window.
//
// STAND-IN until the tablet input is written (tablet_stand_in.cpp): no tablet
// is found, and the settings window handles nothing of its own.
#pragma once

#include <windows.h>

void TabletCurveBuild();
void TabletInit();
void TabletCursorInfo();
void TabletClose();
// Dialog procedure of the tablet-settings window.
INT_PTR CALLBACK TabletDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
