// Tests of the bitmap code: a bitmap-operations object over a private
// paged-image manager with a small page cache, and helpers that make images
// from pixel functions and read them back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/dib/dib.h"
#include "tests/core/vms_fixture.h"

using PixelFn = std::function<uint32_t(int x, int y)>;

class DibTest : public ::testing::Test {
 protected:
  explicit DibTest(uint32_t slots = 64) : vms(slots), dib(vms.mgr) {}
  ~DibTest() override {
    for (c_Vms*& image : images) vms.mgr.VmsFree(&image);
  }
  c_VmsMgr& mgr() { return vms.mgr; }
  // Takes an image for freeing at the end of the test.
  c_Vms* Keep(c_Vms* image) {
    images.push_back(image);
    return image;
  }
  // Follows an image that an operation replaced by another.
  void Replaced(c_Vms* before, c_Vms* after) {
    for (c_Vms*& image : images)
      if (image == before) image = after;
  }
  c_Vms* Make(int w, int h, int bits, int fill = 0) { return Keep(mgr().VmsCreate(w, h, bits, fill, 1)); }
  // An 8- or 32-bit image whose pixel (x, y) is pixel(x, y) (the low byte, or
  // the four bytes blue, green, red, fourth of the value's little-endian form).
  c_Vms* FromPixels(int w, int h, int bits, const PixelFn& pixel);
  SmallVms vms;
  c_Dib dib;
  std::vector<c_Vms*> images;
};

// All pixels of an 8- or 32-bit image, row by row (32-bit pixels as values
// 0xFFRRGGBB-style little-endian words).
std::vector<uint32_t> PixelsOf(c_VmsMgr& mgr, c_Vms* image);
// The colour part of every pixel (the fourth byte dropped).
std::vector<uint32_t> ColoursOf(c_VmsMgr& mgr, c_Vms* image);
uint32_t PixelAt(c_VmsMgr& mgr, c_Vms* image, int x, int y);

// A deterministic pseudo-random pattern for pictures of any size.
uint32_t Noise(int x, int y, uint32_t seed = 1);
