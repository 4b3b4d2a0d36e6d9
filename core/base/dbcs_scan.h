// Byte classes and single-byte searches on code-page-932 texts. The searches
// walk the text character by character, so the second byte of a double-byte
// character (which may be 0x5C, the backslash) is never found, and no step
// goes past the terminating zero.
#pragma once

// 1 for a byte that opens a double-byte character (0x81-0x9F, 0xE0-0xFC).
int IsLeadByte(unsigned char byte);
// 1 for a byte that may close one (0x40-0x7E, 0x80-0xFC).
int IsTrailByte(unsigned char byte);

// Offset of the first / last occurrence of the single-byte character c
// outside double-byte characters; -1 when absent (also for c == 0).
int StrFindChar(const char* text, char c);
int StrFindLastChar(const char* text, char c);
