// What the TIFF reader and writer share around libtiff: opening a PlugIo
// through client procedures, with the largest single allocation capped and
// error and warning messages sent to the debug channel instead of stderr.
#pragma once

#include <cstdint>

#include <tiffio.h>

#include "plugins/codec/plug_io.h"

// Largest single allocation libtiff may make for one file.
constexpr int64_t kPlugTiffMaxAlloc = 256ll << 20;
// Largest file read whole into memory (see MapProc).
constexpr int64_t kPlugTiffMapMax = 64ll << 20;

// mode "r" or "w"; null when the stream is not a TIFF (or cannot be made).
TIFF* PlugTiffOpen(PlugIo* io, const char* mode);
