/*
 * Runs shell commands: the two probes discard the program's output and look only for a zero exit
 * status, while Output gathers standard output to its end, or returns an empty string when no pipe
 * opens.
 */
#include "tests/io/outside_tools.h"

#include <cstdio>
#include <cstdlib>

bool HaveMagick() { return std::system("convert -version >/dev/null 2>&1") == 0; }
bool HaveExifTool() { return std::system("exiftool -ver >/dev/null 2>&1") == 0; }

bool OutsideToolsExpected() {
  const char* expected = std::getenv("LUMIVO_OUTSIDE_TOOLS");
  return expected && std::string(expected) == "1";
}

std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
  pclose(pipe);
  return text;
}
