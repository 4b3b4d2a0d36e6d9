// The display window as the painting engine's host: strokes and selection
// tools draw, repaint and set cursors on the canvas's display window.
#pragma once

struct PaintHost;
struct ToolFrameHost;

// The host of the program's canvas windows, installed at the engine's
// start-up.
const PaintHost* CanvPaintHost();
// The frame's answers to the layer tool and the floating paste
// (tool_frame_host_win.cpp), installed beside it.
const ToolFrameHost* CanvToolFrameHost();
