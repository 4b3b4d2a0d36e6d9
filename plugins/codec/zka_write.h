// Writing zka/lmv files (zka_format.h): every entry the program lists, with
// its attributes and planes, the thumbnail and the Exif block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/plugin/plug_abi.h"
#include "plugins/codec/plug_io.h"

struct ZkaExtras {
  const uint8_t* thumb = nullptr;  // JPEG bytes, or null
  size_t thumbBytes = 0;
  const uint8_t* exif = nullptr;   // Exif block, or null
  size_t exifBytes = 0;
};

bool ZkaWrite(PlugIo& io, const PlugImageInfo* image, const PlugPlaneEntry* planes, const PlugLayerEntry* layers,
              const PlugWriteCallbacks* callbacks, const ZkaExtras& extras, PlugWindow window);
