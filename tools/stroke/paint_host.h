// What the stroke loops and the selection code ask of the canvas's windows:
// the display window's device context, repaints of image rectangles, the
// mouse cursor, the brush outline and the selection outline. The program's
// host draws on the display window; without one (the native build, tests,
// a canvas without windows) every call does nothing, so the engine paints
// the planes all the same.
#pragma once

struct CanvData;

struct PaintHost {
  // A device context of the display window for the length of a stroke, and
  // its release; null when there is none.
  void* (*getDc)(CanvData* canvas);
  void (*releaseDc)(CanvData* canvas, void* dc);
  // Redraws the image rectangle left..right-1, top..bottom-1 on the display
  // window, through dc when it is not null.
  void (*redraw)(CanvData* canvas, void* dc, int left, int top, int right, int bottom);
  // Repaints the whole display window at once.
  void (*repaint)(CanvData* canvas);
  // Shows or hides the mouse cursor by one step of its display count.
  void (*showCursor)(int show);
  // A screen point in the display window's client pixels.
  void (*screenToClient)(CanvData* canvas, int* x, int* y);
  // Hides the brush outline, and shows it at an image point.
  void (*outlineHide)(CanvData* canvas);
  void (*outlineShow)(CanvData* canvas, int x, int y);
  // Removes every mouse message still queued for the display window.
  void (*flushMouse)(CanvData* canvas);
  // Draws the outline of the inclusive image rectangle in the inverting
  // raster mode on the display window, with the eight handle squares when
  // handles is set; drawing it again restores the screen.
  void (*xorBox)(CanvData* canvas, int left, int top, int right, int bottom, int handles);
  // Sets the named cursor resource and returns the cursor it replaced
  // (null when there is none), and puts such a cursor back.
  void* (*setCursor)(const char* name);
  void (*restoreCursor)(void* previous);
  // Shows an image point (clamped into the canvas) in the status bar's
  // coordinate field and on the rulers.
  void (*showCursorPos)(CanvData* canvas, int x, int y);
  // Repaints the main tool bar's button of a command.
  void (*refreshToolButton)(int command);
  // Draws a dotted line between two screen points that inverts the screen;
  // drawing it again restores the screen.
  void (*xorScreenLine)(int x0, int y0, int x1, int y1);
};

// The host in use, never null.
const PaintHost* PaintHostGet();
// Installs a host (null: the default of the build); returns the previous.
const PaintHost* PaintHostSet(const PaintHost* host);
// The host that does nothing.
const PaintHost* PaintHostHeadless();
