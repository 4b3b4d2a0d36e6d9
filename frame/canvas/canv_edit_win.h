// The canvas edit helpers that talk to the status bar, the rulers and the
// selection tools.
#pragma once

struct CanvData;

// Shows the image point, clamped into the canvas, in the status bar, and
// tells the rulers while they are shown.
void CanvShowCursorPos(CanvData* canvas, int x, int y);
// Rebuilds a selection mask marked stale: commits the working shape, then
// softens the mask by the feather amount of the tool-options bar.
void CanvUpdateSelMask(CanvData* canvas);
