// Fuzz target of the PNG reader plug-in's decoder (libpng with its limits
// and the chunks it skips).
#include "plugins/codec/png_read.h"
#include "tests/plugins/fuzz/plug_fuzz_read.h"

namespace {
int Exec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, PlugLayerEntry*, const PlugReadCallbacks* cb) {
  return PngExec(io, image, planes, cb, nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRead(data, size, PngGetSize, Exec);
  return 0;
}
