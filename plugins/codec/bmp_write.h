// Writing 24-bit BMP files: a 40-byte info header, no palette, rows stored
// bottom-up, the resolution in pixels per metre.
#pragma once

#include "plugins/codec/plug_io.h"
#include "plugins/codec/plug_records.h"
#include "plugins/codec/plug_rows.h"

bool BmpWrite24(PlugIo& io, const PlugRowSource& source, PlugProgress* progress);
