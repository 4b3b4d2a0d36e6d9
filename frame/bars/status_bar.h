// The status bar along the bottom of the main frame: the coordinates field
// (a button that switches the coordinate display), the zoom field (which
// opens the zoom menu) and the message area that every part of the program
// reports to through StatusMsg (core/port/status_msg.h).
#pragma once

#include <windows.h>

struct CanvData;

extern const char StatusBarClass[];

// Child ids of the two fields.
constexpr int kStatusCoordsId = 110;
constexpr int kStatusZoomId = 111;

// WM_USER+8 resets the texts to the program title and the field labels;
// WM_USER+17 redraws the zoom field.
constexpr UINT kStatusResetMsg = WM_USER + 8;
constexpr UINT kStatusZoomRedrawMsg = WM_USER + 17;

// The zoom presets of the zoom menu and the zoom commands, per cent, ended
// by a negative value.
extern const double kZoomPresets[16];

LRESULT CALLBACK StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Hands a text to the bar with code kStatusPassing or kStatusLasting, sent
// to the bar or to the frame (which passes WM_USER on). The bar takes a
// text pointer only from this call: the same codes sent or posted by any
// other process, with any pointer, change nothing.
LRESULT StatusSendText(HWND window, int code, const char* text);

// Shows the image point in the coordinates field while the coordinate
// display is on; the point is remembered either way. The canvas is not used.
void StatusSetCoords(CanvData* canvas, int x, int y);
// Shows the canvas's zoom in the zoom field (and the coordinates label while
// the coordinate display is off).
void StatusSetZoom(HWND canvasWindow, CanvData* canvas);

// The text of the message area and the percentage of the progress bar (0 =
// none). The bar's window text is kept equal to the message area's text, so
// that other programs (a screen reader, a test) can read it.
const char* StatusBarText();
int StatusBarPercent();
