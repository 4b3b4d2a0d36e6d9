// The pen tablet and the tablet-settings window.
//
// STAND-IN until the tablet input is written (tablet_stand_in.cpp): no tablet
// is found, so no reading ever arrives, and the settings window handles
// nothing of its own.
#pragma once

#include <cstdint>

// 1 while a tablet is open.
int32_t TabletIsOpen();
// A new reading of the pen (pressure 0..255, altitude below 0 for the
// eraser end); 0 when none came.
int32_t TabletPressure(int* pressure, int* altitude);
// The next packet of a stroke (restart at its first pass); 0 when none came.
int32_t TabletReadPacket(int restart, int* pressure, int* altitude);

#ifdef _WIN32
#include <windows.h>

void TabletCurveBuild();
void TabletInit();
void TabletCursorInfo();
void TabletClose();
// Dialog procedure of the tablet-settings window.
INT_PTR CALLBACK TabletDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
#endif
