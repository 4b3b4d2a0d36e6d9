// The program's own text drawing for the labels of its controls: fitted into
// a box by narrowing the characters, drawn only when it fits or shortened
// with "...", drawn at a point reporting its end, rotated. Fonts use the
// caller's face or the user-interface face (string 1201, read with LoadStr2,
// so labels passed in come from LoadStr). The helpers leave the context in
// transparent background mode with the caller's text colour; the fonts they
// make are deleted before they return.
#pragma once

#include <windows.h>

// Extent of the whole text in a horizontal font of the face at the given
// width (0 = natural) and height; with swap cx and cy are exchanged, the
// extent of the same text set vertically. An empty text measures (0, 0).
void TextMeasure(HDC dc, const char* face, int width, int height, const char* text, SIZE* size, int swap);

// Draws the text into the box, narrowing the characters until it fits along
// the box. Vertical text runs downward in the face's vertical form.
void DrawTextFit(HDC dc, const RECT& box, const char* text, COLORREF colour, const char* face, int vertical,
                 int weight, int centre);

// Draws the text at its natural width when it fits along the box and returns
// 1; returns 0 without drawing when it does not. An empty text returns 1.
int DrawTextIfFits(HDC dc, const RECT& box, const char* text, COLORREF colour, const char* face, int vertical,
                   int weight, int centre);

// Draws the text, or the longest leading part of it, cut after a whole
// character, followed by "..." that fits; nothing when even "..." does not.
void DrawTextEllipsis(HDC dc, const RECT& box, const char* text, COLORREF colour, const char* face, int vertical,
                      int weight, int centre);
// What DrawTextEllipsis draws (at most 258 bytes with the zero into out):
// 1 with the text chosen, 0 when nothing fits.
int TextEllipsisChoice(HDC dc, const RECT& box, const char* text, const char* face, int vertical, int weight,
                       char* out);

// Draws the text in the user-interface face with its top-left corner at
// (x, y); the point where it ends goes to the pointers that are given. An
// empty text draws nothing and ends at (x, y).
void DrawTextAt(HDC dc, int x, int y, int height, const char* text, COLORREF colour, int* endX, int* endY);

// A new font of the user-interface face at that height; the caller deletes it.
HFONT CreateUiFont(int height);

// Draws the text with its reference point at (x, y), turned by angle degrees.
void DrawTextRotated(HDC dc, int x, int y, int height, const char* text, COLORREF colour, int angle,
                     const char* face);

// Keeps the natural width and lowers the height from the box's size across
// the line until the text fits along the box; centred both ways.
void DrawTextShrink(HDC dc, const RECT& box, const char* text, COLORREF colour, const char* face);
// Centred, unclipped output in the box, moved down by (box height - font
// height) / 2.
void DrawTextCentred(HDC dc, const RECT& box, const char* text, COLORREF colour, int height, const char* face);

// Font of the program's text drawing: the face (null = the user-interface
// face) with its character set and pitch from the font table.
HFONT TextCreateFont(const char* face, int height, int width, int escapement, int weight);
