// The canvas edit helpers that talk to the status bar and the rulers.
#pragma once

#include "tools/select/sel_commit.h"  // CanvUpdateSelMask

struct CanvData;

// Shows the image point, clamped into the canvas, in the status bar, and
// tells the rulers while they are shown.
void CanvShowCursorPos(CanvData* canvas, int x, int y);
