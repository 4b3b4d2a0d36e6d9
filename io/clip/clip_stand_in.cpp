// Stand-ins until the clipboard transfer exists: no clipboard picture.
#include "io/clip/clip.h"

void ClipCopy(CanvData*) {}
int ClipGetDibInfo(int*, int*, int*) { return 0; }
c_Vms* ClipPasteImage() { return nullptr; }
c_Vms* ClipPasteSelArea() { return nullptr; }
c_Vms* ClipPasteTransp() { return nullptr; }
