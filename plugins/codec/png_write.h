// Encoding PNG files with libpng: 8-bit RGB (RGBA when the source has
// alpha), not interlaced, zlib level 6,
// the resolution as pHYs.
#pragma once

#include "plugins/codec/plug_io.h"
#include "plugins/codec/plug_records.h"
#include "plugins/codec/plug_rows.h"

constexpr int kPlugPngLevel = 6;

bool PngEncode(PlugIo& io, const PlugRowSource& source, PlugProgress* progress);
