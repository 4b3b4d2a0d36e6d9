// printf-style diagnostic traces; nothing of them reaches the user.
#pragma once

// Formats into 1,024 bytes (longer texts are cut to 1,023 characters) and
// writes the text to the debug output.
void DebugPrint(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
