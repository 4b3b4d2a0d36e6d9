// The common shape of the reader and writer exports: open the file, run the
// codec, report progress, and leave no half-written file behind.
#pragma once

#include "io/plugin/plug_abi.h"
#include "plugins/codec/plug_io.h"
#include "plugins/codec/plug_records.h"
#include "plugins/codec/plug_rows.h"

using PlugSizeFn = int (*)(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes);
using PlugExecFn = int (*)(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes,
                           const PlugReadCallbacks* callbacks, PlugWindow window);
using PlugEncodeFn = bool (*)(PlugIo& io, const PlugRowSource& source, PlugProgress* progress);

int PlugReadSize(const char* path, PlugImageInfo* image, PlugPlaneEntry* planes, PlugSizeFn size);
int PlugReadExec(PlugWindow window, const char* path, PlugImageInfo* image, PlugPlaneEntry* planes,
                 const PlugReadCallbacks* callbacks, PlugExecFn exec);

// A flat writer's WriteFileExec: the first entry's rows as the program shows
// them, at its resolution, without alpha.
int PlugWriteFlat(PlugWindow window, const char* path, PlugImageInfo* image, const PlugWriteCallbacks* callbacks,
                  PlugEncodeFn encode);
// The same for a writer that keeps transparency: a picture whose first
// entry's alpha plane (for a flat save of layers, their composite's alpha)
// is not opaque everywhere also hands the encoder that plane's rows.
int PlugWriteFlatWithAlpha(PlugWindow window, const char* path, PlugImageInfo* image, const PlugPlaneEntry* planes,
                           const PlugWriteCallbacks* callbacks, PlugEncodeFn encode);

// A quick preview: 24-bit rows (top first) written as a BMP into a new
// temporary file, whose path goes to bmpPath (260 bytes).
int PlugWritePreview(int width, int height, const uint8_t* bgr, char* bmpPath);
