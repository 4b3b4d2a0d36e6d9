// Stand-ins until the floating paste exists: see paste.h.
#include "tools/paste/paste.h"

int32_t PasteStart(CanvData*, int, const char*) { return 0; }
void PasteDraw(CanvData*, int) {}
int32_t PasteMouseDown(CanvData*) { return 0; }
int32_t PastePopup(CanvData*) { return 0; }
void PasteEnd(CanvData*) {}
void PastePlanes(CanvData*, c_Vms*, c_Vms*, c_Vms*, int, int, int, int, int, int, int) {}
