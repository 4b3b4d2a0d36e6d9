// The colour picker dialog and its pockets file coldlg.dat.
//
// STAND-IN until the picker is written (color_dlg_stand_in.cpp): it shows
// the notice that the dialog is not there yet and leaves the colour as it
// was, answering as cancelled (0).
#pragma once

#include <windows.h>

// Runs the picker on red, green and blue (each 0..255) under the title;
// nonzero after OK with the chosen colour stored through the pointers.
int ShowColorDlg(HWND owner, int* red, int* green, int* blue, const char* title);
