// The floating paste.
//
// STAND-IN until the floating paste is written (paste_stand_in.cpp): no
// floating paste starts, and pasted planes paint nothing.
#pragma once

#include <cstdint>

struct CanvData;
class c_Vms;

int32_t PasteStart(CanvData* canvas, int kind, const char* path);
void PasteDraw(CanvData* canvas, int draw);
int32_t PasteMouseDown(CanvData* canvas);
int32_t PastePopup(CanvData* canvas);
void PasteEnd(CanvData* canvas);
void PastePlanes(CanvData* canvas, c_Vms* colour, c_Vms* weight1, c_Vms* weight2, int x, int y, int width,
                 int height, int shadowDx, int shadowDy, int shadow);
