// The native build's answers to what the core asks of the frame: there is
// no frame, no window and no string table, so texts are "id<number>",
// messages reach only a test's sink, nothing is repainted and status
// messages go nowhere.
#include <cstdio>

#include "core/port/doc_ui.h"
#include "core/port/status_msg.h"

const char* DocText(int id) {
  static char text[32];
  std::snprintf(text, sizeof(text), "id%d", id);
  return text;
}

void DocShowMessage(const char*) {}
void DocRefreshUndoButtons() {}
void DocRefreshCanvas(CanvData*) {}
void DocCloseCanvas(CanvData*) {}
int CanvOnLayerMoved(CanvData*) { return 1; }

HWND g_hStatusBar = nullptr;

void StatusMsg(StatusTarget, int, intptr_t) {}
void StatusPostToFrame(int, intptr_t) {}
