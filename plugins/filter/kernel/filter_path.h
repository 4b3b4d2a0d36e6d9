// Paths of the parameter files. Paths are ANSI: on Windows code page 932,
// whose second bytes may be a backslash, so separators are found character
// by character.
#pragma once

#include <cstddef>
#include <cstdint>

// folder + name into out, with a backslash between them when the folder
// does not end with a separator; 0 (and an empty out) when it does not fit.
int FilterJoinPath(char* out, size_t capacity, const char* folder, const char* name);
// The path with its last extension (after the last separator) replaced by
// extension (".dat"), or extension added when it has none; 0 when it does
// not fit.
int FilterReplaceExtension(char* out, size_t capacity, const char* path, const char* extension);
// Reads up to capacity bytes of the file: the count read, or -1 when the
// file cannot be opened.
int32_t FilterReadFile(const char* path, uint8_t* buffer, size_t capacity);
