// Encoding JPEG files with libjpeg-turbo: baseline, 4:4:4 (no chroma
// subsampling), the JFIF header with the resolution and no other markers.
#pragma once

#include "plugins/codec/plug_io.h"
#include "plugins/codec/plug_records.h"
#include "plugins/codec/plug_rows.h"

constexpr int kPlugJpegQuality = 90;

bool JpegEncode(PlugIo& io, const PlugRowSource& source, int quality, PlugProgress* progress);
