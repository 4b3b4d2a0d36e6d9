// How a canvas is looked at: its zoom, its current plane, picking and
// dragging layers with the mouse, panning with the hand, zooming by dragging
// and the cursor in image coordinates. Each works on one canvas record and
// its canvas, scroll container and display windows.
#pragma once

#include <windows.h>

struct CanvData;

// Sets the zoom (any positive per cent) and keeps the image point under the
// cursor in place, or the centre of the visible part when the cursor is off
// the display window; then relays the window out and updates the status bar,
// the title and the zoom buttons. The window is the canvas window.
void CanvSetZoom(HWND window, CanvData* canvas, double zoom);

// Makes the plane current, refreshes the colour panel, the picture and the
// title, and forgets the brush outline.
void CanvSelectPlane(CanvData* canvas, int planeIndex);

// Layer pick at the cursor: button 0 picks the layer there (Shift: the
// current one) and drags it while the left button is held; a click without a
// move makes it current. Button 1 only marks the canvas modified. 1 when the
// click was handled, 0 when it fell on the base layer or outside the layer.
int CanvPickLayer(CanvData* canvas, int button);

// Pans the view with the hand until the input ends: mode 0 left button, 1
// middle button, 2 right button, 3 the Space key (moving only while the left
// button is down). The second argument is not used. Returns 1.
int CanvPan(CanvData* canvas, int unused, int mode);

// While the right button is held, every 16 pixels of cursor movement to the
// right zoom in one step and to the left zoom out one step. Returns 1.
int CanvDragZoom(CanvData* canvas, int unused);

// The cursor in image coordinates, snapped to the grid when snapping is in
// force (the offsets keep a grab point off the grid).
void CanvCursorToImage(CanvData* canvas, POINT* point, int offsetX, int offsetY);
