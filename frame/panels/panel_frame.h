// What the colour and brush panels share: the placement from the settings,
// the caption strip, dragging by it, the messages that every floating panel
// answers alike, and the one background brush of a window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "frame/panels/panel_place.h"

// Moves the panel to its saved place (or the fallback) held on the screen.
void PanelPlace(HWND panel, int32_t pos, int32_t size, const PanelRect& fallback);
// Stores the panel's screen rectangle as its saved position and size.
void PanelStorePlace(HWND panel, int32_t* pos, int32_t* size);

// The caption strip (control 888) across the panel's top, 12 pixels high:
// filled with RGB (180, 195, 210), shaded toward white, the title (a string
// id) fitted in black. The strip paints itself once it is set up; the
// panel's paint repaints it.
void PanelInitCaption(HWND panel, int titleId);
void PanelLayoutCaption(HWND panel, int width);
void PanelPaintCaption(HWND panel);

// The messages every floating panel answers alike: a press on its surface
// drags it, a move or resize reaches the docking, it cannot be sized below
// 128 by 64, and the system's close goes through the frame's toggle command.
// true when the message was one of them (*result then holds the answer).
bool PanelCommonMessage(HWND panel, UINT message, WPARAM wParam, LPARAM lParam, int toggleCommand, INT_PTR* result);

// The background of a panel, page or dialog: one solid brush of the colour
// for the window, made at its first WM_CTLCOLORDLG and deleted when the
// window is destroyed. true when it answered the message (*result then
// holds the brush); the destruction is left to the caller as well.
bool PanelBackground(HWND window, UINT message, COLORREF colour, INT_PTR* result);
