/*
 * Cuts text into lines by collecting whole characters until an LF, then trimming the line and
 * joining it to the result.
 */
#include "tools/text/text_lines.h"

#include <algorithm>
#include <string>

#include "core/base/dbcs.h"

void TextCutLines(const char* text, char* out, size_t capacity) {
  std::string result, line;
  int lines = 0;
  auto take = [&]() {
    if (lines) result += "\r\n";
    result.append(line, 0, DbcsFitLength(line.c_str(), std::min<size_t>(line.size(), kTextLineBytes)));
    ++lines;
    line.clear();
  };
  for (const char* c = text; *c && lines < kTextMaxLines; c = DbcsNext(c)) {
    if (*c == '\n') {
      take();
    } else if (*c != '\r') {
      line.append(c, static_cast<size_t>(DbcsNext(c) - c));
    }
  }
  // The last line has no LF to end it; an empty text therefore counts as one empty line.
  if (lines < kTextMaxLines) take();
  if (capacity) DbcsCopy(out, capacity, result.c_str());
}
