// The frame's answers to what the pen-preset grid asks: see
// tools/preset/preset_port.h.
#include "tools/preset/preset_port.h"

#include "frame/canvas/brush_outline.h"
#include "frame/canvas/canv_wnd.h"
#include "frame/controls/canv_windows.h"

void PresetToggleBrushOutline() {
  if (CanvData* canvas = CanvGetActive()) OutlineAtLast(canvas);
}

void PresetPressTool(int tool) { CanvPressPaletteButton(tool); }
