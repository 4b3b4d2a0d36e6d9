// Panel docking over a host of rectangles: touching edges link panels, a
// column moves and takes one width, Shift keeps the others in place, a
// removed member leaves its lower panel on its own, a dropped panel goes
// between two docked ones, and the table holds nine panels.
#include <gtest/gtest.h>

#include <map>

#include "frame/controls/pal_dock.h"

namespace {

class FakeHost : public PalDockHost {
 public:
  bool GetRect(void* panel, PalDockRect* rect) override {
    auto it = rects.find(panel);
    if (it == rects.end()) return false;
    *rect = it->second;
    return true;
  }
  void Move(void* panel, int x, int y, int width, int height) override {
    const PalDockRect was = rects[panel];
    rects[panel] = PalDockRect{x, y, x + width, y + height};
    ++moves;
    // The panel reports its change back as a window does: a new size
    // first, then a new place.
    if (!dock) return;
    if (was.right - was.left != width || was.bottom - was.top != height) dock->Resize(panel);
    if (was.left != x || was.top != y) dock->Relink(panel);
  }
  bool ShiftHeld() override { return shift; }
  bool CtrlHeld() override { return ctrl; }

  std::map<void*, PalDockRect> rects;
  c_PalDock* dock = nullptr;
  bool shift = false, ctrl = false;
  int moves = 0;
};

void* Panel(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(0x1000 + n)); }

class PalDockTest : public ::testing::Test {
 protected:
  PalDockTest() : dock(host) { host.dock = &dock; }
  // A panel of the size at (x, y), registered.
  void* Add(int n, int x, int y, int w, int h) {
    host.rects[Panel(n)] = PalDockRect{x, y, x + w, y + h};
    EXPECT_EQ(dock.Add(Panel(n)), 1) << n;
    return Panel(n);
  }
  // A user's move: the panel's rectangle changes, then it reports.
  void Drop(void* panel, int x, int y) {
    PalDockRect& r = host.rects[panel];
    r = PalDockRect{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    dock.Relink(panel);
  }
  PalDockRect At(void* panel) { return host.rects[panel]; }

  FakeHost host;
  c_PalDock dock;
};

TEST_F(PalDockTest, APanelDroppedCloseUnderAnotherDocksToItsCorner) {
  struct Case {
    int dx, dy;  // offsets of the drop from the other's bottom-left corner
    bool docks;
  };
  const Case cases[] = {{3, 5, true}, {-7, -7, true}, {8, 0, false}, {0, 8, false}, {0, -8, false}, {200, 0, false}};
  for (const Case& c : cases) {
    FakeHost host;
    c_PalDock d(host);
    host.dock = &d;
    host.rects[Panel(0)] = PalDockRect{100, 100, 300, 400};
    host.rects[Panel(1)] = PalDockRect{700, 700, 900, 800};
    ASSERT_EQ(d.Add(Panel(0)), 1);
    ASSERT_EQ(d.Add(Panel(1)), 1);
    host.rects[Panel(1)] = PalDockRect{100 + c.dx, 400 + c.dy, 300 + c.dx, 500 + c.dy};
    d.Relink(Panel(1));
    EXPECT_EQ(d.UpperOf(Panel(1)), c.docks ? Panel(0) : nullptr) << c.dx << "," << c.dy;
    const PalDockRect r = host.rects[Panel(1)];
    EXPECT_EQ(r.left, c.docks ? 100 : 100 + c.dx) << c.dx << "," << c.dy;
    EXPECT_EQ(r.top, c.docks ? 400 : 400 + c.dy) << c.dx << "," << c.dy;
  }
}

TEST_F(PalDockTest, AChainMovesWithItsTopAndSharesItsWidestWidth) {
  void* top = Add(0, 100, 100, 200, 300);
  void* lower = Add(1, 0, 0, 250, 100);
  Drop(lower, 102, 404);
  // Docked: both 250 wide, the lower one at the top's corner.
  EXPECT_EQ(At(top).right - At(top).left, 250);
  EXPECT_EQ(At(lower).left, 100);
  EXPECT_EQ(At(lower).top, 400);
  // Moving the top drags the lower one along.
  Drop(top, 500, 50);
  EXPECT_EQ(At(lower).left, 500);
  EXPECT_EQ(At(lower).top, 350);
  EXPECT_EQ(dock.UpperOf(lower), top);
}

TEST_F(PalDockTest, CtrlGivesTheNarrowestWidthAndAResizeGivesItsOwn) {
  void* top = Add(0, 100, 100, 200, 300);
  void* lower = Add(1, 0, 0, 250, 100);
  host.ctrl = true;
  Drop(lower, 100, 400);
  EXPECT_EQ(At(top).right - At(top).left, 200);
  EXPECT_EQ(At(lower).right - At(lower).left, 200);
  host.ctrl = false;
  // One member resized: the whole chain takes its new width.
  host.rects[lower].right = host.rects[lower].left + 320;
  EXPECT_EQ(dock.Resize(lower), 1);
  EXPECT_EQ(At(top).right - At(top).left, 320);
  EXPECT_EQ(At(lower).right - At(lower).left, 320);
  EXPECT_EQ(dock.Resize(Panel(7)), 0);
}

TEST_F(PalDockTest, ShiftKeepsTheOthersInPlaceUntilTheNextMove) {
  void* top = Add(0, 100, 100, 200, 300);
  void* lower = Add(1, 100, 400, 200, 100);
  ASSERT_EQ(dock.UpperOf(lower), top);
  host.shift = true;
  Drop(top, 500, 50);
  EXPECT_EQ(At(lower).left, 100);  // stayed
  EXPECT_EQ(dock.UpperOf(lower), top);  // still linked
  host.shift = false;
  Drop(top, 510, 60);
  EXPECT_EQ(At(lower).left, 510);
  EXPECT_EQ(At(lower).top, 360);
}

TEST_F(PalDockTest, RemovingTheMiddleOfThreeLeavesTheLowestOnItsOwn) {
  void* a = Add(0, 100, 100, 200, 100);
  void* b = Add(1, 100, 200, 200, 100);
  void* c = Add(2, 100, 300, 200, 100);
  ASSERT_EQ(dock.UpperOf(b), a);
  ASSERT_EQ(dock.UpperOf(c), b);
  EXPECT_EQ(dock.Remove(b), 1);
  EXPECT_EQ(dock.Index(b), -1);
  EXPECT_EQ(dock.UpperOf(c), nullptr);
  EXPECT_EQ(At(c).top, 300);  // in its place
  EXPECT_EQ(dock.Remove(c), 0);
  EXPECT_EQ(dock.Remove(c), 0);
  // Moving the top no longer moves the one that was removed from its chain.
  host.rects.erase(b);
  Drop(a, 600, 600);
  EXPECT_EQ(dock.IndexBelow(a), -1);
}

TEST_F(PalDockTest, APanelDroppedUnderAnOccupiedOneGoesBetween) {
  void* a = Add(0, 100, 100, 200, 100);
  void* b = Add(1, 100, 200, 200, 100);
  void* c = Add(2, 600, 600, 200, 50);
  ASSERT_EQ(dock.UpperOf(b), a);
  Drop(c, 104, 203);
  EXPECT_EQ(dock.UpperOf(c), a);
  EXPECT_EQ(dock.UpperOf(b), c);
  EXPECT_EQ(At(c).top, 200);
  EXPECT_EQ(At(b).top, 250);  // moved down, never covered
  EXPECT_EQ(At(b).left, 100);
}

// No panel may end under another and no chain may close on itself: the
// first panel under the dropped one stays the only one there.
bool Overlap(const PalDockRect& a, const PalDockRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(PalDockTest, TheTopOfAPairDroppedOntoAFreePanelKeepsItsLowerOneAndTakesTheFreeOneBelow) {
  void* a = Add(0, 100, 100, 200, 300);
  void* b = Add(1, 0, 0, 220, 100);
  void* c = Add(2, 600, 600, 200, 50);
  Drop(b, 100, 400);
  ASSERT_EQ(dock.UpperOf(b), a);
  // The pair's top put with its bottom on the free panel's top.
  Drop(a, 600, 300);
  EXPECT_EQ(dock.UpperOf(b), a);
  EXPECT_EQ(dock.UpperOf(c), b);
  EXPECT_EQ(At(b).top, 600);
  EXPECT_EQ(At(c).top, 700);
  for (void* p : {a, b, c})
    for (void* q : {a, b, c})
      if (p != q) EXPECT_FALSE(Overlap(At(p), At(q))) << p << " over " << q;
}

TEST_F(PalDockTest, ATopDroppedUnderItsOwnColumnHangsBelowItWithoutACircle) {
  struct Case {
    int dropUnder;  // the member whose bottom the top is dropped on
  } cases[] = {{1}, {2}};
  for (const Case& c : cases) {
    FakeHost h;
    c_PalDock d(h);
    h.dock = &d;
    h.rects[Panel(0)] = PalDockRect{100, 100, 300, 200};
    h.rects[Panel(1)] = PalDockRect{100, 200, 300, 300};
    h.rects[Panel(2)] = PalDockRect{100, 300, 300, 400};
    for (int n = 0; n < 3; ++n) ASSERT_EQ(d.Add(Panel(n)), 1);
    ASSERT_EQ(d.UpperOf(Panel(2)), Panel(1));
    const PalDockRect under = h.rects[Panel(c.dropUnder)];
    h.rects[Panel(0)] = PalDockRect{under.left + 2, under.bottom + 3, under.left + 202, under.bottom + 103};
    d.Relink(Panel(0));
    // Every chain ends at a top within three steps: no circle.
    for (int n = 0; n < 3; ++n) {
      void* p = Panel(n);
      int steps = 0;
      while (d.UpperOf(p) && steps < 5) p = d.UpperOf(p), ++steps;
      EXPECT_LT(steps, 3) << "panel " << n << " dropped under " << c.dropUnder;
    }
    EXPECT_EQ(d.UpperOf(Panel(1)), nullptr) << c.dropUnder;
    EXPECT_EQ(h.rects[Panel(1)].top, 200) << "the rest of the column stays";
    EXPECT_EQ(h.rects[Panel(0)].left, 100) << c.dropUnder;
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 3; ++q)
        if (p != q) EXPECT_FALSE(Overlap(h.rects[Panel(p)], h.rects[Panel(q)])) << p << " over " << q;
    if (c.dropUnder == 1) {
      EXPECT_EQ(d.UpperOf(Panel(0)), Panel(1));
      EXPECT_EQ(d.UpperOf(Panel(2)), Panel(0));
    } else {
      EXPECT_EQ(d.UpperOf(Panel(0)), Panel(2));
    }
  }
}

TEST_F(PalDockTest, TheTableHoldsNinePanels) {
  for (int i = 0; i < c_PalDock::kSlots; ++i) Add(i, 1000 * i, 0, 200, 100);
  host.rects[Panel(9)] = PalDockRect{0, 100, 200, 200};
  EXPECT_EQ(dock.Add(Panel(9)), 0);  // the tenth
  dock.Relink(Panel(9));
  EXPECT_EQ(dock.Index(Panel(9)), -1);
  EXPECT_EQ(dock.IndexBelow(Panel(0)), -1);  // and it never docks
  EXPECT_EQ(dock.Add(Panel(0)), 0);          // registered once only
  EXPECT_EQ(dock.Replace(Panel(0), Panel(20)), 1);
  EXPECT_EQ(dock.Index(Panel(20)), 0);
}

}  // namespace
