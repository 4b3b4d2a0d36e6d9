// STAND-INS for the rim pen, the pressure strokes and the pen tablet, which
// are not written yet: no tablet is ever open, so no reading arrives, and
// the rim pen's stroke follows its button and paints nothing.
#pragma once

#include <cstdint>

struct CanvData;

// 1 while a tablet is open.
int32_t TabletIsOpen();
// A new reading of the pen (pressure 0..255, altitude below 0 for the
// eraser end); 0 when none came.
int32_t TabletPressure(int* pressure, int* altitude);
// The next packet of the stroke (restart at its first pass); 0 when none
// came.
int32_t TabletReadPacket(int restart, int* pressure, int* altitude);
// The rim pen's stroke and the stroke with pressure: each waits for its
// button and reports that it painted nothing (0).
int32_t PaintStrokeRim(CanvData* canvas, int rightButton);
int32_t PaintStrokeTablet(CanvData* canvas, int rightButton);
