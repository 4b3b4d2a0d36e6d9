// Stand-ins: no main frame, status bar, tool bar or splash exist yet, so
// status messages are dropped, no tool-bar button is found, every plane
// renders as the composite and the resized-duplicate dialog is cancelled.
#include "frame/frame_services.h"

#include "core/doc/composite.h"

void StatusMsg(StatusTarget, int, intptr_t) {}

HWND ToolBarFindCommand(int) { return nullptr; }

int CanvOnLayerMoved(CanvData*) { return 1; }

void CanvBuildZoomMaps(CanvData*) {}

DibRec* CanvRender(CanvData* canvas, int x0, int y0, int x1, int y1, int overlays, int rawBase) {
  return CanvComposite(canvas, x0, y0, x1, y1, rawBase, overlays);
}

#ifdef _WIN32
void StatusSetCoords(CanvData*, int, int) {}
void SplashClose() {}
int ShowResizeDupDlg(HWND, int*, int*) { return 0; }
#endif
