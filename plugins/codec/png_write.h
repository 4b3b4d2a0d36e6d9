// Encoding PNG files: 8-bit RGB (RGBA when the source has alpha), not
// interlaced, the rows filtered as libpng filters them and deflated at zlib
// level 6 on several threads (png_stripes.h), the resolution as pHYs.
#pragma once

#include "plugins/codec/plug_io.h"
#include "plugins/codec/plug_records.h"
#include "plugins/codec/plug_rows.h"

constexpr int kPlugPngLevel = 6;

bool PngEncode(PlugIo& io, const PlugRowSource& source, PlugProgress* progress);
