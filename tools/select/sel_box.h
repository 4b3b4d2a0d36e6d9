// The rectangle tool (tool 20001, and the trimming frame 20520): draws,
// resizes and moves the rectangular working shape and commits it as the
// selection. The shape-paint tools use its drawing part to get a
// rectangle. Every drag polls the mouse until the button is released.
#pragma once

#include <cstdint>

struct CanvData;

// The mouse-down of the tool. With commit (tools 20001, 20520) it resizes,
// moves or draws and commits the working rectangle; without, it only hands
// back a dragged rectangle through the pointers. Returns 1.
int32_t SelBoxDown(CanvData* canvas, int commit, int* left, int* top, int* right, int* bottom);
// A resize drag when the cursor is on a handle of the working rectangle
// (within 3 view pixels of a corner or an edge's midpoint); 0 when it is not.
int32_t SelBoxSize(CanvData* canvas);
// A move drag when the cursor is strictly inside it; 0 when it is not.
int32_t SelBoxMove(CanvData* canvas);
// The cursor the tool wants over the canvas: "posmove" on a handle, "move"
// inside the rectangle, else nothing (name left empty).
void SelBoxHover(CanvData* canvas, char* name);
// Draws (a second call erases) the working rectangle with its handles.
void SelBoxXor(CanvData* canvas);
// Draws the rectangle of the tool's drag in the inverting raster mode,
// taking the working rectangle first when fromRecord is set.
void SelBoxDraw(CanvData* canvas, int fromRecord, int withHandles);
