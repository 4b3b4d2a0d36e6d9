// Fuzz target of the BMP reader plug-in's decoder.
#include "plugins/codec/bmp_read.h"
#include "tests/plugins/fuzz/plug_fuzz_read.h"

namespace {
int Exec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, PlugLayerEntry*, const PlugReadCallbacks* cb) {
  return BmpExec(io, image, planes, cb, nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRead(data, size, BmpGetSize, Exec);
  return 0;
}
