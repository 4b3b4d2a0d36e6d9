// What the two panels of the print dialog share with the panels of the
// correction dialogs: the face colour, the separator lines and the text
// items they draw themselves.
#pragma once

#include <windows.h>

constexpr COLORREF kPrtPanelFace = RGB(185, 208, 222);
constexpr COLORREF kPrtSeparatorDark = RGB(111, 125, 133);
constexpr COLORREF kPrtSeparatorLight = RGB(224, 223, 227);

// Paints the panel's face as a raised box with 2-pixel edges and, at each
// given y, a separator from x = 4 to the width less 4: a dark line at y over
// a light line at y + 1. A negative y counts from the bottom.
void PrtPaintPanelFace(HWND panel, const int* separators, int count);
// An owner-drawn text item: the face colour with the window's text fitted
// into it (its mnemonic ampersands left out).
void PrtDrawTextItem(const DRAWITEMSTRUCT* item);
// The face brush for the panels' statics (WM_CTLCOLORSTATIC).
INT_PTR PrtPanelStaticColour(HDC dc);
