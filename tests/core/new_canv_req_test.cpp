// The new-canvas request: clearing, the reader's untrusted picture layout,
// and the geometry each builder derives from a source canvas.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/dib/dib.h"
#include "core/doc/new_canv_req.h"
#include "core/port/doc_ui.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"

namespace {

// A request full of leftovers of an earlier one.
void Soil(NewCanvReq* req) {
  // Every byte becomes 0x5A, so a field that a builder forgets to reset shows up as an odd
  // non-zero value. The pointer and the angle then get recognisable values; the address is made
  // up, so it may be compared but not followed.
  std::memset(req, 0x5A, sizeof(*req));
  req->source = reinterpret_cast<CanvData*>(uintptr_t{0x1234});
  req->angle = 33.0f;
}

// One layer's entries from the request's parallel arrays, gathered so that whole layer lists can
// be compared at once.
struct LayerGeom {
  int x, y, width, height;
};

// Reads exactly layerCount entries, so comparing the result with an expected list also checks the
// number of layers and their order.
std::vector<LayerGeom> Layers(const NewCanvReq& req) {
  std::vector<LayerGeom> out;
  for (int i = 0; i < req.layerCount; ++i) out.push_back({req.x[i], req.y[i], req.width[i], req.height[i]});
  return out;
}

bool operator==(const LayerGeom& a, const LayerGeom& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
// Lets a failed comparison print the geometry instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const LayerGeom& g) {
  return out << "(" << g.x << ", " << g.y << ", " << g.width << " x " << g.height << ")";
}

// The edges are inclusive: left 10 and right 14 select five columns. The shape replaces the
// committed selection, so a test can call this again on the same document.
void SetSelection(DocCanvas& doc, int left, int top, int right, int bottom) {
  SelShape& sel = doc->selShapes[kSelCommitted];
  sel.kind = kSelKindRect;
  sel.left = left, sel.top = top, sel.right = right, sel.bottom = bottom;
}

}  // namespace

// The canvas has no added layers, so one layer is expected from each builder. The selection is
// there for the crop builder, which takes its box from it.
TEST(NewCanvReq, EveryBuilderStartsFromAClearedRequest) {
  DocCanvas doc(40, 30);
  doc->resolution = 300;
  SetSelection(doc, 0, 0, 9, 9);
  const std::vector<std::pair<const char*, std::function<int(NewCanvReq*)>>> builders = {
      {"merge", [&](NewCanvReq* r) { return NewCanvReqMerge(r, doc.get()); }},
      {"duplicate", [&](NewCanvReq* r) { return NewCanvReqDuplicate(r, doc.get()); }},
      {"resized", [&](NewCanvReq* r) { return NewCanvReqResizedDup(r, doc.get(), 20, 15); }},
      {"rotation", [&](NewCanvReq* r) { return NewCanvReqRotation(r, doc.get(), 90.0f); }},
      {"crop", [&](NewCanvReq* r) { return NewCanvReqCrop(r, doc.get()); }},
  };
  for (const auto& [name, build] : builders) {
    SCOPED_TRACE(name);
    NewCanvReq req;
    // Soiling inside the loop gives each builder its own leftovers, so one builder's clearing
    // cannot hide a gap in the next.
    Soil(&req);
    ASSERT_EQ(build(&req), 1);
    EXPECT_EQ(req.layerCount, 1);
    EXPECT_EQ(req.source, doc.get());
    EXPECT_EQ(req.resolution, 300);
    EXPECT_EQ(req.alphaFlag, 0);
    EXPECT_EQ(req.bits[0], 24);
    EXPECT_EQ(req.planes[0], 1);
    EXPECT_EQ(req.shiftX[0], 0);
    EXPECT_STREQ(req.path, DocText(IDS_UNTITLED));
    // Nothing of the earlier request is left in the layers not described.
    EXPECT_EQ(req.width[1], 0);
    EXPECT_EQ(req.x[1], 0);
    EXPECT_EQ(req.planes[1], 0);
    EXPECT_EQ(req.planeAttr[0].plane[0].name[0], 0);
    // Soil left 33 here. The rotation builder must store its own angle and the others must bring
    // the field back to 0.
    EXPECT_EQ(req.angle, std::string(name) == "rotation" ? 90.0f : 0.0f);
  }
}

TEST(NewCanvReq, ReaderLayoutsOutsideTheLimitsRefuseTheFile) {
  struct Case {
    const char* what;
    int width, height, layerCount;
    std::vector<int> widths, heights, planes;
    bool accepted;
  };
  // The cases stand on both sides of each limit: sides run from 1 to 30000, the layer count from 1
  // to 128, and the planes after the colour from 0 to 7.
  const std::vector<Case> cases = {
      {"one layer", 640, 480, 1, {640}, {480}, {1}, true},
      {"full stack", 30000, 1, 128, std::vector<int>(128, 5), std::vector<int>(128, 5), std::vector<int>(128, 7), true},
      {"no planes after colour", 10, 10, 1, {10}, {10}, {0}, true},
      {"no layers", 10, 10, 0, {}, {}, {}, false},
      {"negative count", 10, 10, -1, {}, {}, {}, false},
      {"too many layers", 10, 10, 129, std::vector<int>(129, 5), std::vector<int>(129, 5), std::vector<int>(129, 1),
       false},
      {"picture too wide", 30001, 10, 1, {10}, {10}, {1}, false},
      {"picture without height", 10, 0, 1, {10}, {10}, {1}, false},
      {"layer without width", 10, 10, 2, {10, 0}, {10, 3}, {1, 1}, false},
      {"layer too high", 10, 10, 2, {10, 4}, {10, 30001}, {1, 1}, false},
      {"eight planes", 10, 10, 2, {10, 4}, {10, 4}, {1, 8}, false},
      {"negative planes", 10, 10, 1, {10}, {10}, {-1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewCanvReq req;
    NewCanvReqClear(&req);
    // The tables are exactly as long as the reader filled them, so reading
    // past the layer count shows under the address checker.
    const bool took = NewCanvReqTakeImageInfo(&req, "C:\\pictures\\a.jpg", c.width, c.height, c.widths.data(),
                                              c.heights.data(), c.planes.data(), c.layerCount);
    EXPECT_EQ(took, c.accepted);
    if (!c.accepted) {
      // In the cases with a bad second layer the first one is acceptable, yet the count must still
      // be 0: a refused picture leaves no half-filled list behind.
      EXPECT_EQ(req.layerCount, 0);
      continue;
    }
    EXPECT_EQ(req.kind, kNewCanvFile);
    EXPECT_STREQ(req.path, "C:\\pictures\\a.jpg");
    EXPECT_EQ(req.layerCount, c.layerCount);
    // Layer 0 is the canvas.
    EXPECT_EQ(req.width[0], c.width);
    // In the full stack the tables give layer 0 as 5 by 5 while the picture is 30000 by 1, so the
    // picture's own size must win for the canvas.
    EXPECT_EQ(req.height[0], c.height);
    EXPECT_EQ(req.bits[c.layerCount - 1], 24);
    EXPECT_EQ(req.planes[c.layerCount - 1], c.planes.back());
    EXPECT_TRUE(NewCanvReqValid(req));
  }
}

TEST(NewCanvReq, DuplicateAndResizedDuplicateScaleEveryLayer) {
  DocCanvas doc(100, 50);
  doc.AddLayer(10, 20, 30, 10, {0, 0, 255}, 255);
  doc.AddLayer(99, 49, 1, 1, {0, 255, 0}, 255);
  // The mask gives layer 1 a second plane beside its colour, which is why planes[1] is expected to
  // be 2 at each size.
  doc.AddMask(1, 0);
  struct Case {
    int width, height;
    std::vector<LayerGeom> layers;
  };
  const std::vector<Case> cases = {
      {100, 50, {{0, 0, 100, 50}, {10, 20, 30, 10}, {99, 49, 1, 1}}},
      // Half as wide: widths and x halve, heights and y stay.
      {50, 50, {{0, 0, 50, 50}, {5, 20, 15, 10}, {49, 49, 1, 1}}},
      // A one-pixel layer never loses its last column or row.
      {10, 5, {{0, 0, 10, 5}, {1, 2, 3, 1}, {9, 4, 1, 1}}},
      {200, 150, {{0, 0, 200, 150}, {20, 60, 60, 30}, {198, 147, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    NewCanvReq req;
    ASSERT_EQ(NewCanvReqResizedDup(&req, doc.get(), c.width, c.height), 1);
    EXPECT_EQ(req.kind, kNewCanvResizedDup);
    EXPECT_EQ(Layers(req), c.layers);
    EXPECT_EQ(req.planes[1], 2);
    EXPECT_TRUE(NewCanvReqValid(req));
  }
  NewCanvReq req;
  EXPECT_EQ(NewCanvReqResizedDup(&req, doc.get(), 0, 10), 0);
  ASSERT_EQ(NewCanvReqDuplicate(&req, doc.get()), 1);
  EXPECT_EQ(req.kind, kNewCanvDuplicate);
  EXPECT_EQ(Layers(req), (std::vector<LayerGeom>{{0, 0, 100, 50}, {10, 20, 30, 10}, {99, 49, 1, 1}}));
}

// A quarter turn swaps the canvas sides, 200 by 100 becoming 100 by 200. At 90 degrees the layer's
// new x is 100 - 0 - 10 = 90; at 270 degrees its new y is 200 - 0 - 10 = 190.
TEST(NewCanvReq, RotationTurnsLayersAboutTheCanvasCentre) {
  DocCanvas doc(200, 100);
  doc.AddLayer(0, 0, 10, 10, {0, 0, 255}, 255);
  struct Case {
    float degrees;
    std::vector<LayerGeom> layers;
  };
  const std::vector<Case> cases = {
      // The top-left layer goes to the top right, bottom right, bottom left.
      {90.0f, {{0, 0, 100, 200}, {90, 0, 10, 10}}},
      {180.0f, {{0, 0, 200, 100}, {190, 90, 10, 10}}},
      {270.0f, {{0, 0, 100, 200}, {0, 190, 10, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    NewCanvReq req;
    ASSERT_EQ(NewCanvReqRotation(&req, doc.get(), c.degrees), 1);
    EXPECT_EQ(req.kind, kNewCanvRotation);
    EXPECT_EQ(req.angle, c.degrees);
    EXPECT_EQ(Layers(req), c.layers);
  }
  // A free angle takes the turned box of each layer.
  NewCanvReq req;
  ASSERT_EQ(NewCanvReqRotation(&req, doc.get(), 30.0f), 1);
  const RotatedBox box = RotatedBounds(200, 100, 30.0);
  EXPECT_EQ(req.width[0], box.Width());
  EXPECT_EQ(req.height[0], box.Height());
  // An angle of 0 makes no canvas.
  EXPECT_EQ(NewCanvReqRotation(&req, doc.get(), 0.0f), 0);
  // The request still held the 30 degree result before this call, so a count of 0 shows that it is
  // emptied even when the builder declines.
  EXPECT_EQ(req.layerCount, 0);
}

// Each layer is cut to the box and then measured from the box's corner. For the box 0, 20 to 29,
// 39, layer 2 covers rows 5 to 24, so rows 20 to 24 remain, giving (5, 0, 20 x 5). Layer 1 starts
// at column 60 and is dropped.
TEST(NewCanvReq, CropKeepsTheLayersThatMeetTheBoxInOrder) {
  DocCanvas doc(100, 80);
  doc.AddLayer(60, 50, 30, 20, {0, 0, 255}, 255);   // 1: lower right
  doc.AddLayer(5, 5, 20, 20, {0, 255, 0}, 255);     // 2: upper left
  doc.AddLayer(-20, 30, 40, 10, {255, 0, 0}, 255);  // 3: partly off the canvas
  struct Case {
    const char* what;
    int left, top, right, bottom;
    std::vector<LayerGeom> layers;
  };
  // In the case cut to the canvas, the box becomes columns 80 to 99 and rows 70 to 79. Layer 1
  // ends at row 69, so it misses by one row and just the base is left.
  const std::vector<Case> cases = {
      {"inside layer 2", 10, 10, 14, 12, {{0, 0, 5, 3}, {0, 0, 5, 3}}},
      {"corners in any order", 14, 12, 10, 10, {{0, 0, 5, 3}, {0, 0, 5, 3}}},
      {"across layers 2 and 3", 0, 20, 29, 39, {{0, 0, 30, 20}, {5, 0, 20, 5}, {0, 10, 20, 10}}},
      {"only the base", 40, 0, 50, 4, {{0, 0, 11, 5}}},
      // Beyond the lower-right corner: the box is cut to the canvas first.
      {"cut to the canvas", 80, 70, 150, 120, {{0, 0, 20, 10}}},
      {"hanging off the left", -10, 30, 4, 31, {{0, 0, 5, 2}, {0, 0, 5, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSelection(doc, c.left, c.top, c.right, c.bottom);
    NewCanvReq req;
    ASSERT_EQ(NewCanvReqCrop(&req, doc.get()), 1);
    EXPECT_EQ(req.kind, kNewCanvCrop);
    EXPECT_EQ(Layers(req), c.layers);
    EXPECT_TRUE(NewCanvReqValid(req));
  }
  // A box that misses the canvas is declined cleanly.
  for (const auto& box : {std::vector<int>{100, 0, 120, 10}, std::vector<int>{-30, -30, -1, -1}}) {
    // Both boxes miss by a single column: 100 is the first column past the right edge and -1 the
    // last one before the left edge.
    SetSelection(doc, box[0], box[1], box[2], box[3]);
    NewCanvReq req;
    // With leftovers in place, the zero count and null source below can come only from the
    // declining call itself.
    Soil(&req);
    EXPECT_EQ(NewCanvReqCrop(&req, doc.get()), 0);
    EXPECT_EQ(req.layerCount, 0);
    EXPECT_EQ(req.source, nullptr);
  }
}
