/*
 * Keeps one global sink pointer, taking no lock; setting null sends messages to DocShowMessage
 * again.
 */
#include "core/port/doc_ui.h"

namespace {
DocMessageSink g_sink = nullptr;
}  // namespace

DocMessageSink DocSetMessageSink(DocMessageSink sink) {
  DocMessageSink previous = g_sink;
  g_sink = sink;
  return previous;
}

void DocMessage(const char* text) {
  if (g_sink)
    g_sink(text);
  else
    DocShowMessage(text);
}
