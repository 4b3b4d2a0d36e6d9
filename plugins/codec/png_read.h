// Decoding PNG files with libpng: palette and grey pictures of 1, 4 and 8
// bits as indexed rows with their palette (2-bit ones widened to 8), colour
// as 24 bits, 16-bit samples scaled to 8; transparency (an alpha channel or
// tRNS) as the alpha plane. Interlaced pictures are assembled in one buffer
// of at most kPngInterlaceCap bytes. No chunk takes more than kPngChunkCap
// bytes: the chunks the reader does not use are skipped unread.
#pragma once

#include <cstdint>

#include "io/plugin/plug_abi.h"
#include "plugins/codec/plug_io.h"

constexpr int64_t kPngInterlaceCap = 256ll << 20;
constexpr uint32_t kPngChunkCap = 16u << 20;

int PngGetSize(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes);
int PngExec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
            PlugWindow window);
