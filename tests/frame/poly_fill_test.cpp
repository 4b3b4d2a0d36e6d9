// Even-odd polygon scan fill.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "frame/controls/poly_fill.h"

namespace {

using Span = std::tuple<int, int, int>;  // x0, x1, y

// Runs the scan fill on one outline and gathers its spans for the tests to compare. The fill takes
// a plain callback with a context pointer, so the address of the vector goes through that pointer
// and the callback appends to it; spans keep the order in which the fill reports them. The fill's
// return value and bounding box go out only when the caller gives a place for them.
std::vector<Span> Fill(const std::vector<int>& xs, const std::vector<int>& ys, int* result = nullptr,
                       int* box = nullptr) {
  std::vector<Span> spans;
  int dummy[4];
  // Without a box from the caller the four bounds go to a scratch array, so the fill gets valid
  // pointers either way.
  int* b = box ? box : dummy;
  int r = FillPolygonSpans(xs.data(), ys.data(), static_cast<int>(xs.size()),
                           [](void* c, int x0, int x1, int y) { static_cast<std::vector<Span>*>(c)->emplace_back(x0, x1, y); },
                           &spans, &b[0], &b[1], &b[2], &b[3]);
  if (result) *result = r;
  return spans;
}

TEST(FillPolygon, ClosedSquareFillsEveryRowTheLastIncluded) {
  int box[4];
  std::vector<Span> spans = Fill({0, 10, 10, 0, 0}, {0, 0, 10, 10, 0}, nullptr, box);
  ASSERT_EQ(spans.size(), 11u);
  // Both ends count: x runs from 0 to 10 and the rows from 0 to 10, which makes 11 spans.
  for (int y = 0; y <= 10; ++y) EXPECT_EQ(spans[y], Span(0, 10, y));
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[1], 0);
  EXPECT_EQ(box[2], 10);
  EXPECT_EQ(box[3], 10);
}

TEST(FillPolygon, FewerThanThreePointsFillNothing) {
  int result = -1;
  EXPECT_TRUE(Fill({0, 10}, {0, 10}, &result).empty());
  EXPECT_EQ(result, 0);
  // Static, so that the lambda below can count without a capture.
  static int calls = 0;
  int xs[] = {0, 5}, ys[] = {0, 5};
  EXPECT_EQ(FillPolygon(xs, ys, 2, [](int, int, int) { ++calls; }, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(calls, 0);
}

TEST(FillPolygon, ApexAtTheLowestRowGetsItsSpan) {
  std::vector<Span> spans = Fill({0, 10, 5, 0}, {0, 0, 10, 0});
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(std::get<2>(spans.back()), 10);
  EXPECT_EQ(spans.back(), Span(5, 5, 10));
  EXPECT_EQ(spans.front(), Span(0, 10, 0));
}

TEST(FillPolygon, EvenOddLeavesTheNotchOut) {
  // A U shape: rows inside the notch have two spans.
  std::vector<Span> spans = Fill({0, 30, 30, 20, 20, 10, 10, 0, 0}, {0, 0, 20, 20, 10, 10, 20, 20, 0});
  int twoSpanRows = 0;
  // Written as i + 1 < size because size() - 1 would wrap round on an empty vector. Only
  // neighbours are compared, so the two spans of a row must come one after the other.
  for (size_t i = 0; i + 1 < spans.size(); ++i)
    if (std::get<2>(spans[i]) == std::get<2>(spans[i + 1])) ++twoSpanRows;
  EXPECT_GT(twoSpanRows, 0);
  for (const Span& s : spans) {
    if (std::get<2>(s) == 15) {
      // Row 15 crosses the notch between x 10 and 20. A span 0 to 30 would fail both halves of the
      // condition.
      EXPECT_TRUE(std::get<1>(s) <= 10 || std::get<0>(s) >= 20);
    }
  }
}

TEST(FillPolygon, OpenOutlineJoinsNoLastEdge) {
  // Without the repeated first point the left edge is missing: every row has
  // one crossing of the right edge only, which pairs with nothing.
  std::vector<Span> spans = Fill({0, 10, 10, 0}, {0, 0, 10, 10});
  EXPECT_TRUE(spans.empty());
}

}  // namespace
