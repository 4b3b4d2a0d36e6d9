// The pressure stroke: the left-button stroke while the pen tablet is open
// and delivers readings. Every dab is scaled by the pen's pressure through
// the tablet options (opacity and density through the pressure curve, the
// brush size by the pressure itself) and put back after the dab, so the
// user's settings return after every dab and at the end.
#pragma once

#include <cstdint>

struct CanvData;

// The stroke; it records one undo level and returns 1.
int32_t PaintStrokeTablet(CanvData* canvas);

// Scales the paint settings for one dab by the pressure 0..255 (clamped);
// apply is the number of tablet options switched on, and nothing is scaled
// while it is 0. 1 when the pressure is not 0. Nothing happens (0) while
// the tablet is closed, or after the first pass when no copy was taken.
int32_t PaintPressureApply(int first, int pressure, int apply);
// Puts the settings back as they were before the dab, keeping the tip
// images built meanwhile (the radii are the user's again; the scaled tip
// stays until the next build).
void PaintPressureRestore();
// Forgets the copy of the settings (a new stroke starts without one).
void PaintPressureReset();

// The pen's end that was down last: 1 while the eraser end (an altitude
// below 0), for the whole run.
extern int32_t g_TabletEraserEnd;
// Switches the tool when the pen was turned: to the eraser when the eraser
// end comes down, back to the brush when the tip does, through commands to
// the main frame.
void PaintPenEndSwitch(int altitude);
