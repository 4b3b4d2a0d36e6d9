// The brush outline's bookkeeping that the display window shares with its
// drawing: where it was drawn last and whether a stroke runs.
#pragma once

struct CanvData;

// 1 when the outline was drawn last on this canvas.
int OutlineDrawnOn(const CanvData* canvas);
// Draws the outline at its last point again: erases it when it is shown,
// shows it again after an erase.
void OutlineAtLast(CanvData* canvas);
// Set to 1 around a brush stroke, so that the frame timer draws nothing.
void OutlineSetStroke(int running);
