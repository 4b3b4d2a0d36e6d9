/*
 * Appends formatted lines to a file named by an environment variable, which is looked up once;
 * later changes to the variable have no effect.
 */
#include "frame/controls/test_hook.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>

namespace {

const char* LogPath() {
  static char path[MAX_PATH];
  static int state = -1;  // -1 not looked up, 0 off, 1 on
  if (state < 0) {
    DWORD n = GetEnvironmentVariableA("LUMIVO_TEST_HOOK", path, sizeof(path));
    // A result of at least the buffer size means that the path did not fit, which leaves the log
    // off.
    state = n > 0 && n < sizeof(path) ? 1 : 0;
  }
  return state ? path : nullptr;
}

}  // namespace

int TestHookOn() { return LogPath() ? 1 : 0; }

void TestHookLog(const char* format, ...) {
  const char* path = LogPath();
  if (!path) return;
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  // Opened and closed for each line, so that earlier lines are already in the file if the program
  // stops.
  FILE* file = std::fopen(path, "ab");
  if (!file) return;
  std::fprintf(file, "%s\r\n", line);
  std::fclose(file);
}
