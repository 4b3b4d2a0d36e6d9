// The colour panel's picker page (IDD_PICKER_PAGE): three sliders of the
// picker's colour model, a hue and saturation field over a value ramp, six
// number fields for red, green, blue, hue, saturation and value, a box with
// the current colour and the palette below. Every change goes to CurColor
// through SetCurColor. The colour panel passes its colour-change notice on
// to it.
#pragma once

#include <windows.h>

INT_PTR CALLBACK PickerPageProc(HWND, UINT, WPARAM, LPARAM);
