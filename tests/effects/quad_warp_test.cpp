// The quad warp: corner offsets to quads, the choice of engine, the inverse
// bilinear solve and the triangle maps against hand-worked values, the walk
// of both engines recorded pixel by pixel, and the keystone's preview and
// apply runs on small images (identity, translation, a corner pulled in,
// 8-bit planes, quads beyond the picture and degenerate quads).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "effects/geometry/quad_warp.h"

namespace {

TrpQuad Quad(TrpPoint tl, TrpPoint bl, TrpPoint br, TrpPoint tr) { return TrpQuad{{tl, bl, br, tr}}; }
TrpQuad Rect(int w, int h) { return Quad({0, 0}, {0, h - 1}, {w - 1, h - 1}, {w - 1, 0}); }

bool SamePoint(const TrpPoint& a, const TrpPoint& b) { return a.x == b.x && a.y == b.y; }

TEST(QuadWarpGeometry, CornerOffsetsGiveTheQuadAtEachScale) {
  struct Case {
    const char* what;
    TrpCorners corners;
    int x0, y0, x1, y1, scale;
    TrpQuad expected;
  } cases[] = {
      {"no offsets: the rectangle", {}, 0, 0, 99, 49, 20, Rect(100, 50)},
      // 100 by 50 at scale 20: 10 % across is (20 * 10 + 50) / 100 = 2; -5 %
      // is (20 * -4 + 50) / 100 = 0; -49 % down is (20 * -24 + 50) / 100 = -4;
      // 149 % across (20 * 149 + 50) / 100 = 30; 50 % down (20 * 25 + 50) / 100 = 5.
      {"the image at scale 20",
       {{10, -5, 0, 149}, {0, 20, -49, 50}},
       0, 0, 99, 49, 20,
       Quad({2, 0}, {0, 51}, {99, 45}, {129, 5})},
      // The editor's square (64, 64)-(192, 192), 129 wide, at scale 100: -49 %
      // is -62 then (-6200 + 50) / 100 = -61; 50 % is 65.
      {"the editor at scale 100",
       {{-49, 0, 50, 0}, {0, 50, 0, -49}},
       64, 64, 192, 192, 100,
       Quad({3, 64}, {64, 257}, {257, 192}, {192, 3})},
  };
  for (const Case& c : cases) {
    TrpQuad q;
    TrpCornersToQuad(c.corners, &q, c.x0, c.y0, c.x1, c.y1, c.scale, c.scale);
    for (int k = 0; k < 4; ++k)
      EXPECT_TRUE(SamePoint(q.p[k], c.expected.p[k])) << c.what << " corner " << k << ": " << q.p[k].x << ","
                                                       << q.p[k].y;
  }
}

TEST(QuadWarpGeometry, OffsetsFarBeyondAnyPictureStayInReach) {
  const TrpCorners wild = {{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}};
  TrpQuad q;
  TrpCornersToQuad(wild, &q, 0, 0, 29999, 29999, 20, 20);
  for (const TrpPoint& p : q.p) {
    EXPECT_LE(std::abs(static_cast<long long>(p.x)), 1LL << 29);
    EXPECT_LE(std::abs(static_cast<long long>(p.y)), 1LL << 29);
  }
}

TEST(QuadWarpGeometry, EngineChoiceAndBounds) {
  struct Case {
    const char* what;
    TrpQuad q;
    int affine, notRectangle;
    int bounds[4];
  } cases[] = {
      {"the rectangle itself", Rect(10, 8), 1, 0, {0, 0, 9, 7}},
      {"a translation", Quad({3, 2}, {3, 9}, {12, 9}, {12, 2}), 1, 0, {3, 2, 12, 9}},
      {"a shear (parallelogram)", Quad({4, 0}, {0, 9}, {9, 9}, {13, 0}), 1, 1, {0, 0, 13, 9}},
      {"top-left moved across only", Quad({3, 0}, {0, 9}, {9, 9}, {9, 0}), 1, 1, {0, 0, 9, 9}},
      {"a trapezoid with vertical sides", Quad({0, 0}, {0, 19}, {19, 14}, {19, 5}), 1, 1, {0, 0, 19, 19}},
      {"top-left pulled in diagonally", Quad({3, 3}, {0, 9}, {9, 9}, {9, 0}), 0, 1, {0, 0, 9, 9}},
      {"a corner beyond the picture", Quad({-4, -3}, {0, 9}, {12, 11}, {9, 0}), 0, 1, {-4, -3, 12, 11}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WarpIsAffine(c.q), c.affine) << c.what;
    int b[4];
    EXPECT_EQ(WarpQuadBounds(c.q, &b[0], &b[1], &b[2], &b[3]), c.notRectangle) << c.what;
    EXPECT_EQ(std::vector<int>(b, b + 4), std::vector<int>(c.bounds, c.bounds + 4)) << c.what;
  }
}

TEST(QuadWarpGeometry, QuadraticRootsInTheirOrder) {
  double v1 = 0, v2 = 0;
  // v^2 - 3v + 2: (sqrt(1) + 3) / 2 = 2 first, then (3 - 1) / 2 = 1.
  ASSERT_EQ(SolveQuadratic(1, -3, 2, &v1, &v2), 2);
  EXPECT_DOUBLE_EQ(v1, 2.0);
  EXPECT_DOUBLE_EQ(v2, 1.0);
  // -2v^2 + 2: the first root is (2 - 0) / -4.
  ASSERT_EQ(SolveQuadratic(-2, 0, 2, &v1, &v2), 2);
  EXPECT_DOUBLE_EQ(v1, -1.0);
  EXPECT_DOUBLE_EQ(v2, 1.0);
  EXPECT_EQ(SolveQuadratic(1, 0, 1, &v1, &v2), 0) << "no real root";
}

TEST(QuadWarpGeometry, InverseBilinearFindsKnownPoints) {
  // TL (0, 0), BL (0, 10), BR (20, 20), TR (10, 0): b = (0, 10), c = (10, 0),
  // a = (10, 10), so P(u, v) = (10v + 10uv, 10u + 10uv).
  const TrpQuad q = Quad({0, 0}, {0, 10}, {20, 20}, {10, 0});
  struct Case {
    double x, y;
    int found;
    double u, v;
  } cases[] = {
      {7, 6, 1, 0.4, 0.5},      // 10 * 0.5 + 2 = 7, 10 * 0.4 + 2 = 6
      {7.5, 7.5, 1, 0.5, 0.5},
      {0, 0, 1, 0, 0},
      {20, 20, 1, 1, 1},
      {10, 0, 1, 0, 1},
      {0, 10, 1, 1, 0},
      {15, 2, 0, 0, 0},         // right of the top-right edge
      {-1, 5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    double u = -5, v = -5;
    ASSERT_EQ(WarpSolveBilinear(q, c.x, c.y, &u, &v), c.found) << c.x << "," << c.y;
    if (!c.found) continue;
    EXPECT_NEAR(u, c.u, 1e-12) << c.x << "," << c.y;
    EXPECT_NEAR(v, c.v, 1e-12) << c.x << "," << c.y;
  }
  // Top and bottom edges parallel but not level, the sides not vertical: the
  // equation for v is linear. TL (0, 0), BL (2, 10), BR (12, 15), TR (6, 3):
  // P(0.5, 0.5) = (0, 0) + (1, 5) + (3, 1.5) + 0.25 (4, 2) = (5, 7).
  const TrpQuad linear = Quad({0, 0}, {2, 10}, {12, 15}, {6, 3});
  double u = 0, v = 0;
  ASSERT_EQ(WarpSolveBilinear(linear, 5, 7, &u, &v), 1);
  EXPECT_NEAR(u, 0.5, 1e-12);
  EXPECT_NEAR(v, 0.5, 1e-12);
}

TEST(QuadWarpGeometry, TriangleMapsAndTheirInsides) {
  // (0, 0), (10, 0), (0, 10) onto (0, 0), (20, 0), (0, 5): sx = 2x, sy = y / 2.
  const WarpPoint t[3] = {{0, 0}, {10, 0}, {0, 10}}, s[3] = {{0, 0}, {20, 0}, {0, 5}};
  WarpAffineMap m{};
  ASSERT_EQ(AffineFromTriangles(t, s, &m), 1);
  EXPECT_NEAR(m.p, 2, 1e-12);
  EXPECT_NEAR(m.q, 0, 1e-12);
  EXPECT_NEAR(m.e, 0, 1e-12);
  EXPECT_NEAR(m.r, 0, 1e-12);
  EXPECT_NEAR(m.s, 0.5, 1e-12);
  EXPECT_NEAR(m.f, 0, 1e-12);
  // A shifted, turned triangle: every target corner lands on its source corner.
  const WarpPoint t2[3] = {{3, 1}, {9, 4}, {2, 8}}, s2[3] = {{0, 0}, {5, 0}, {5, 7}};
  ASSERT_EQ(AffineFromTriangles(t2, s2, &m), 1);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(m.p * t2[k].x + m.q * t2[k].y + m.e, s2[k].x, 1e-9);
    EXPECT_NEAR(m.r * t2[k].x + m.s * t2[k].y + m.f, s2[k].y, 1e-9);
  }
  const WarpPoint flat[3] = {{0, 0}, {5, 5}, {10, 10}};
  EXPECT_EQ(AffineFromTriangles(flat, s, &m), 0) << "no area, no map";

  // The top triangle of a 10 by 10 picture: TL (0, 0), the centre (4.5, 4.5), TR (9, 0).
  const WarpPoint tl = {0, 0}, g = {4.5, 4.5}, tr = {9, 0};
  EXPECT_EQ(PointInTriangle(tl, g, tr, {4.5, 1}), 1);
  EXPECT_EQ(PointInTriangle(tl, g, tr, {0, 0}), 1) << "corners belong to it";
  EXPECT_EQ(PointInTriangle(tl, g, tr, {4.5, 6}), 0);
  EXPECT_EQ(PointInTriangle(tr, g, tl, {4.5, 1}), 0) << "the reversed triangle holds nothing";

  const TrpQuad square = Rect(10, 10);
  const int all[4] = {1, 1, 1, 1};
  EXPECT_EQ(WarpFindTriangle(square, g, all, {4.5, 1}), 0);
  EXPECT_EQ(WarpFindTriangle(square, g, all, {8, 4.5}), 1);
  EXPECT_EQ(WarpFindTriangle(square, g, all, {4.5, 8}), 2);
  EXPECT_EQ(WarpFindTriangle(square, g, all, {1, 4.5}), 3);
  EXPECT_EQ(WarpFindTriangle(square, g, all, {11, 4.5}), -1);
  const int noTop[4] = {0, 1, 1, 1};
  EXPECT_EQ(WarpFindTriangle(square, g, noTop, {4.5, 1}), -1);
}

// What a walk handed to the callbacks, pixel by pixel.
struct Recorder {
  struct Hit {
    bool inside;
    double sx, sy;
  };
  std::map<std::pair<int, int>, Hit> hits;
  int row = 0, x0 = 0, rowsBegun = 0, rowsEnded = 0;
  bool spansMatch = true;

  static void Outside(void* r, int i) {
    auto* self = static_cast<Recorder*>(r);
    self->hits[{self->x0 + i, self->row}] = {false, 0, 0};
  }
  static void Sample(void* r, double sx, double sy, int i, int y, int, int, int, int) {
    auto* self = static_cast<Recorder*>(r);
    self->hits[{self->x0 + i, y}] = {true, sx, sy};
  }
  static void Begin(void* r, int y, int x0, int) {
    auto* self = static_cast<Recorder*>(r);
    self->row = y;
    self->x0 = x0;
    ++self->rowsBegun;
  }
  static void End(void* r, int y, int x0, int) {
    auto* self = static_cast<Recorder*>(r);
    self->spansMatch = self->spansMatch && y == self->row && x0 == self->x0;
    ++self->rowsEnded;
  }
  WarpCallbacks Callbacks() { return {Outside, Begin, Sample, End, this}; }
  const Hit& At(int x, int y) { return hits.at({x, y}); }
};

int Walk(const TrpQuad& q, int w, int h, Recorder* r, const WarpClip& clip = kWarpNoClip) {
  return WarpIsAffine(q) ? WarpAffine(q, w, h, clip, r->Callbacks(), 0) : WarpBilinear(q, w, h, clip, r->Callbacks(), 0);
}

TEST(QuadWarpEngines, IdentityTranslationAndScaleMapEveryPixelBack) {
  struct Case {
    const char* what;
    TrpQuad q;
    double scaleX, scaleY;  // source = (target - origin) * scale
    int ox, oy;
  } cases[] = {
      {"identity", Rect(12, 9), 1, 1, 0, 0},
      {"translation by (5, -2)", Quad({5, -2}, {5, 6}, {16, 6}, {16, -2}), 1, 1, 5, -2},
      // 12 by 9 onto 23 by 17: (W - 1) / (23 - 1) = 0.5 across, 8 / 16 down.
      {"scale by two", Quad({0, 0}, {0, 16}, {22, 16}, {22, 0}), 0.5, 0.5, 0, 0},
  };
  for (const Case& c : cases) {
    Recorder r;
    ASSERT_EQ(Walk(c.q, 12, 9, &r), 1) << c.what;
    EXPECT_TRUE(r.spansMatch) << c.what;
    EXPECT_EQ(r.rowsBegun, r.rowsEnded);
    int minx, miny, maxx, maxy;
    WarpQuadBounds(c.q, &minx, &miny, &maxx, &maxy);
    EXPECT_EQ(r.hits.size(), static_cast<size_t>((maxx - minx + 1) * (maxy - miny + 1))) << c.what;
    for (auto& [at, hit] : r.hits) {
      ASSERT_TRUE(hit.inside) << c.what << " " << at.first << "," << at.second;
      EXPECT_NEAR(hit.sx, (at.first - c.ox) * c.scaleX, 1e-9) << c.what;
      EXPECT_NEAR(hit.sy, (at.second - c.oy) * c.scaleY, 1e-9) << c.what;
    }
  }
}

TEST(QuadWarpEngines, TrapezoidTrianglesMeetWithoutSeams) {
  // Vertical sides: the affine engine. Neighbouring pixels never jump in the
  // source by more than the steepest stretch of the map (here under 2).
  const TrpQuad q = Quad({0, 0}, {0, 19}, {19, 14}, {19, 5});
  Recorder r;
  ASSERT_EQ(Walk(q, 20, 20, &r), 1);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x + 1 < 20; ++x) {
      const Recorder::Hit &a = r.At(x, y), &b = r.At(x + 1, y);
      if (!a.inside || !b.inside) continue;
      EXPECT_LT(std::hypot(a.sx - b.sx, a.sy - b.sy), 2.0) << x << "," << y;
    }
  // The corners land on the source corners; the centroid on the centre.
  EXPECT_NEAR(r.At(19, 5).sx, 19, 1e-9);
  EXPECT_NEAR(r.At(19, 5).sy, 0, 1e-9);
  EXPECT_NEAR(r.At(19, 14).sy, 19, 1e-9);
  EXPECT_FALSE(r.At(19, 0).inside) << "above the slanted top edge";
  EXPECT_FALSE(r.At(19, 19).inside);
}

TEST(QuadWarpEngines, CornerPulledInLeavesTheGapOutsideAndKeepsTheFarEdges) {
  // 10 by 10 with the top-left corner at (3, 3): the inverse-bilinear engine.
  const TrpQuad q = Quad({3, 3}, {0, 9}, {9, 9}, {9, 0});
  ASSERT_EQ(WarpIsAffine(q), 0);
  Recorder r;
  ASSERT_EQ(Walk(q, 10, 10, &r), 1);
  EXPECT_EQ(r.hits.size(), 100u);
  EXPECT_FALSE(r.At(0, 0).inside);
  EXPECT_FALSE(r.At(2, 2).inside);
  EXPECT_FALSE(r.At(1, 5).inside) << "left of the edge from (3, 3) to (0, 9)";
  EXPECT_TRUE(r.At(2, 5).inside);
  EXPECT_NEAR(r.At(3, 3).sx, 0, 1e-9);
  EXPECT_NEAR(r.At(3, 3).sy, 0, 1e-9);
  // The right column and the bottom row are the picture's own right column
  // and bottom row: the source corners are the quad's corners.
  for (int k = 0; k < 10; ++k) {
    ASSERT_TRUE(r.At(9, k).inside) << "right column, row " << k;
    EXPECT_NEAR(r.At(9, k).sx, 9, 1e-9);
    EXPECT_NEAR(r.At(9, k).sy, k, 1e-9);
    ASSERT_TRUE(r.At(k, 9).inside) << "bottom row, column " << k;
    EXPECT_NEAR(r.At(k, 9).sy, 9, 1e-9);
  }
  // A bilinear walk of the exact rectangle touches nothing.
  Recorder none;
  EXPECT_EQ(WarpBilinear(Rect(10, 10), 10, 10, kWarpNoClip, none.Callbacks(), 0), 0);
  EXPECT_TRUE(none.hits.empty());
  EXPECT_EQ(none.rowsBegun, 0);
}

TEST(QuadWarpEngines, DegenerateAndCrossedQuadsMapNothingWrong) {
  struct Case {
    const char* what;
    TrpQuad q;
  } cases[] = {
      {"a single point", Quad({4, 4}, {4, 4}, {4, 4}, {4, 4})},
      {"a horizontal line", Quad({0, 3}, {0, 3}, {9, 3}, {9, 3})},
      {"a slanted line", Quad({0, 0}, {2, 2}, {9, 9}, {5, 5})},
      {"two corners on the centroid", Quad({0, 0}, {5, 5}, {5, 5}, {10, 10})},
      {"left and right swapped", Quad({9, 0}, {9, 9}, {0, 9}, {0, 0})},
      {"top-left and top-right swapped", Quad({9, 0}, {0, 9}, {9, 9}, {0, 0})},
      {"a bow tie", Quad({0, 0}, {9, 9}, {0, 9}, {9, 0})},
  };
  for (const Case& c : cases) {
    Recorder r;
    Walk(c.q, 10, 10, &r);
    for (auto& [at, hit] : r.hits) {
      if (!hit.inside) continue;
      EXPECT_TRUE(std::isfinite(hit.sx) && std::isfinite(hit.sy)) << c.what;
      EXPECT_GT(hit.sx, -1.0) << c.what;
      EXPECT_LT(hit.sx, 10.0) << c.what;
      EXPECT_GT(hit.sy, -1.0) << c.what;
      EXPECT_LT(hit.sy, 10.0) << c.what;
    }
  }
  // Mirrored quads keep every triangle turned the wrong way: nothing maps.
  Recorder mirrored;
  Walk(Quad({9, 0}, {9, 9}, {0, 9}, {0, 0}), 10, 10, &mirrored);
  for (auto& [at, hit] : mirrored.hits) EXPECT_FALSE(hit.inside) << at.first << "," << at.second;
  // Nothing of a zero-area quad maps either.
  Recorder point;
  Walk(Quad({4, 4}, {4, 4}, {4, 4}, {4, 4}), 10, 10, &point);
  for (auto& [at, hit] : point.hits) EXPECT_FALSE(hit.inside);
}

TEST(QuadWarpEngines, TheWalkIsCutToTheClip) {
  const TrpQuad q = Quad({-5, -5}, {-5, 14}, {14, 14}, {14, -5});
  Recorder r;
  ASSERT_EQ(Walk(q, 10, 10, &r, {0, 0, 9, 9}), 1);
  EXPECT_EQ(r.hits.size(), 100u);
  EXPECT_EQ(r.rowsBegun, 10);
  // 10 pixels onto 20: (x + 5) * 9 / 19.
  EXPECT_NEAR(r.At(0, 0).sx, 5.0 * 9 / 19, 1e-9);
  Recorder away;
  EXPECT_EQ(Walk(q, 10, 10, &away, {100, 100, 120, 120}), 0) << "a quad outside the clip walks nothing";
  EXPECT_TRUE(away.hits.empty());
}

// --- The keystone's runs on small images ------------------------------------------
class QuadWarpRun : public ::testing::Test {
 protected:
  static constexpr int W = 20, H = 10;
  void SetUp() override {
    live = g_Vms.LiveImages();
    colour = g_Vms.VmsCreate(W, H, 24, 0, 1);
    alpha = g_Vms.VmsCreate(W, H, 8, 0, 1);
    plane = g_Vms.VmsCreate(W, H, 24, 0, 1);
    planeAlpha = g_Vms.VmsCreate(W, H, 8, 0, 1);
    ASSERT_TRUE(colour && alpha && plane && planeAlpha);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        g_Vms.VmsSetPixelRGB(colour, x, y, 10 * x, 20 * y, 100 + x + y);
        g_Vms.VmsSetPixel(alpha, x, y, 50 + 10 * x);
        // The plane holds something else, so that untouched pixels show.
        g_Vms.VmsSetPixelRGB(plane, x, y, 1, 2, 3);
        g_Vms.VmsSetPixel(planeAlpha, x, y, 7);
      }
  }
  void TearDown() override {
    for (c_Vms** image : {&colour, &alpha, &plane, &planeAlpha}) g_Vms.VmsFree(image);
    EXPECT_EQ(g_Vms.LiveImages(), live);
  }
  static std::vector<int> Rgb(c_Vms* image, int x, int y) {
    int r = -1, g = -1, b = -1;
    g_Vms.VmsGetPixelRGB(image, x, y, &r, &g, &b);
    return {r, g, b};
  }
  static int Value(c_Vms* image, int x, int y) {
    int v = -1;
    g_Vms.VmsGetPixel(image, x, y, &v);
    return v;
  }
  int Apply(const TrpCorners& corners) { return WarpQuad(corners, {colour, alpha, plane, planeAlpha}, kWarpApply); }

  int live = 0;
  c_Vms *colour = nullptr, *alpha = nullptr, *plane = nullptr, *planeAlpha = nullptr;
};

TEST_F(QuadWarpRun, ApplyWithoutOffsetsRewritesThePictureOntoItself) {
  ASSERT_EQ(Apply(TrpCorners{}), 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      ASSERT_EQ(Rgb(plane, x, y), Rgb(colour, x, y)) << x << "," << y;
      ASSERT_EQ(Value(planeAlpha, x, y), Value(alpha, x, y)) << x << "," << y;
    }
}

TEST_F(QuadWarpRun, ApplyOfATranslationMovesColourAndAlphaAndLeavesTheRest) {
  // 50 % of 20 at scale 20 is (20 * 10 + 50) / 100 = 2 pixels right; 30 % of 10
  // down is (20 * 3 + 50) / 100 = 1 pixel.
  const TrpCorners right = {{50, 50, 50, 50}, {30, 30, 30, 30}};
  ASSERT_EQ(Apply(right), 1);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (x < 2 || y < 1) {
        EXPECT_EQ(Rgb(plane, x, y), (std::vector<int>{1, 2, 3})) << "outside the box " << x << "," << y;
        EXPECT_EQ(Value(planeAlpha, x, y), 7);
        continue;
      }
      ASSERT_EQ(Rgb(plane, x, y), Rgb(colour, x - 2, y - 1)) << x << "," << y;
      ASSERT_EQ(Value(planeAlpha, x, y), Value(alpha, x - 2, y - 1)) << x << "," << y;
    }
}

TEST_F(QuadWarpRun, ApplyOfACornerPulledInMakesTheGapTransparent) {
  // The top-left corner 100 % right and down: (20 * 20 + 50) / 100 = 4 across,
  // (20 * 10 + 50) / 100 = 2 down.
  const TrpCorners pulled = {{100, 0, 0, 0}, {100, 0, 0, 0}};
  ASSERT_EQ(Apply(pulled), 1);
  EXPECT_EQ(Rgb(plane, 0, 0), Rgb(colour, 0, 0)) << "the unwarped colour";
  EXPECT_EQ(Value(planeAlpha, 0, 0), 0) << "transparent";
  EXPECT_EQ(Value(planeAlpha, 1, 1), 0);
  EXPECT_EQ(Rgb(plane, 4, 2), Rgb(colour, 0, 0)) << "the moved corner shows the picture's corner";
  EXPECT_EQ(Value(planeAlpha, 4, 2), Value(alpha, 0, 0));
  for (const auto& [x, y] : {std::pair{W - 1, H - 1}, std::pair{W - 1, 0}, std::pair{0, H - 1}}) {
    EXPECT_EQ(Rgb(plane, x, y), Rgb(colour, x, y)) << "fixed corner " << x << "," << y;
    EXPECT_EQ(Value(planeAlpha, x, y), Value(alpha, x, y));
  }
  // On the right column the picture is only compressed vertically: the
  // bilinear colour of the copy at (19, sy).
  for (int y = 0; y < H; ++y) {
    EXPECT_EQ(Rgb(plane, W - 1, y)[0], 190) << y;
    EXPECT_NE(Value(planeAlpha, W - 1, y), 0) << y;
  }
}

TEST_F(QuadWarpRun, ApplyWithoutALayerAlphaWritesOnlyColour) {
  const TrpCorners pulled = {{100, 0, 0, 0}, {100, 0, 0, 0}};
  ASSERT_EQ(WarpQuad(pulled, {colour, nullptr, plane, planeAlpha}, kWarpApply), 1);
  EXPECT_EQ(Rgb(plane, 0, 0), Rgb(colour, 0, 0));
  EXPECT_EQ(Rgb(plane, 4, 2), Rgb(colour, 0, 0));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) ASSERT_EQ(Value(planeAlpha, x, y), 7);
}

TEST_F(QuadWarpRun, ApplyOnAnEightBitPlaneWarpsItsValues) {
  c_Vms* mask = g_Vms.VmsCreate(W, H, 8, 0, 1);
  ASSERT_NE(mask, nullptr);
  const TrpCorners right = {{50, 50, 50, 50}, {}};
  ASSERT_EQ(WarpQuad(right, {alpha, nullptr, mask, nullptr}, kWarpApply), 1);
  EXPECT_EQ(Value(mask, 0, 3), 0) << "left of the box, untouched";
  for (int x = 2; x < W; ++x) EXPECT_EQ(Value(mask, x, 3), Value(alpha, x - 2, 3)) << x;
  g_Vms.VmsFree(&mask);
}

TEST_F(QuadWarpRun, QuadsBeyondThePictureWriteOnlyInsideIt) {
  // Every corner pulled out as far as the editor lets it: the picture grows
  // past the plane on all sides.
  const TrpCorners out = {{-49, -49, 50, 50}, {-49, 50, 50, -49}};
  ASSERT_EQ(Apply(out), 1);
  // The centre stays (nearly) where it was; every pixel is inside the quad.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) ASSERT_NE(Value(planeAlpha, x, y), 7) << x << "," << y;
  // A quad entirely right of the plane writes nothing.
  for (c_Vms* image : {plane}) g_Vms.VmsSetPixelRGB(image, 5, 5, 1, 2, 3);
  g_Vms.VmsSetPixel(planeAlpha, 5, 5, 7);
  const TrpCorners away = {{1000, 1000, 1000, 1000}, {}};
  ASSERT_EQ(Apply(away), 1);
  EXPECT_EQ(Rgb(plane, 5, 5), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Value(planeAlpha, 5, 5), 7);
  // Offsets no dialog can give end without a crash.
  const TrpCorners wild = {{INT32_MAX, INT32_MIN, 7, -3}, {INT32_MIN, 5, INT32_MAX, 0}};
  Apply(wild);
}

TEST_F(QuadWarpRun, ImagesThatDoNotFitTheModeAreRefused) {
  c_Vms* small = g_Vms.VmsCreate(W - 1, H, 24, 0, 1);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(WarpQuad(TrpCorners{}, {colour, alpha, small, planeAlpha}, kWarpApply), 0);
  EXPECT_EQ(WarpQuad(TrpCorners{}, {colour, nullptr, small, nullptr}, kWarpPreview), 0);
  EXPECT_EQ(WarpQuad(TrpCorners{}, {alpha, nullptr, plane, nullptr}, kWarpApply), 0) << "depths differ";
  EXPECT_EQ(WarpQuad(TrpCorners{}, {nullptr, nullptr, plane, nullptr}, kWarpApply), 0);
  EXPECT_EQ(Rgb(plane, 0, 0), (std::vector<int>{1, 2, 3}));
  g_Vms.VmsFree(&small);
}

TEST_F(QuadWarpRun, PreviewSamplesNearestAndIsWhiteInsideTheBoxOutsideTheQuad) {
  // The target holds a copy of the source, as the preview thread makes it.
  c_Vms* target = g_Vms.VmsCreate(W, H, 24, 0, 1);
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(g_Vms.VmsCopy(target, colour), 1);
  // Scale by 1.5 from the top-left: 50 % at scale 20 is 2 across and 1 down
  // for the right and bottom corners.
  const TrpCorners grow = {{0, 0, 50, 50}, {0, 50, 50, 0}};
  ASSERT_EQ(WarpQuad(grow, {colour, nullptr, target, nullptr}, kWarpPreview), 1);
  // The quad is 22 by 11; the map is sx = x * 19 / 21, sy = y * 9 / 10,
  // taken at the pixel it truncates to.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int sx = static_cast<int>(x * 19.0 / 21.0 + 1e-9), sy = static_cast<int>(y * 9.0 / 10.0 + 1e-9);
      ASSERT_EQ(Rgb(target, x, y), Rgb(colour, sx, sy)) << x << "," << y;
    }
  // The top-left corner pulled in: white in the gap.
  ASSERT_EQ(g_Vms.VmsCopy(target, colour), 1);
  const TrpCorners pulled = {{100, 0, 0, 0}, {100, 0, 0, 0}};
  ASSERT_EQ(WarpQuad(pulled, {colour, nullptr, target, nullptr}, kWarpPreview), 1);
  EXPECT_EQ(Rgb(target, 0, 0), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(Rgb(target, 4, 2), Rgb(colour, 0, 0));
  EXPECT_EQ(Rgb(target, W - 1, H - 1), Rgb(colour, W - 1, H - 1));
  g_Vms.VmsFree(&target);
}

#ifdef _WIN32
int g_statusMessages = 0;
LRESULT CALLBACK CountStatus(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) ++g_statusMessages;
  return DefWindowProcA(window, message, wParam, lParam);
}

// The preview runs on the dialog's worker thread, so it tells the status bar
// nothing; the apply shows its progress.
TEST_F(QuadWarpRun, OnlyTheApplyShowsProgress) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = CountStatus;
  wc.lpszClassName = "QuadWarpStatusCounter";
  RegisterClassA(&wc);
  HWND bar = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  HWND saved = g_hStatusBar;
  g_hStatusBar = bar;
  c_Vms* target = g_Vms.VmsCreate(W, H, 24, 0, 1);
  ASSERT_NE(target, nullptr);
  ASSERT_EQ(g_Vms.VmsCopy(target, colour), 1);
  const TrpCorners pulled = {{100, 0, 0, 0}, {100, 0, 0, 0}};
  g_statusMessages = 0;
  ASSERT_EQ(WarpQuad(pulled, {colour, nullptr, target, nullptr}, kWarpPreview), 1);
  EXPECT_EQ(g_statusMessages, 0);
  ASSERT_EQ(Apply(pulled), 1);
  EXPECT_GT(g_statusMessages, 0);
  g_hStatusBar = saved;
  g_Vms.VmsFree(&target);
  DestroyWindow(bar);
}
#endif

}  // namespace
