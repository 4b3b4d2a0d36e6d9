// The clipboard: copying the selected part of a plane and pasting pictures,
// selection areas and alpha.
//
// STAND-IN until the clipboard transfer is written (clip_stand_in.cpp): the
// clipboard holds no picture and nothing is copied.
#pragma once

struct CanvData;
class c_Vms;

// Copies the selected part of the current plane to the clipboard.
void ClipCopy(CanvData* canvas);
// Non-zero when the clipboard holds a device-independent bitmap, with its
// size and depth.
int ClipGetDibInfo(int* width, int* height, int* bits);
// New paged images of the clipboard's picture, selection area and alpha, or
// null when the clipboard holds none; the caller frees them.
c_Vms* ClipPasteImage();
c_Vms* ClipPasteSelArea();
c_Vms* ClipPasteTransp();
