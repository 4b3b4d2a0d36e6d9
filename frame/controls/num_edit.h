// Number fields of the dialogs: edit controls read at every change with
// clamping to their bounds, stepped by one with their spin arrows, and
// rewritten in their canonical form 500 ms after the last change.
//
// The pattern a dialog builds from these: it keeps one stored value per
// field, a re-format timer id (-1 when none) and a guard flag. On a field's
// change notice (ignored while the guard is set) it reads the field with
// EditGetInt / EditGetFloat, writes any dependent fields with the guard set
// and arms the timer (NumFieldArm); on the spin's scroll message it calls
// EditSpinInt / EditSpinFloat and arms the timer; on the tick it disarms and
// calls NumFieldRefresh for each field under the guard; at destruction it
// disarms.
#pragma once

#include <windows.h>

// Each reads control id of the dialog (at most 29 characters), stores the
// clamped value into *value; max and min are given in this order.
void EditGetInt(HWND dialog, int id, int* value, int max, int min);
void EditGetFloat(HWND dialog, int id, float* value, float max, float min);
void EditGetDouble(HWND dialog, int id, double* value, double max, double min);
// The text is a percentage 0..100 of max.
void EditGetPercent(HWND dialog, int id, int* value, int max, int min);

// Reads the field, steps it by one for the spin's code (the scroll message's
// first parameter), clamps, writes it back and stores it.
void EditSpinInt(HWND dialog, int id, int* value, int max, int min, WPARAM code);
void EditSpinFloat(HWND dialog, int id, float* value, float max, float min, WPARAM code);
void EditSpinDouble(HWND dialog, int id, double* value, double max, double min, WPARAM code);

// A window's one timer: kills the running one (id not -1), then takes the
// first of the ids 0 .. 29,999 that the window grants for a timer of ms.
void TimerArm(HWND window, int* timerId, UINT ms);
// Re-format timer: TimerArm for 500 ms.
constexpr UINT kNumFieldDelayMs = 500;
void NumFieldArm(HWND dialog, int* timerId);
void NumFieldDisarm(HWND dialog, int* timerId);

// Rewrites the field with the canonical text of its value ("%d" or "%5.2f")
// when its text differs from it ignoring case.
void NumFieldRefreshInt(HWND dialog, int id, int value);
void NumFieldRefreshFloat(HWND dialog, int id, double value);
