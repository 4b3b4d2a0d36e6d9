// Encoding TIFF files with libtiff: one page of 8-bit RGB (with an
// unassociated alpha sample when the source has alpha) in strips of about
// 64 KB, LZW with horizontal differencing, top-left orientation, the
// resolution in dots per inch.
#pragma once

#include "plugins/codec/plug_io.h"
#include "plugins/codec/plug_records.h"
#include "plugins/codec/plug_rows.h"

// The stream must also read back (libtiff rereads what it wrote).
bool TiffEncode(PlugIo& io, const PlugRowSource& source, PlugProgress* progress);
