// The colour picker (IDD_COLOR_PICK): one colour chosen in RGB or HSV by
// typing, by the spin arrows, by dragging in the hue-by-saturation field and
// the four ramps, or from one of 20 pocket colours that coldlg.dat keeps
// between runs.
#pragma once

#include <windows.h>

#include <cstdint>

// Runs the dialog on the owner with the colour (each 0..255) and the title
// as its caption; pockets come from coldlg.dat at every opening. On OK the
// chosen colour goes back through the pointers and the pockets to the file;
// on Cancel both stay as they were (pockets changed meanwhile stay changed
// in memory until the next opening reads the file again). Always 1.
int ShowColorDlg(HWND owner, int* red, int* green, int* blue, const char* title);

// The pockets in memory (words 0..19 the colours), for the program's tests.
const uint32_t* ColorDlgPockets();
