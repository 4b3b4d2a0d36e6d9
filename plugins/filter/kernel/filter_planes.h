// Whole-picture helpers of the bitmap kernels: the luminance plane and the
// box mean.
#pragma once

#include <cstdint>

#include "plugins/filter/kernel/filter_image.h"

// The luminance of every pixel (FilterLuma), read with clamped coordinates.
class FilterLumaPlane {
 public:
  explicit FilterLumaPlane(const FilterImage& image);
  bool Valid() const { return m_values.Valid(); }
  int32_t At(int32_t x, int32_t y) const {
    x = x < 0 ? 0 : (x >= m_width ? m_width - 1 : x);
    y = y < 0 ? 0 : (y >= m_height ? m_height - 1 : y);
    return m_values[static_cast<uint64_t>(y) * m_width + x];
  }

 private:
  FilterArray<uint8_t> m_values;
  int32_t m_width = 0;
  int32_t m_height = 0;
};

// dst (of src's size) = the mean of the (2 radius + 1)^2 pixels around each
// pixel of src, the border continued outwards, rounded to nearest; dst is
// another picture than src. 0 when the memory for it cannot be had.
int FilterBoxBlur(const FilterImage& src, int32_t radius, const FilterImage& dst);
