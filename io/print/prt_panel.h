// What the two panels of the print dialog share: the face and separators of
// the correction dialogs' panels, the text items they draw themselves, the
// placing of their controls and the buttons that end the dialog.
#pragma once

#include <windows.h>

constexpr COLORREF kPrtPanelFace = RGB(185, 208, 222);
constexpr COLORREF kPrtSeparatorDark = RGB(111, 125, 133);
constexpr COLORREF kPrtSeparatorLight = RGB(224, 223, 227);

// The face messages of a panel: WM_ERASEBKGND (nothing to erase), WM_PAINT
// (the face as a raised box with 2-pixel edges and, at each given y, a
// separator from x = 4 to the width less 4: a dark line at y over a light
// line at y + 1; a negative y counts from the bottom) and WM_CTLCOLORSTATIC
// (the face behind the statics). True when the message was one of them,
// with the dialog procedure's result.
bool PrtPanelFaceMessage(HWND panel, UINT message, WPARAM wParam, const int* separators, int count,
                         INT_PTR* result);
// An owner-drawn text item: the face colour with the window's text fitted
// into it (its mnemonic ampersands left out).
void PrtDrawTextItem(const DRAWITEMSTRUCT* item);
// Moves the panel's control (when it has one) to that place and size.
void PrtPanelMove(HWND panel, int id, int x, int y, int width, int height);
// The buttons both panels share: printer set-up at (81, 381), Print at
// (185, 381), Close at (185, 412), each 102 by 22.
void PrtPanelPlaceButtons(HWND panel);
// Print (ends the dialog with 1) and Close (with 0); false for other ids.
bool PrtPanelEnds(HWND panel, int id);
