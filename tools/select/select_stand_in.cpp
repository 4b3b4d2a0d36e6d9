// Stand-in until the layer tool exists: see select.h.
#include "tools/select/select.h"

int32_t SelLayerPopup(CanvData*) { return 0; }
