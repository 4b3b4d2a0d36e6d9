// What the pen-preset grid asks of the windows above it; the frame answers
// (frame/port/preset_port.cpp).
#pragma once

// Draws the brush outline of the active canvas at its last point again:
// erases it while shown, shows it after an erase. Called around a change
// of the tip, so that the outline takes the new size.
void PresetToggleBrushOutline();
// Presses the tool palette's button of a tool, as a click does.
void PresetPressTool(int tool);
