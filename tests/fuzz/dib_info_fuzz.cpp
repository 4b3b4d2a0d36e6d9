// Fuzz target of the bitmap class library: the input is an info block. It
// is attached and read row by row and pixel by pixel, walked with the row
// cursor and copied into other images; and as a run-length encoded block it
// is expanded and the result read the same way. Any of it may be refused; no
// step may read or write outside its memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/dib/dib_info.h"

namespace {
// Expanded blocks beyond this many bytes are not made.
constexpr uint64_t kMostExpanded = 1 << 22;

void ReadAll(c_DibInfo& dib) {
  std::vector<uint32_t> row(static_cast<size_t>(dib.Width()));
  std::vector<uint8_t> raw(dib.RowBytes());
  for (int y = 0; y < dib.Height(); ++y) {
    dib.ReadRow32(y, row.data());
    dib.ReadRow(y, raw.data());
  }
  const int w = dib.Width(), h = dib.Height();
  const int xs[] = {-1, 0, w / 2, w - 1, w}, ys[] = {-1, 0, h / 2, h - 1, h};
  for (int x : xs)
    for (int y : ys) {
      dib.ReadPixelRaw(x, y);
      dib.ReadPixel32(x, y);
      dib.PixelAddress(x, y);
    }
  for (int i = -1; i <= dib.Colours(); ++i) dib.PaletteEntry(i);
  for (uint8_t* p = dib.CursorStart(h - 1, 0); p; p = dib.CursorNext()) {
  }

  // Copies into small targets of every kind the copy serves.
  for (int bits : {1, 8, 24, 32}) {
    c_DibInfo target;
    if (!target.Create(7, -5, bits, 0)) continue;
    target.CopyRect(dib, IntRect{w / 3 - 2, h / 3 - 2, w, h}, -1, 1);
    target.CopyRect(dib, IntRect{0, 0, w, h}, 3, -2);
  }
  c_DibInfo copy;
  if (copy.CopyFormat(dib, 1)) copy.CopyPixels(dib);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A block of exactly the input's size, so that a read past it is caught.
  std::vector<uint8_t> block(data, data + size);
  c_DibInfo dib;
  if (dib.Attach(block.data(), block.size())) ReadAll(dib);

  const uint64_t expanded = c_DibInfo::RleExpandedSize(block.data(), block.size());
  if (expanded && expanded <= kMostExpanded) {
    std::vector<uint8_t> target(static_cast<size_t>(expanded), 0x5A);
    if (c_DibInfo::RleExpand(block.data(), block.size(), target.data(), target.size())) {
      c_DibInfo result;
      if (result.Attach(target.data(), target.size())) ReadAll(result);
    }
  }
  return 0;
}
