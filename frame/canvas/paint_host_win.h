// The display window as the painting engine's host: strokes and selection
// tools draw, repaint and set cursors on the canvas's display window.
#pragma once

struct PaintHost;

// The host of the program's canvas windows, installed at the engine's
// start-up.
const PaintHost* CanvPaintHost();
