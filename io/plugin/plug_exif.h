// What the plug-in host asks of the Exif code (io/exif/exif.h): the Exif
// block of an opened JPEG, TIFF or camera raw file, the block written back
// with a new thumbnail into a saved JPEG or TIFF file, and a file's embedded
// JPEG thumbnail for previews. The hooks lead to the Exif code's entry
// points; tests put their own in place, and a hook that is null does
// nothing. Exif blocks are allocated and freed through the hooks so that
// the canvas frees them as the Exif code made them.
#pragma once

#include <cstdint>

struct PlugExifHooks {
  // The Exif block of a file as a new block and its size; 0 when the file
  // has none (the outputs then null and 0).
  int (*readFromFile)(const char* path, uint8_t** block, int32_t* size);
  // Rewrites a saved file (kind 1 JPEG, 2 TIFF) with the block, the JPEG
  // bytes of a new thumbnail (null when none) and the picture's size; 1 when
  // written, 0 when the rewrite failed and the save with it.
  int (*insertIntoFile)(const char* path, const uint8_t* thumb, int32_t thumbSize, int width, int height,
                        const uint8_t* block, int32_t blockSize, int kind);
  // The embedded JPEG thumbnail of a file as a new block and its size; 0
  // when there is none.
  int (*readThumbnail)(const char* path, uint8_t** bytes, int32_t* size);
  // A new zero-filled block of size bytes, and its release (null allowed).
  uint8_t* (*blobAlloc)(int32_t size);
  void (*blobFree)(uint8_t* block);
};
extern PlugExifHooks g_PlugExif;

// The sizes of an Exif side file that the host takes: a block's header
// alone is 328 bytes, and no block of the program reaches 1 MiB.
constexpr int64_t kPlugExifSideMin = 328;
constexpr int64_t kPlugExifSideMax = 1 << 20;
