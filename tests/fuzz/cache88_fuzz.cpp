// Fuzz target of the parts box's thumbnail cache (cache88): the input is
// written as the cache entry of a picture in a scratch program folder and
// read back as painting a cell reads it, then checked and fitted into the
// cell's thumbnail box as the drawing does. A damaged entry may be refused;
// an accepted one must be a 32-bit bitmap that passes the check, and its
// placement must lie inside the box.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/dib/dib_fit.h"
#include "core/dib/packed_dib.h"
#include "io/partsbox/thumb_names.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzFolder();
  char path[512];
  if (folder.empty() ||
      !ThumbCacheFileName(path, sizeof(path), folder.c_str(), "C:\\pictures\\photo.jpg", 1234567890,
                          kPartsCacheNumber) ||
      !FuzzWriteFile(path + folder.size(), data, size))
    return 0;
  uint64_t length = 0;
  PackedDib thumbnail = PackedDibLoadBmp(path, &length);
  if (!thumbnail) return 0;
  PackedDibLayout layout;
  Check(PackedDibCheck(thumbnail, length, &layout) == 1);
  Check(layout.bits == 32);
  const int x0 = 8, y0 = 8, x1 = 8 + kThumbWidth, y1 = 8 + kThumbHeight;
  DibPlacement at;
  if (DibFitInterior(layout.width, layout.height, x0, y0, x1, y1, false, &at))
    Check(at.x >= x0 && at.y >= y0 && at.width >= 0 && at.height >= 0 && at.x + at.width <= x1 + 1 &&
          at.y + at.height <= y1 + 1);
  PackedDibFree(&thumbnail);
  return 0;
}
