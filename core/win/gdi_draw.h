// Stateless drawing primitives over a device context. Each call makes the pen
// or brush it needs, selects it, draws, selects the previous object back and
// deletes its own. Colours are 0x00BBGGRR. Lines leave out their end point;
// filled rectangles cover left <= x < right, top <= y < bottom. The helpers
// that draw in the NOT or NOT-XOR raster modes (drawing the same shape twice
// restores the pixels) set the copy mode when they end.
#pragma once

#include <windows.h>

void GdiLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour);
// Outline with all four corners, the lower right one included.
void GdiRectFrame(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour);
void GdiFillRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
// Outline of the inscribed ellipse; the inside is not touched.
void GdiEllipseFrame(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
// Filled ellipse; its outline uses the pen the context already holds.
void GdiFillEllipse(HDC dc, int left, int top, int right, int bottom, COLORREF colour);

// 3-D edges: (x1, y0) -> (x0, y0) -> (x0, y1) -> (x1, y1) -> (x1, y0), the first
// two sides white and the others in the context's pen (raised), or the
// reverse (sunken).
void GdiRaisedEdge(HDC dc, int x0, int y0, int x1, int y1);
void GdiSunkenEdge(HDC dc, int x0, int y0, int x1, int y1);

// The program's 3-D boxes: filled with colour, with n rings of edges in the
// light tone (c + 255) / 2 and the dark tone c / 2 of each channel.
void GdiRaisedBoxN(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int n);
void GdiRaisedBox(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour);
void GdiSunkenBoxN(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour, int n);
void GdiSunkenBox(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour);
COLORREF GdiLightTone(COLORREF colour);
COLORREF GdiDarkTone(COLORREF colour);

// Reversible shapes (the rubber bands of tools, selections and rulers).
void GdiXorRect(HDC dc, int x0, int y0, int x1, int y1);
void GdiXorRectThick(HDC dc, int x0, int y0, int x1, int y1, int n);
void GdiXorColorRect(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour);
void GdiXorStyleRect(HDC dc, int x0, int y0, int x1, int y1, int style);
void GdiXorStyleRectThick(HDC dc, int x0, int y0, int x1, int y1, int n, int style);
void GdiXorDotLine(HDC dc, int x0, int y0, int x1, int y1);
void GdiXorPenLine(HDC dc, int x0, int y0, int x1, int y1, int style, COLORREF colour);
void GdiXorEllipse(HDC dc, int left, int top, int right, int bottom);

// Further shapes of the set.
// A left (direction < 0) or right arrow button painted into the whole window.
void GdiArrowButton(HWND window, int direction);
// The black arrow triangle, a third of the rectangle's width wide.
void GdiArrowTriangle(HDC dc, const RECT& box, int direction);
// Triangle arrows pointing left/right (horizontal) or up/down (vertical),
// with an optional 3-D look and an optional raised edge around the box.
void GdiHorzArrow(HDC dc, const RECT& box, int direction, int look3d, int edge);
void GdiVertArrow(HDC dc, const RECT& box, int direction, int look3d, int edge);
void GdiXorStyleLine(HDC dc, int x0, int y0, int x1, int y1, int style);
void GdiWideLine(HDC dc, int x0, int y0, int x1, int y1, int width, COLORREF colour);
void GdiPenLine(HDC dc, int x0, int y0, int x1, int y1);
// Circular arc by centre, radius, start angle and sweep (degrees).
void GdiArc(HDC dc, int cx, int cy, int radius, float startDegrees, float sweepDegrees);
void GdiXorDotLineNotXor(HDC dc, int x0, int y0, int x1, int y1);
// Sets every second pixel of every second row of the rectangle (both bounds
// included) to colour.
void GdiDotGrid(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour);
