#include "core/doc/doc_ui.h"

#include <cstdio>
#include <initializer_list>

#include "frame/canv_data.h"

#ifdef _WIN32
#include <windows.h>

#include "frame/dlg_util.h"
#include "frame/frame_services.h"
#include "frame/frame_windows.h"
#include "frame/tool_bar_table.h"
#include "frame/msgbox.h"
#include "frame/strings.h"
#endif

namespace {
DocMessageSink g_sink = nullptr;
constexpr int kUndoCommand = 14010;
constexpr int kRedoCommand = 14012;
}  // namespace

DocMessageSink DocSetMessageSink(DocMessageSink sink) {
  DocMessageSink previous = g_sink;
  g_sink = sink;
  return previous;
}

#ifdef _WIN32

const char* DocText(int id) { return LoadStr(id); }

void DocMessage(const char* text) {
  if (g_sink)
    g_sink(text);
  else
    ShowMsgBox(g_hFrameWnd, text, kAppTitle, kMsgOk);
}

void DocRefreshUndoButtons() {
  for (int command : {kUndoCommand, kRedoCommand}) {
    HWND button = ToolBarButtonOf(command);
    if (button) RefreshWindow(button);
  }
}

void DocRefreshCanvas(CanvData* canvas) {
  if (canvas->hCanvas) RefreshWindow(canvas->hCanvas);
  if (canvas->hDisplay) RefreshWindow(canvas->hDisplay);
}

void DocCloseCanvas(CanvData* canvas) {
  if (canvas->hCanvas) PostMessageA(canvas->hCanvas, WM_CLOSE, 0, 0);
}

#else

const char* DocText(int id) {
  static char text[32];
  std::snprintf(text, sizeof(text), "id%d", id);
  return text;
}

void DocMessage(const char* text) {
  if (g_sink) g_sink(text);
}

void DocRefreshUndoButtons() {}
void DocRefreshCanvas(CanvData*) {}
void DocCloseCanvas(CanvData*) {}

#endif
