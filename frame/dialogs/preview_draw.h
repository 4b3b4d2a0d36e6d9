// The preview statics of the dialogs: a control filled with a background
// colour and a picture drawn into it, fitted and centred.
#pragma once

#include <windows.h>

struct c_Vms;
struct CanvData;
struct DibRec;

// The control's client area in the colour, then the picture (nothing when
// it is null) drawn 1:1 when it fits, else reduced keeping its aspect.
void PreviewDrawImage(HWND control, c_Vms* image, COLORREF background);
void PreviewDrawRec(HWND control, const DibRec* rec, COLORREF background);
// The composited canvas, sampled to the control's size.
void PreviewDrawCanvas(HWND control, CanvData* canvas, COLORREF background);
