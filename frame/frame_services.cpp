// Stand-in: no main frame and no status bar exist yet, so status messages are
// dropped.
#include "frame/frame_services.h"

void StatusMsg(StatusTarget, int, intptr_t) {}
