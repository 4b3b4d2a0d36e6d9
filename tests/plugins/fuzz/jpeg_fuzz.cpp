// Fuzz target of the JPEG reader plug-in's decoder (libjpeg-turbo, the Exif
// orientation and the bands that turn a picture upright).
#include "plugins/codec/jpeg_read.h"
#include "tests/plugins/fuzz/plug_fuzz_read.h"

namespace {
int Exec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, PlugLayerEntry*, const PlugReadCallbacks* cb) {
  return JpegExec(io, image, planes, cb, nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRead(data, size, JpegGetSize, Exec);
  return 0;
}
