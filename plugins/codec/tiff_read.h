// Reading the first page of TIFF files with libtiff, turned upright by its
// orientation tag. Palette and grey strips of 1, 2, 4, 8 and 16 bits stored
// top-left come as indexed rows with their palette (2 bits widened to 4,
// 16 to 8, to nearest); everything else goes through libtiff's RGBA interface, in bands
// of rows (transposed orientations in passes over column bands), with an
// extra alpha sample as the alpha plane.
#pragma once

#include <cstdint>

#include "io/plugin/plug_abi.h"
#include "plugins/codec/plug_io.h"

int TiffGetSize(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes);
int TiffExec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
             PlugWindow window);

// Working memory of the RGBA path: one band of stored rows, and for
// transposed pictures one band of output rows.
constexpr int64_t kTiffRowBandBytes = 16ll << 20;
constexpr int64_t kTiffTurnBandBytes = 64ll << 20;
