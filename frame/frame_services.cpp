// Stand-ins: no main frame, status bar or tool bar exist yet, so status
// messages are dropped and no tool-bar button is found.
#include "frame/frame_services.h"

void StatusMsg(StatusTarget, int, intptr_t) {}

HWND ToolBarFindCommand(int) { return nullptr; }

int CanvOnLayerMoved(CanvData*) { return 1; }
