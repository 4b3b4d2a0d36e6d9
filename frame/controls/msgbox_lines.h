// Splits a message-box text into the lines of its list: a CR immediately
// followed by LF ends a line (an empty one too); every other byte, a lone CR
// or LF included, belongs to the line; a non-empty last line is kept. A line
// longer than kMsgLineMax bytes goes on in the next entry, broken at a
// character boundary, so no entry is ever cut inside a double-byte character.
#pragma once

constexpr int kMsgLineMax = 255;

typedef void (*MsgLineSink)(void* context, const char* line);

void MsgBoxSplitLines(const char* text, MsgLineSink sink, void* context);
