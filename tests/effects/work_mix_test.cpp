// The mix of a work image into the current plane: the mix weight k against
// the plane, the weights of the selection, protect masks and paint opacity,
// an 8-bit plane receiving the largest colour, and the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "core/doc/mul_table.h"
#include "core/vms/vms.h"
#include "effects/filter/work_mix.h"
#include "tests/effects/crct_fixture.h"
#include "tools/select/sel_mask.h"

namespace {

// A 32-bit image of count by 1 with these pixels.
c_Vms* WorkOf(const std::vector<Bgr>& pixels) {
  c_Vms* work = g_Vms.VmsCreate(static_cast<int>(pixels.size()), 1, 24, 0, 1);
  for (size_t i = 0; i < pixels.size(); ++i)
    g_Vms.VmsSetPixelRGB(work, static_cast<int>(i), 0, pixels[i].r, pixels[i].g, pixels[i].b);
  // The caller owns the image and must release it with VmsFree.
  return work;
}

// Channels are listed blue, green, red, so the first pixel here has red 255 and the first work
// pixel has blue 255.
const std::vector<Bgr> kPlane = {{0, 100, 255}, {40, 80, 120}, {255, 255, 255}, {7, 9, 11}};
const std::vector<Bgr> kWork = {{255, 0, 100}, {200, 20, 60}, {0, 0, 0}, {250, 249, 248}};

// The two weights, 255 - k and k, add up to 255. The products are looked up separately, so the sum
// is capped at 255 before it is compared with a stored channel.
int Mix(int k, int p, int w) { return std::min(255, MulTable[p][255 - k] + MulTable[w][k]); }

TEST_F(CrctTest, WorkMixesWithThePlaneByK) {
  for (int k : {255, 128, 12, 0}) {
    DocCanvas canvas(4, 1);
    Fill(canvas, kPlane, 4);
    c_Vms* work = WorkOf(kWork);
    ASSERT_EQ(WorkMixIntoPlane(canvas.get(), work, k), 1);
    const std::vector<Bgr> got = Row(canvas, 4);
    for (size_t i = 0; i < kPlane.size(); ++i) {
      const Bgr expected{Mix(k, kPlane[i].b, kWork[i].b), Mix(k, kPlane[i].g, kWork[i].g),
                         Mix(k, kPlane[i].r, kWork[i].r)};
      EXPECT_EQ(got[i], expected) << "k " << k << " pixel " << i;
    }
    // The ends are also checked without the table: at 255 the work must replace the plane exactly
    // and at 0 the plane must stay untouched, so no rounding may creep in.
    if (k == 255) {
      EXPECT_EQ(got, kWork);
    }
    if (k == 0) {
      EXPECT_EQ(got, kPlane);
    }
    g_Vms.VmsFree(&work);
  }
}

TEST_F(CrctTest, WorkMixKeepsWhatTheMasksKeep) {
  struct Case {
    // The selection value works in reverse: 0 is selected and 255 is outside. Each of the last
    // three cases changes one value from the first, so a failure points to a single weight.
    int selection, protect, opacity;
    bool changes;
  } cases[] = {
      {0, 0, 255, true},     // selected, free: the work
      {255, 0, 255, false},  // outside the selection
      {0, 255, 255, false},  // protected
      {0, 0, 0, false},      // paint opacity 0
  };
  for (const Case& c : cases) {
    DocCanvas canvas(4, 1);
    Fill(canvas, kPlane, 4);
    SelMaskAlloc(canvas.get(), 1);
    g_Vms.VmsSetPixel(canvas->selMask, 1, 0, c.selection);
    if (c.protect) {
      const int plane = canvas.AddMask(0, 0);
      canvas.SetValue(0, plane, 1, 0, c.protect);
      canvas.Plane(0, plane).protectSet = 1;
    }
    // The opacity is global state rather than an argument of the mix, so every case sets it before
    // the call.
    g_AppState.paint.opacity = c.opacity;
    c_Vms* work = WorkOf(kWork);
    // The result is 1 even when the masks keep the pixel: it reports that the mix was accepted,
    // not that anything changed.
    ASSERT_EQ(WorkMixIntoPlane(canvas.get(), work, 255), 1);
    EXPECT_EQ(canvas.GetColor(0, 1, 0), c.changes ? kWork[1] : kPlane[1])
        << "S " << c.selection << " P " << c.protect << " O " << c.opacity;
    g_Vms.VmsFree(&work);
    SelMaskFree(canvas.get());
  }
}

TEST_F(CrctTest, WorkMixIntoAMaskPlaneWritesTheLargestColour) {
  DocCanvas canvas(4, 1);
  const int plane = canvas.AddMask(0, 30);
  // The mix writes to whichever plane is current, so this line sends it to the mask instead of the
  // colour plane.
  canvas->curPlane = plane;
  c_Vms* work = WorkOf(kWork);
  ASSERT_EQ(WorkMixIntoPlane(canvas.get(), work, 255), 1);
  const int expected[] = {255, 200, 0, 250};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.GetValue(0, plane, x, 0), expected[x]) << x;
  g_Vms.VmsFree(&work);

  // The work copy of a mask plane is grey.
  c_Vms* copy = WorkCopyOfPlane(canvas.get());
  ASSERT_NE(copy, nullptr);
  int r, g, b;
  g_Vms.VmsGetPixelRGB(copy, 1, 0, &r, &g, &b);
  EXPECT_EQ((Bgr{b, g, r}), (Bgr{200, 200, 200}));
  g_Vms.VmsFree(&copy);
}

TEST_F(CrctTest, WorkMixRefusesAWorkImageOfAnotherSize) {
  DocCanvas canvas(4, 1);
  Fill(canvas, kPlane, 4);
  c_Vms* work = WorkOf({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(WorkMixIntoPlane(canvas.get(), work, 255), 0);
  // The size is refused before any pixel is written: even the two pixels the work image does cover
  // keep their old colours.
  EXPECT_EQ(Row(canvas, 4), kPlane);
  EXPECT_EQ(WorkMixIntoPlane(canvas.get(), nullptr, 255), 0);
  EXPECT_EQ(WorkMixIntoPlane(nullptr, work, 255), 0);
  g_Vms.VmsFree(&work);
}

}  // namespace
