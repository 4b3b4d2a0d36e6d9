// The two rulers of a canvas window (classes hGageClass and vGageClass):
// children of the canvas window that paint the scale of its picture from the
// canvas's record and show a mark at the cursor position.
#pragma once

#include <windows.h>

struct CanvData;

// Moves the cursor mark; lParam is the cursor's view position minus the
// scroll position along the ruler.
constexpr UINT kRulerMarkMsg = WM_USER + 11;

// Paints the scale of the canvas (null: the plain face) over a ruler client
// area of width x height: the face, the ticks and labels, the raised edge.
// The bottom (right) 4 pixels are left for the cursor mark.
void RulerPaint(HDC dc, const CanvData* canvas, int vertical, int width, int height);
// Draws the cursor mark strip with the mark at ruler position mark.
void RulerDrawMark(HDC dc, int vertical, int width, int height, int mark);

LRESULT CALLBACK hGageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK vGageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
