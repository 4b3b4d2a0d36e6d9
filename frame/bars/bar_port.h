// What the bars ask of the windows above them. The frame's port answers
// (frame/port/bar_port.cpp), so that the bars stay below the canvas windows
// and the main frame that they serve.
#pragma once

struct CanvData;

// Sets the zoom of a canvas window, keeping the point under the cursor or
// the centre in place (the status bar's zoom menu and zoom reset).
void BarSetCanvasZoom(CanvData* canvas, double zoom);
// Lays the main frame's bars and MDI client out anew (the tool bar's right
// click, which brings the tool-options bar back).
void BarRelayoutFrame();
