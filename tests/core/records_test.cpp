// Layouts of the paint and selection records (the sizes are also checked at
// compile time where they are declared).
#include <gtest/gtest.h>

#include <cstddef>

#include "core/model/paint_records.h"
#include "core/model/sel_records.h"

namespace {

TEST(Records, FileLayouts) {
  EXPECT_EQ(offsetof(PenPreset, radiusY), 8u);
  EXPECT_EQ(offsetof(PenPreset, shape), 16u);
  EXPECT_EQ(offsetof(PenPreset, rimColor), 20u);
  EXPECT_EQ(offsetof(PenPreset, unused), 24u);
  EXPECT_EQ(offsetof(SelShape, left), 4u);
  EXPECT_EQ(offsetof(SelShape, points), 20u);
  EXPECT_EQ(offsetof(SelShape, count), 20u + 5120u * 8u);
  EXPECT_EQ(offsetof(CurColorRec, hlsS), 44u);
}

}  // namespace
