// The native build's answers: no window, messages only to a test's sink.
#include "io/plugin/plug_host.h"

namespace {
PlugMessageSink g_sink = nullptr;
}  // namespace

void PlugHostMessage(const char* text, const char* caption) {
  if (g_sink) g_sink(text, caption);
}

PlugMessageSink PlugSetMessageSink(PlugMessageSink sink) {
  PlugMessageSink previous = g_sink;
  g_sink = sink;
  return previous;
}

const char* PlugAppTitle() { return "Lumivo"; }

HWND PlugFrameWindow() { return nullptr; }
