// The test hook: with the environment variable LUMIVO_TEST_HOOK naming a
// file, every run of a plug-in appends one line to it telling what the
// plug-in got, so that the host's tests can check what crossed the DLL
// boundary. Without the variable nothing is written.
#pragma once

#include <cstddef>
#include <cstdint>

struct FilterHookRecord {
  const char* name = "";
  int32_t kind = 0;
  // The span the plug-in got: the bitmap's or the row run's size, and the
  // bits per pixel the host told (line runs).
  const char* span = "bitmap";
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 24;
  const uint8_t* dat = nullptr;  // the parameter file's bytes
  int32_t datSize = -1;          // -1: no file read (missing, or none asked)
  const char* options = nullptr; // the script call's option text
  const uint8_t* param = nullptr;  // the 20-byte parameter block of kinds 0 and 1
  const char* extra = nullptr;   // anything else, at the end of the line
};

constexpr size_t kFilterHookLineMax = 4096;

// The line for the record, NUL-terminated and ending in a newline:
// "filter=NAME kind=K SPAN=WxHxB dat=HEX|none options=TEXT|none
// param=HEX|none[ EXTRA]". Bytes of the option text outside the printable
// ASCII range and spaces are written as \xNN. Returns the length.
size_t FilterHookFormat(const FilterHookRecord& record, char* out, size_t capacity);
// Appends the record's line to the hook file when the variable is set.
void FilterHookWrite(const FilterHookRecord& record);
