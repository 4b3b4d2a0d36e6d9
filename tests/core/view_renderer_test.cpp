// The view renderer class: bilinear rendering of a tiled store into its
// 24-bit bitmap against a plain reference, scrolling that keeps the bytes of
// a full render, filling, the ownership of its store, and the row helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/dib/view_renderer.h"
#include "core/vms/vms_store.h"
#include "tests/core/vms_fixture.h"

namespace {

// A colour pattern that differs in every channel from pixel to pixel.
uint32_t Pattern(int x, int y) {
  const uint32_t b = (x * 29 + y * 7) & 255, g = (x * 11 + y * 41 + 3) & 255, r = (x * x + y * 17 + 90) & 255;
  return b | g << 8 | r << 16;
}

class ViewRendererTest : public ::testing::Test {
 protected:
  // A 32-bit store of the pattern (or an 8-bit one of its blue channel).
  c_VmsStore* MakeStore(int width, int height, int bits = 32) {
    c_VmsStore* store = new c_VmsStore(&vms.cache(), &vms.swap());
    if (bits == 32)
      store->Create32(width, height, 0);
    else
      store->Create8(width, height, 0);
    for (int y = 0; y < height; ++y) {
      std::vector<uint32_t> cells(width);
      std::vector<uint8_t> bytes(width);
      for (int x = 0; x < width; ++x) {
        cells[x] = Pattern(x, y);
        bytes[x] = static_cast<uint8_t>(cells[x]);
      }
      if (bits == 32)
        store->WriteRow(cells.data(), y, 0, width);
      else
        store->WriteRow(bytes.data(), y, 0, width);
    }
    return store;
  }

  // Channel c of the source pixel as the store holds it.
  static int Channel(int bits, int x, int y, int c) {
    const uint32_t p = Pattern(x, y);
    return bits == 32 ? (p >> (8 * c)) & 255 : p & 255;
  }

  // Plain bilinear sampling: bitmap pixel (k, j) of a dw x dh bitmap showing
  // the view lies at view.left + k * sw / dw, view.top + j * sh / dh; the
  // neighbours to the right and below are the store's, the last column and
  // row repeated.
  static int Reference(int bits, int width, int height, const IntRect& view, int dw, int dh, int k, int j, int c) {
    const double sx = view.left + double(k) * view.Width() / dw, sy = view.top + double(j) * view.Height() / dh;
    const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
    const int x1 = x0 + 1 < width ? x0 + 1 : x0, y1 = y0 + 1 < height ? y0 + 1 : y0;
    const double fx = sx - x0, fy = sy - y0;
    const double top = Channel(bits, x0, y0, c) * (1 - fx) + Channel(bits, x1, y0, c) * fx;
    const double bottom = Channel(bits, x0, y1, c) * (1 - fx) + Channel(bits, x1, y1, c) * fx;
    return static_cast<int>(top * (1 - fy) + bottom * fy + 0.5);
  }

  static std::vector<uint8_t> Bytes(const c_ViewRenderer& renderer) {
    const c_DibInfo* bitmap = renderer.Bitmap();
    return std::vector<uint8_t>(bitmap->Pixels(), bitmap->Pixels() + bitmap->ImageSize());
  }

  SmallVms vms{16};
};

struct Scale {
  const char* what;
  int width, height, bits;  // the store
  IntRect view;
  int dw, dh;               // the bitmap
};

const Scale kScales[] = {
    {"the same size", 9, 7, 32, {0, 0, 9, 7}, 9, 7},
    {"the same size, part of the store", 20, 12, 32, {5, 3, 14, 10}, 9, 7},
    {"twice the size", 9, 7, 32, {2, 1, 7, 5}, 10, 8},
    {"twice the size at the store's edge", 9, 7, 32, {0, 0, 9, 7}, 18, 14},
    {"a third of the size", 30, 18, 32, {0, 0, 24, 15}, 8, 5},
    {"an uneven scale", 13, 11, 32, {1, 2, 12, 9}, 7, 9},
    {"grey from an 8-bit store", 1003, 6, 8, {990, 0, 1003, 6}, 26, 12},
};

TEST_F(ViewRendererTest, RendersLikeAPlainBilinearReference) {
  for (const Scale& s : kScales) {
    c_ViewRenderer renderer;
    renderer.SetSource(MakeStore(s.width, s.height, s.bits));
    ASSERT_EQ(renderer.MakeBitmap(nullptr, s.dw, s.dh), 1) << s.what;
    ASSERT_EQ(renderer.Render(s.view, IntRect{0, 0, s.dw, s.dh}), 0) << s.what;
    const c_DibInfo* bitmap = renderer.Bitmap();
    ASSERT_EQ(bitmap->Bits(), 24);
    int worst = 0;
    for (int j = 0; j < s.dh; ++j)
      for (int k = 0; k < s.dw; ++k)
        for (int c = 0; c < 3; ++c) {
          const int got = bitmap->PixelAddress(k, j)[c];
          const int want = Reference(s.bits, s.width, s.height, s.view, s.dw, s.dh, k, j, c);
          if (std::abs(got - want) > worst) worst = std::abs(got - want);
          ASSERT_LE(std::abs(got - want), 1) << s.what << " at " << k << "," << j << " channel " << c;
        }
    // At one to one nothing is interpolated.
    if (s.view.Width() == s.dw && s.view.Height() == s.dh) {
      EXPECT_EQ(worst, 0) << s.what;
    }
  }
}

TEST_F(ViewRendererTest, RendersIntoPartOfTheBitmap) {
  c_ViewRenderer renderer;
  renderer.SetSource(MakeStore(8, 8));
  ASSERT_EQ(renderer.MakeBitmap(nullptr, 6, 5), 1);
  renderer.Fill(0x00010203);
  // The bitmap rectangle reaches past the bitmap on the right and below.
  ASSERT_EQ(renderer.Render(IntRect{2, 2, 6, 6}, IntRect{3, 2, 7, 6}), 0);
  const c_DibInfo* bitmap = renderer.Bitmap();
  for (int j = 0; j < 5; ++j)
    for (int k = 0; k < 6; ++k) {
      const uint8_t* p = bitmap->PixelAddress(k, j);
      const bool inside = k >= 3 && j >= 2;
      const uint32_t want = inside ? Pattern(k - 3 + 2, j - 2 + 2) : 0x030201;  // blue, green, red bytes
      EXPECT_EQ(uint32_t(p[0] | p[1] << 8 | p[2] << 16), want) << k << "," << j;
    }
}

TEST_F(ViewRendererTest, EveryScrollGivesTheBytesOfAFullRender) {
  struct Move {
    int dx, dy;
  } moves[] = {{0, 1}, {2, 0}, {0, -3}, {-1, 0}, {3, 3}, {0, 2}, {-2, -1}, {100, 0}, {0, 100}, {-100, -100}, {6, 0}};
  for (const Scale& s : kScales) {
    c_ViewRenderer renderer;
    renderer.SetSource(MakeStore(s.width, s.height, s.bits));
    ASSERT_EQ(renderer.MakeBitmap(nullptr, s.dw, s.dh), 1);
    renderer.SetView(s.view);
    const IntRect whole = {0, 0, s.dw, s.dh};
    renderer.Render(renderer.View(), whole);
    for (const Move& m : moves) {
      renderer.Scroll(m.dx, m.dy);
      const IntRect view = renderer.View();
      EXPECT_EQ(view.Width(), s.view.Width());
      EXPECT_EQ(view.Height(), s.view.Height());
      EXPECT_GE(view.left, 0);
      EXPECT_GE(view.top, 0);
      EXPECT_LE(view.right, s.width);
      EXPECT_LE(view.bottom, s.height);
      const std::vector<uint8_t> scrolled = Bytes(renderer);
      renderer.Render(view, whole);
      ASSERT_EQ(scrolled, Bytes(renderer)) << s.what << " after " << m.dx << "," << m.dy;
    }
  }
}

TEST_F(ViewRendererTest, WithoutBitmapOrSourceNothingRenders) {
  c_ViewRenderer renderer;
  EXPECT_EQ(renderer.Render(IntRect{0, 0, 1, 1}, IntRect{0, 0, 1, 1}), -1);
  EXPECT_EQ(renderer.Scroll(1, 1), -1);
  renderer.SetSource(MakeStore(4, 4));
  EXPECT_EQ(renderer.Render(IntRect{0, 0, 1, 1}, IntRect{0, 0, 1, 1}), -1);
  ASSERT_EQ(renderer.MakeBitmap(nullptr, 4, 4), 1);
  renderer.SetSource(nullptr);
  EXPECT_EQ(renderer.Render(IntRect{0, 0, 1, 1}, IntRect{0, 0, 1, 1}), -1);
}

TEST_F(ViewRendererTest, RowsTheStoreCannotReadAreReported) {
  c_ViewRenderer renderer;
  renderer.SetSource(MakeStore(2000, 600));  // more tiles than the page cache holds
  ASSERT_EQ(renderer.MakeBitmap(nullptr, 100, 30), 1);
  renderer.SetView(IntRect{0, 0, 2000, 600});
  vms.swap().SetFaultHook([](bool write, uint32_t) { return !write; });
  EXPECT_EQ(renderer.Render(renderer.View(), IntRect{0, 0, 100, 30}), -1);
  // The first tiles written are paged out by the last ones.
  renderer.SetView(IntRect{1800, 540, 2000, 600});
  EXPECT_EQ(renderer.Scroll(-1800, -540), -1);
  vms.swap().SetFaultHook(nullptr);
  EXPECT_EQ(renderer.Scroll(1800, 540), 0);
  EXPECT_EQ(renderer.Render(renderer.View(), IntRect{0, 0, 100, 30}), 0);
}

TEST_F(ViewRendererTest, KeepsItsBitmapForTheSameSize) {
  c_ViewRenderer renderer;
  ASSERT_EQ(renderer.MakeBitmap(nullptr, 5, 4), 1);
  const c_DibInfo* first = renderer.Bitmap();
  renderer.Fill(0x00FF8000);
  ASSERT_EQ(renderer.MakeBitmap(nullptr, 5, 4), 1);
  EXPECT_EQ(renderer.Bitmap(), first);
  EXPECT_EQ(renderer.Bitmap()->PixelAddress(4, 3)[1], 0x80);
  ASSERT_EQ(renderer.MakeBitmap(nullptr, 6, 4), 1);
  EXPECT_EQ(renderer.Width(), 6);
  EXPECT_EQ(renderer.Bitmap()->PixelAddress(4, 3)[1], 0);
  EXPECT_EQ(renderer.MakeBitmap(nullptr, 0, 4), 0);
  EXPECT_EQ(renderer.Bitmap(), nullptr);
}

// A store that counts its destruction.
int g_storesDeleted = 0;
class CountedStore : public c_VmsStore {
 public:
  using c_VmsStore::c_VmsStore;
  ~CountedStore() override { ++g_storesDeleted; }
};

TEST_F(ViewRendererTest, OwnsItsStore) {
  g_storesDeleted = 0;
  {
    c_ViewRenderer renderer;
    CountedStore* first = new CountedStore(&vms.cache(), &vms.swap());
    renderer.SetSource(first);
    renderer.SetSource(first);  // the same store again stays
    EXPECT_EQ(g_storesDeleted, 0);
    renderer.SetSource(new CountedStore(&vms.cache(), &vms.swap()));
    EXPECT_EQ(g_storesDeleted, 1);
  }
  EXPECT_EQ(g_storesDeleted, 2);
}

TEST(ViewRendererRows, ThreeBytePixelsSpreadToFour) {
  uint8_t row[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  RowExpand3To4(row, 3, 0xEE);
  const uint8_t spread[12] = {1, 2, 3, 0xEE, 4, 5, 6, 0xEE, 7, 8, 9, 0xEE};
  EXPECT_EQ(std::memcmp(row, spread, 12), 0);
  uint8_t other[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  RowExpand3To4Swapped(other, 3, 0);
  const uint8_t swapped[12] = {3, 2, 1, 0, 6, 5, 4, 0, 9, 8, 7, 0};
  EXPECT_EQ(std::memcmp(other, swapped, 12), 0);
}

}  // namespace
