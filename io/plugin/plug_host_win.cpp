/*
 * Hands a message to the sink if one is set, else to a box owned by the frame; title and frame
 * handle come from the program's own globals.
 */
#include "io/plugin/plug_host.h"

#include <windows.h>

#include "frame/controls/frame_windows.h"
#include "frame/controls/msgbox.h"

namespace {
PlugMessageSink g_sink = nullptr;
}  // namespace

void PlugHostMessage(const char* text, const char* caption) {
  if (g_sink) g_sink(text, caption);
  else ShowMsgBox(g_hFrameWnd, text, caption, kMsgOk);
}

PlugMessageSink PlugSetMessageSink(PlugMessageSink sink) {
  PlugMessageSink previous = g_sink;
  g_sink = sink;
  return previous;
}

const char* PlugAppTitle() { return kAppTitle; }

HWND PlugFrameWindow() { return g_hFrameWnd; }
