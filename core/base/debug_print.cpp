/*
 * Formats into a stack buffer and passes the text to the platform's debug output, or drops it when
 * formatting fails.
 */
#include "core/base/debug_print.h"

#include <cstdarg>
#include <cstdio>

#include "core/plat/plat.h"

void DebugPrint(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (n < 0) return;
  PlatDebugWrite(text);
}
