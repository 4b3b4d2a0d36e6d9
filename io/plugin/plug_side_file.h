// Whole small files that travel beside a plug-in call: the Exif side file
// of a layered read or save, the thumbnail of a layered save and the JPEG
// bytes of a new Exif thumbnail.
#pragma once

#include <cstdint>

// The file's bytes in a new block from alloc (freed with release on a
// short read) when its size lies in min..max; null (and *size 0) when it does not exist, has another size or
// cannot be read whole.
uint8_t* PlugReadSideFile(const char* path, int64_t min, int64_t max, uint8_t* (*alloc)(int32_t), void (*release)(uint8_t*),
                          int32_t* size);
// Writes the bytes as a new file; false (and no file left) on failure.
bool PlugWriteSideFile(const char* path, const uint8_t* bytes, int32_t size);
