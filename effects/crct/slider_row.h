// The slider rows of the single-value panels (focus, dodge, burn): row k is
// a bar (created, never placed), the slider, the label, the value and the
// two arrows, numbered from their bases in res/ids.h plus k. A signed row
// holds -20..+20, a level row 0..40.
#pragma once

#include <windows.h>

#include <cstdint>

// What every slider of the correction panels does, whatever its ids: the
// marker of a value drawn in NOT-XOR (once to show, once more to take away),
// the value following the cursor while the left button is down (each change
// moves the marker, sets the value and calls changed), and the arrow
// buttons' face.
void SliderXorMarker(HWND slider, int32_t value, int level);
void SliderFollow(HWND slider, int32_t* value, int level, void (*changed)(void* context), void* context);
void SliderDrawArrow(const DRAWITEMSTRUCT* item, int up);
// The face of a label or value item: the panel colour with the text at
// (x, 12).
void SliderDrawText(const DRAWITEMSTRUCT* item, int x, const char* text);

struct SliderRow {
  int k;
  int32_t* value;
  int level;  // 0..40 instead of -20..+20
  int label;  // string id of the label
};

// The six controls of the row, at size zero.
void SliderRowCreate(HWND panel, const SliderRow& row);
// The row placed with its top at y in a panel w pixels wide.
void SliderRowPlace(HWND panel, const SliderRow& row, int w, int y);
// The slider with its marker, the label and the value repainted; the
// arrows are invalidated. With centreLine the slider shows its middle as a
// grey line under the marker.
void SliderRowPaint(HWND panel, const SliderRow& row, int centreLine = 0);
// The row's owner-drawn items; 1 when the item was one of them.
int SliderRowDrawItem(const SliderRow& row, const DRAWITEMSTRUCT* item);
// An arrow of the row: the value stepped and shown; 1 when id was one.
int SliderRowArrow(HWND panel, const SliderRow& row, int id);
// The press at the cursor on the slider: the value follows the cursor until
// the button is released; 1 when the slider was hit.
int SliderRowDrag(HWND panel, const SliderRow& row);
