// Cutting view rectangles into tiles, and the grid lines of a tile.
#include <gtest/gtest.h>

#include <vector>

#include "core/doc/view_coords.h"
#include "core/doc/view_tiles.h"
#include "core/model/canv_data.h"
#include "tests/core/canvas_record.h"

namespace {

class TilesTest : public ::testing::Test {
 protected:
  void Set(int width, int height, double zoom) { record.Set(width, height, zoom); }
  CanvasRecord record;
  CanvData* canvas = record.get();
};

}  // namespace

TEST(TileSize, SmallRectanglesTakeSmallTiles) {
  struct Case {
    int width, height, size;
  } cases[] = {{100, 100, 64}, {300, 300, 128}, {255, 255, 64}, {256, 128, 128}, {383, 127, 64},
               {1, 1, 64},     {128, 2000, 128}, {127, 5000, 64}, {256, 256, 128}};
  for (const Case& c : cases) EXPECT_EQ(CanvTileSize(c.width, c.height), c.size) << c.width << "x" << c.height;
}

TEST_F(TilesTest, TilesCoverTheClippedRectangleRowByRow) {
  Set(1000, 800, 100);
  const std::vector<ViewTile> tiles = CanvViewTiles(canvas, -20, 50, 299, 349);
  // Clipped to view x 0..299: 300 x 300 in tiles of 128.
  ASSERT_EQ(tiles.size(), 9u);
  EXPECT_EQ(tiles[0].viewX, 0);
  EXPECT_EQ(tiles[0].viewY, 50);
  EXPECT_EQ(tiles[1].viewX, 128);
  EXPECT_EQ(tiles[3].viewY, 178);
  // Each tile reaches the image pixel just past it; the last ones are cut.
  EXPECT_EQ(tiles[0].ix1, 128);
  EXPECT_EQ(tiles[2].ix0, 256);
  EXPECT_EQ(tiles[2].ix1, 300);
  EXPECT_EQ(tiles[8].iy1, 350);
}

TEST_F(TilesTest, EdgeTilesReachOnePastThePictureAndOutsideRectanglesGiveNone) {
  Set(100, 60, 50);
  const std::vector<ViewTile> tiles = CanvViewTiles(canvas, 0, 0, 500, 500);
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0].ix0, 0);
  EXPECT_EQ(tiles[0].ix1, 100);  // the width: one column past the picture
  EXPECT_EQ(tiles[0].iy1, 60);
  EXPECT_TRUE(CanvViewTiles(canvas, 50, 0, 90, 20).empty());  // right of the 50-pixel view
  EXPECT_TRUE(CanvViewTiles(canvas, 0, 30, 20, 40).empty());   // below it
  EXPECT_TRUE(CanvViewTiles(canvas, 20, 10, 10, 20).empty());  // inverted
  Set(100, 60, 100);
  EXPECT_TRUE(CanvViewTiles(canvas, -40, -40, -1, 20).empty());  // left of the picture

  Set(100, 60, 333);
  const std::vector<ViewTile> big = CanvViewTiles(canvas, 0, 0, 332, 199);
  ASSERT_FALSE(big.empty());
  for (const ViewTile& t : big) {
    EXPECT_LE(CanvImageToViewX(canvas, t.ix0), t.viewX);  // whole image pixels cover the tile
    EXPECT_LE(t.ix1, 100);
    EXPECT_LE(t.iy1, 60);
  }
}

TEST(GridLines, MultiplesOfTheStepFromTheEdgeBeforeTheTile) {
  struct Case {
    int step, i0, i1;
    std::vector<int> lines;
  } cases[] = {
      {16, 15, 22, {16}},               // an 8-pixel tile at 15
      {16, 0, 40, {16, 32}},            // the picture's left edge gets no line
      {16, 17, 40, {16, 32}},           // a line on the pixel before the tile
      {16, 0, 14, {}},                  //
      {16, 0, 15, {16}},                // on the pixel just past the tile
      {10, 95, 129, {100, 110, 120, 130}},
      {0, 3, 6, {2, 3, 4, 5, 6, 7}},    // a step of 0 counts as 1
      {-4, 3, 4, {2, 3, 4, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(CanvGridLines(c.step, c.i0, c.i1), c.lines) << c.step << ": " << c.i0;
}
