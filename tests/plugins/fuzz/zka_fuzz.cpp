// Fuzz target of the zka/lmv reader: the scan, every layer and plane, the
// thumbnail.
#include <memory>
#include <new>

#include "plugins/codec/zka_read.h"
#include "tests/plugins/fuzz/plug_fuzz_read.h"

namespace {
int Exec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, PlugLayerEntry* layers,
         const PlugReadCallbacks* cb) {
  const int result = ZkaExec(io, image, planes, layers, cb, nullptr, nullptr);
  std::unique_ptr<ZkaDocument> doc(new (std::nothrow) ZkaDocument);
  PlugBuffer thumb;
  if (doc && ZkaScan(io, doc.get())) ZkaReadThumb(io, *doc, &thumb);
  return result;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRead(data, size, ZkaGetSize, Exec);
  return 0;
}
