// Reading zka/lmv files (zka_format.h): the layers with their attributes
// and planes, the thumbnail for quick previews, and the Exif block, which a
// document load (mode 1 of ReadFileInit) leaves as exif.buf beside the
// plug-in for the program to take.
#pragma once

#include <cstdint>

#include "io/plugin/plug_abi.h"
#include "plugins/codec/plug_io.h"
#include "plugins/codec/plug_records.h"

struct ZkaLayer {
  int32_t width, height, bits;
  int32_t x, y, blend, transparency, flag;
  int8_t maskDisabled[8];
  uint8_t maskUse5[8];
  char name[256];
  int32_t present[10];
  char planeNames[8][10];
  uint8_t maskUse[12][4];
};

// What a scan of the whole file found: the header, every layer record and
// where the other chunks' payloads lie (-1: absent).
struct ZkaDocument {
  int layerCount;
  int32_t dpiX, dpiY, currentLayer, rememberedPlane;
  ZkaLayer layers[128];
  int64_t thumbAt, thumbBytes;
  int64_t exifAt, exifBytes;
  int64_t planeAt[128][8];
  uint64_t planeBytes[128][8];
};

// Reads the header and every chunk head, checks every length, the header's
// and the layer records' CRCs and the order of the chunks. False for a file
// that is not a valid zka of a version this reader knows.
bool ZkaScan(PlugIo& io, ZkaDocument* doc);

// ReadFileGetSize and ReadFileExec of the zka reader. exifPath: where a
// document load writes the Exif block (null: nowhere).
int ZkaGetSize(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes);
int ZkaExec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, PlugLayerEntry* layers,
            const PlugReadCallbacks* callbacks, PlugWindow window, const char* exifPath);

// The thumbnail's JPEG bytes, CRC checked; false when the file has none.
bool ZkaReadThumb(PlugIo& io, const ZkaDocument& doc, PlugBuffer* jpeg);
