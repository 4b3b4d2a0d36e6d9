// The pictures the filter kernels work on: a view of 24-bit rows (blue,
// green, red a pixel) in memory, and a buffer that owns such rows. The
// kernels know nothing of the plug-in interface; the plug-in wrappers hand
// them a view of the host's bitmap or feed them rows through FilterRows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Rows of 3-byte pixels, row 0 at the top. stride is the distance in bytes
// from a row to the one below it, negative for bottom-up storage.
struct FilterImage {
  uint8_t* top = nullptr;
  int64_t stride = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool Empty() const { return top == nullptr || width <= 0 || height <= 0; }
  uint8_t* Row(int32_t y) const { return top + stride * y; }
  // The pixel at (x, y) with both clamped to the picture: the kernels
  // continue the picture's border outwards.
  const uint8_t* At(int32_t x, int32_t y) const {
    x = x < 0 ? 0 : (x >= width ? width - 1 : x);
    y = y < 0 ? 0 : (y >= height ? height - 1 : y);
    return Row(y) + 3 * static_cast<int64_t>(x);
  }
};

// The largest side the kernels accept; the host cuts at most 30,000 pixels.
constexpr int32_t kFilterMaxSide = 1 << 16;

// A zero-filled array of its own, or none when the memory cannot be had
// (Valid() false): the kernels then leave the picture unchanged.
template <typename T>
class FilterArray {
 public:
  FilterArray() = default;
  explicit FilterArray(uint64_t count) { Reset(count); }
  ~FilterArray() { std::free(m_data); }
  FilterArray(const FilterArray&) = delete;
  FilterArray& operator=(const FilterArray&) = delete;

  bool Reset(uint64_t count) {
    std::free(m_data);
    m_data = nullptr;
    m_count = 0;
    if (count == 0 || count > SIZE_MAX / sizeof(T)) return false;
    m_data = static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T)));
    if (m_data) m_count = count;
    return m_data != nullptr;
  }
  bool Valid() const { return m_data != nullptr; }
  T* Data() const { return m_data; }
  T& operator[](uint64_t i) const { return m_data[i]; }
  uint64_t Count() const { return m_count; }

 private:
  T* m_data = nullptr;
  uint64_t m_count = 0;
};

// A top-down, unpadded picture of its own.
class FilterPicture {
 public:
  // Makes a picture of the size given; Valid() false when it cannot.
  FilterPicture(int32_t width, int32_t height);
  // A copy of the image's pixels.
  explicit FilterPicture(const FilterImage& image);

  bool Valid() const { return m_pixels.Valid(); }
  const FilterImage& Image() const { return m_image; }
  uint8_t* Row(int32_t y) const { return m_image.Row(y); }
  const uint8_t* At(int32_t x, int32_t y) const { return m_image.At(x, y); }

 private:
  FilterArray<uint8_t> m_pixels;
  FilterImage m_image;
};

// The view of a packed bitmap (a 40-byte header with 24 bits per pixel, no
// palette, rows padded to 4 bytes, bottom-up for a positive height and
// top-down for a negative one); an empty view for any other header.
FilterImage FilterPackedView(uint8_t* packed);
