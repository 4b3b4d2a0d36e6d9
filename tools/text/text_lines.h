// The text of the text dialog as the decorated text takes it: at most six
// lines of at most 40 bytes each.
#pragma once

#include <cstddef>

constexpr int kTextMaxLines = 6;
constexpr int kTextLineBytes = 40;

// The text cut to its first kTextMaxLines lines, each cut to kTextLineBytes
// bytes (39 when the 40th byte would split a double-byte character), the
// lines joined with CR LF, into out (cut to capacity - 1 bytes at a
// character boundary, terminated). Lines end at LF; CR is dropped.
void TextCutLines(const char* text, char* out, size_t capacity);
