#include "frame/controls/msgbox_lines.h"

#include "core/base/dbcs.h"

void MsgBoxSplitLines(const char* text, MsgLineSink sink, void* context) {
  char line[kMsgLineMax + 1];
  int length = 0;
  const char* p = text;
  while (*p) {
    if (p[0] == '\r' && p[1] == '\n') {
      line[length] = 0;
      sink(context, line);
      length = 0;
      p += 2;
      continue;
    }
    // A CR LF pair ends the line even right after a lead byte, as in a
    // byte-by-byte walk; a real trail byte is never a CR.
    int step = (DbcsIsLead(static_cast<unsigned char>(p[0])) && p[1] && p[1] != '\r') ? 2 : 1;
    const char* next = p + step;
    if (length + step > kMsgLineMax) {
      line[length] = 0;
      sink(context, line);
      length = 0;
    }
    while (p < next) line[length++] = *p++;
  }
  if (length > 0) {
    line[length] = 0;
    sink(context, line);
  }
}
