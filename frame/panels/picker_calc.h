// The arithmetic of the colour panel's picker page: the display scale of its
// number fields, the colours of its sliders, hue and saturation field and
// value ramp, where their markers stand and which value a cursor position
// picks, and the text of the current colour box. Narrow controls never
// divide by zero.
#pragma once

#include <cstddef>

#include "core/model/paint_records.h"

// Colour models of the picker: the channels its three sliders show.
enum PickerModel { kPickRgb = 0, kPickCmy = 1, kPickHsv = 2, kPickHls = 3 };

// Fields in per cent (percent = 1) show p = (v * 100 + 127) / 255 and store
// v = (p * 255 + 50) / 100; otherwise 0..255 as they are.
int PickerShown(int value, int percent);
int PickerStored(int shown, int percent);
// The largest value a field takes as typed: 359 for the hue, 100 or 255
// for the others.
int PickerFieldLimit(bool hue, int percent);

// The CurColor field that slider channel (0..2) of the model shows, and its
// largest value (359 for a hue).
int* PickerChannel(CurColorRec& colour, int model, int channel);
int PickerChannelMax(int model, int channel);
bool PickerChannelIsHue(int model, int channel);

// Slider of width w: column j shows the value 255 * j / (w - 1), coloured
// by the model and channel (a hue slider's value is a scaled hue 0..255).
int PickerSliderColumnValue(int column, int width);
void PickerSliderColour(int model, int channel, int value, const CurColorRec& colour, int* r, int* g, int* b);
// The marker's column for the channel's value.
int PickerSliderMarkerX(int model, int channel, int value, int width);
// The value a cursor x picks, 0..max.
int PickerSliderPick(int x, int width, int max);

// The hue and saturation field of w by h: pixel (j, i) of its inner
// bitmap, the cross for H and S, and the pair a cursor point picks.
void PickerFieldColour(int column, int row, int width, int height, int* r, int* g, int* b);
void PickerFieldCross(int hue, int saturation, int width, int height, int* x, int* y);
void PickerFieldPick(int x, int y, int width, int height, int* hue, int* saturation);

// The value ramp of width w: grey level of column j, the marker for V and
// the value a cursor x picks.
int PickerRampLevel(int column, int width);
int PickerRampMarkerX(int value, int width);
int PickerRampPick(int x, int width);

// "選択色\r\nRRGGBB\r\nR:rrr G:ggg B:bbb": the stored channels in
// hexadecimal, then as the fields show them.
void PickerBoxText(const CurColorRec& colour, int percent, char* out, size_t capacity);
