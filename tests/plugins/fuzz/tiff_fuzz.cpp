// Fuzz target of the TIFF reader plug-in's decoder (libtiff and the code
// that turns its pages upright).
#include "plugins/codec/tiff_read.h"
#include "tests/plugins/fuzz/plug_fuzz_read.h"

namespace {
int Exec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, PlugLayerEntry*, const PlugReadCallbacks* cb) {
  return TiffExec(io, image, planes, cb, nullptr);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRead(data, size, TiffGetSize, Exec);
  return 0;
}
