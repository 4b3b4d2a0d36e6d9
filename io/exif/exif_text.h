// Text conversions of the Exif user comments: ISO-2022-JP (JIS) to
// Shift-JIS, and UTF-16 to the program's ANSI code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Converts JIS text to Shift-JIS and returns the bytes it produces (without
// the terminator). With a null destination it only counts; with one it
// zero-fills size bytes first and writes only while the output and one
// terminator byte fit.
size_t JisToSjis(char* destination, size_t size, const uint8_t* source, size_t length);

// UTF-16 code units (little-endian words already put together) in the ANSI
// code page; characters it lacks become '?'.
std::string WideToAnsi(const uint16_t* units, size_t count);
