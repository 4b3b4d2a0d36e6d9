// The scroll container (class CanvWndClass) and the display window (class
// CanvWndDispClass) of a canvas window. The container owns the scroll bars
// and the grey margin; the display window, exactly as large as the zoomed
// picture, moves inside it as the view scrolls, so its client coordinates
// are view coordinates. The display window hands every button press to the
// current tool and keeps the outline of the brush under the cursor.
#pragma once

#include <windows.h>

struct CanvData;

LRESULT CALLBACK CanvWndClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK CanvWndDispClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Scrolls the canvas to the position on one bar (SB_HORZ or SB_VERT), kept
// within the range. The thumb messages carry 16 bits of position; this is the
// form that carries every position.
void CanvScrollTo(CanvData* canvas, int bar, int position);

// The image point that makes the program forget the brush outline.
constexpr int kOutlineForget = -2147483647 - 1;

// Draws the brush footprint centred on the image point in NOT mode; the same
// call again erases it. With kOutlineForget it draws nothing and forgets.
void CanvDrawBrushOutline(CanvData* canvas, int x, int y);
// Frame timer tick: shows the outline when the cursor enters the active
// canvas's display window, removes it when the cursor leaves. 1, or 0 while
// a stroke runs or no canvas is active.
int CanvTrackBrushOutline();
// A canvas that goes away: when the outline was drawn last on it, the
// tracker forgets it, so that nothing is drawn through its freed record.
void CanvForgetBrushOutline(const CanvData* canvas);
