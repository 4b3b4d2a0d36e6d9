// Walking code-page-932 texts: a double-byte character is a lead byte and the
// byte after it. Trail bytes can look like a backslash or like another lead
// byte, so character boundaries are only ever found by walking from the
// start. No step goes past a terminating zero, also not after a lead byte
// that a cut text left without its trail byte.
#pragma once

#include <cstddef>

bool DbcsIsLead(unsigned char byte);

// The start of the character after the one at text (text itself at the end).
inline const char* DbcsNext(const char* text) {
  if (!*text) return text;
  if (DbcsIsLead(static_cast<unsigned char>(*text)) && text[1]) return text + 2;
  return text + 1;
}

// Byte length of the longest leading part of the first `length` bytes of
// text that ends on a character boundary.
size_t DbcsFitLength(const char* text, size_t length);

// Offset of the last character of the first `length` bytes (0 when empty).
size_t DbcsLastCharStart(const char* text, size_t length);

// Copies at most capacity - 1 bytes of src, cut at a character boundary, and
// terminates dst. Returns the bytes copied. Nothing is written for capacity 0.
size_t DbcsCopy(char* dst, size_t capacity, const char* src);

// Drops a lead byte that ends the text without its trail byte.
void DbcsTrimDangling(char* text);
