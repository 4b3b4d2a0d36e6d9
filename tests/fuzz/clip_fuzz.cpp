// Fuzz target of the clipboard's bitmap reader: the input is a block as
// another program may have put it on the clipboard. It is checked, and when
// taken every stored row is converted to 24-bit pixels; it is also asked
// whether it is one of the program's own 8-bit blocks. Nothing may read
// outside the block.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/clip/clip_dib.h"

namespace {
// Blocks that claim more pixels than this are checked but not converted.
constexpr uint64_t kMostPixels = 1 << 22;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A block of exactly the input's size, so that a read past it is caught.
  std::vector<uint8_t> block(data, data + size);
  ClipDibIsGrey8(block.data(), block.size());
  ClipDibLayout layout;
  if (!ClipDibParse(block.data(), block.size(), &layout)) return 0;
  if (static_cast<uint64_t>(layout.width) * layout.height > kMostPixels) return 0;
  std::vector<uint8_t> row(3 * static_cast<size_t>(layout.width));
  for (int k = 0; k < layout.height; ++k) ClipDibRow24(block.data(), layout, k, row.data());
  return 0;
}
