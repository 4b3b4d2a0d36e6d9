/*
 * Builds the two kinds of picture the kernels use: buffers that own tightly packed rows, and views
 * that borrow a packed bitmap's memory. Both end up as a top row and a signed stride, so kernels
 * need not know the storage order.
 */
#include "plugins/filter/kernel/filter_image.h"

#include <cstring>

namespace {
uint32_t ReadU32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

FilterPicture::FilterPicture(int32_t width, int32_t height) {
  // Returning early leaves the picture without pixels, which is what makes Valid() false.
  if (width <= 0 || height <= 0 || width > kFilterMaxSide || height > kFilterMaxSide) return;
  const uint64_t rowBytes = 3 * static_cast<uint64_t>(width);
  if (!m_pixels.Reset(rowBytes * static_cast<uint64_t>(height))) return;
  m_image.top = m_pixels.Data();
  m_image.stride = static_cast<int64_t>(rowBytes);
  m_image.width = width;
  m_image.height = height;
}

FilterPicture::FilterPicture(const FilterImage& image) : FilterPicture(image.width, image.height) {
  if (!Valid()) return;
  for (int32_t y = 0; y < image.height; ++y) std::memcpy(Row(y), image.Row(y), 3 * static_cast<size_t>(image.width));
}

FilterImage FilterPackedView(uint8_t* packed) {
  FilterImage view;
  if (!packed) return view;
  const uint32_t headerSize = ReadU32(packed);
  const int32_t width = static_cast<int32_t>(ReadU32(packed + 4));
  const int32_t height = static_cast<int32_t>(ReadU32(packed + 8));
  const uint16_t planes = ReadU16(packed + 12);
  const uint16_t bits = ReadU16(packed + 14);
  const uint32_t compression = ReadU32(packed + 16);
  if (headerSize != 40 || planes != 1 || bits != 24 || compression != 0) return view;
  // The lower bound on height also makes the negation below free of overflow.
  if (width <= 0 || width > kFilterMaxSide || height == 0 || height < -kFilterMaxSide || height > kFilterMaxSide)
    return view;
  const int32_t rows = height < 0 ? -height : height;
  // Rows are rounded up to 4 bytes: width 5 has 15 pixel bytes and a stride of 16.
  const int64_t stride = ((static_cast<int64_t>(width) * 24 + 31) / 32) * 4;
  uint8_t* first = packed + 40;
  view.width = width;
  view.height = rows;
  if (height > 0) {
    // The top row is stored last: with 3 rows of stride 16 it starts at first + 32, and the stride
    // is -16.
    view.top = first + stride * (rows - 1);
    view.stride = -stride;
  } else {
    view.top = first;
    view.stride = stride;
  }
  return view;
}
