// Reading one text value of a registry key (Windows). Nothing is written.
#pragma once

#include <windows.h>

// Bytes of the caller's buffer for RegFindValue: the text and its zero.
constexpr int kRegTextBytes = 1024;

// Looks through the values of root\subKey for one named valueName (letter
// case ignored) that holds a text (REG_SZ or REG_EXPAND_SZ, the latter not
// expanded) and copies its data into text (kRegTextBytes bytes), terminated
// and cut to 1,023 bytes at a character boundary. When several match the
// last one wins. 1 when one matched; 0 otherwise, and then text is untouched.
int RegFindValue(HKEY root, const char* subKey, const char* valueName, char* text);
