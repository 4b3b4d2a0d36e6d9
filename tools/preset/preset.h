// The pen-preset grid of the brush panel and the pen editor.
//
// The grid shows the first presets, one cell each drawn with its own tip;
// a click makes a preset the current pen (and the brush the tool, unless a
// painting tool is current), the right button or a double click opens the
// editor on it. The editor edits one preset in place: width and height (as
// 2 r + 1 pixels), shape, and the rim pen's rim colour; Cancel and the
// close box put the preset back as it was.
#pragma once

#include <windows.h>

#include <cstdint>

// 1 after OK, 0 after Cancel or the close box.
int32_t PenEditDlg(HWND owner, int index);

// The grid's window class and procedure, and those of one cell (whose
// window id is the preset's index).
extern const char SelPenBaseClass[];
extern const char SelPenPenClass[];
LRESULT CALLBACK SelPenBaseWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK SelPenPenWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Paint and left click of a cell.
void SelPenPaint(HWND cell);
void SelPenClick(HWND cell);
