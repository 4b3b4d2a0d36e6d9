// The content builders: planes made from the request and filled by its
// kind, checked pixel by pixel over small canvases.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/plat/plat.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"
#include "tests/core/canv_build_fixture.h"
#include "tests/core/doc_fixture.h"

namespace {

// Bgr lists blue first, so red is {0, 0, 255} and blue is {255, 0, 0}.
const Bgr kWhite{255, 255, 255};
const Bgr kRed{0, 0, 255};
const Bgr kBlue{255, 0, 0};
const Bgr kGreen{0, 255, 0};

// Reads one colour pixel in the layer's own coordinates, not the canvas's. The start value of -1
// matches no byte colour, so a read that writes nothing fails the comparison instead of passing as
// black.
Bgr Pixel(BuiltCanvas& canvas, int layer, int x, int y) {
  Bgr c{-1, -1, -1};
  g_Vms.VmsGetPixelRGB(canvas->planes[layer][kPlaneColor].image, x, y, &c.r, &c.g, &c.b);
  return c;
}

// Reads one value from an 8-bit plane, also in the layer's own coordinates; -1 stays when nothing
// was read.
int Value(BuiltCanvas& canvas, int layer, int plane, int x, int y) {
  int v = -1;
  g_Vms.VmsGetPixel(canvas->planes[layer][plane].image, x, y, &v);
  return v;
}

// Sets a committed rectangle directly in the record. Right and bottom are inside the selection: 3
// to 12 is ten columns, as the crop test relies on.
void Select(DocCanvas& doc, int left, int top, int right, int bottom) {
  SelShape& sel = doc->selShapes[kSelCommitted];
  sel.kind = kSelKindRect;
  sel.left = left, sel.top = top, sel.right = right, sel.bottom = bottom;
}

// Makes a one-layer request that tests then bend to their kind. The planes argument counts the
// planes besides colour, so 2 means alpha and one mask.
NewCanvReq BlankRequest(int width, int height, int planes) {
  NewCanvReq req;
  NewCanvReqClear(&req);
  req.layerCount = 1;
  req.width[0] = width;
  req.height[0] = height;
  req.bits[0] = 24;
  req.planes[0] = planes;
  req.resolution = 96;
  return req;
}

// Stands in as the environment's copyExif. It allocates with PlatGlobalAlloc because BuiltCanvas
// releases exifBlock with PlatGlobalFree.
uint8_t* CopyBlock(const uint8_t* block, int32_t size) {
  uint8_t* copy = static_cast<uint8_t*>(PlatGlobalAlloc(size));
  std::memcpy(copy, block, size);
  return copy;
}

}  // namespace

TEST(CanvBuild, ANewPictureIsWhiteAndOpaqueWithAlphaAlwaysMade) {
  for (int planes : {0, 1, 3}) {
    SCOPED_TRACE(planes);
    BuiltCanvas canvas(BlankRequest(7, 5, planes));
    ASSERT_TRUE(canvas.ok());
    EXPECT_EQ(canvas->resolution, 96);
    EXPECT_EQ(canvas->modified, 0);
    EXPECT_STREQ(canvas->planes[0][0].name, DocText(IDS_BASE_LAYER_NAME));
    EXPECT_STREQ(canvas->planes[0][1].name, "0T");
    EXPECT_EQ(Pixel(canvas, 0, 6, 4), kWhite);
    // A request for no extra planes still gets alpha, so 0 and 1 both make planes 0 and 1. With 3,
    // planes 1 to 3 are made and plane 4 must be empty.
    const int made = planes < 1 ? 1 : planes;
    for (int p = 1; p <= made; ++p) EXPECT_EQ(Value(canvas, 0, p, 3, 2), 255);
    EXPECT_EQ(canvas->planes[0][made + 1].image, nullptr);
    for (int p = 0; p <= made; ++p) {
      // Each made plane must be ready for undo, with saving on and the full layer depth, not just
      // the colour plane.
      c_VmsStore* store = canvas->planes[0][p].image->store;
      EXPECT_TRUE(store->SaveEnabled());
      EXPECT_EQ(store->UndoDepth(), kLayerUndoDepth);
    }
  }
}

TEST(CanvBuild, RequestsThatDescribeNoCanvasAreRefused) {
  struct Case {
    const char* what;
    int layers, width, height, planes, bits;
  };
  // Each row spoils a single value of an otherwise valid request, so a refusal can be traced to
  // that value.
  const Case cases[] = {
      {"no layer", 0, 10, 10, 1, 24},     {"too many layers", 129, 10, 10, 1, 24}, {"no width", 1, 0, 10, 1, 24},
      {"too high", 1, 10, 30001, 1, 24},  {"eight planes", 1, 10, 10, 8, 24},     {"odd depth", 1, 10, 10, 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewCanvReq req = BlankRequest(c.width, c.height, c.planes);
    req.layerCount = c.layers;
    req.bits[0] = c.bits;
    BuiltCanvas canvas(req);
    EXPECT_FALSE(canvas.ok());
    // A refused build must leave no picture behind, though the record itself is still there to
    // look at.
    EXPECT_EQ(canvas->planes[0][0].image, nullptr);
  }
  // A copy without its source.
  NewCanvReq req = BlankRequest(10, 10, 1);
  req.kind = kNewCanvDuplicate;
  EXPECT_FALSE(BuiltCanvas(req).ok());
}

TEST(CanvBuild, StartZoomKeepsThePictureInsideTheClientArea) {
  struct Case {
    int width, height, clientWidth, clientHeight;
    double zoom;
  };
  // An exact fit is not enough. An 800 wide picture in an 800 wide client area drops to 90, and
  // 2000 by 1500 would fill 800 by 600 at 40, so it gets 30. The zoom stops at 10 even though
  // 30000 pixels still take 3000 there, and a client area of no size gives 100.
  const Case cases[] = {
      {640, 480, 800, 600, 100}, {800, 500, 800, 600, 90},   {2000, 1500, 800, 600, 30},
      {30000, 30000, 800, 600, 10}, {640, 480, 0, 0, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(CanvStartZoom(c.width, c.height, c.clientWidth, c.clientHeight), c.zoom);
}

TEST(CanvBuild, DuplicateCopiesEveryLayerWithItsRecordsAndExif) {
  DocCanvas doc(12, 8, kRed);
  const int layer = doc.AddLayer(3, 2, 5, 4, kBlue, 200, BlendMultiply, 40);
  const int mask = doc.AddMask(layer, 77);
  // These values differ from the ones checked on an ordinary mask, so the checks below prove they
  // were carried over; maskDisabled is left alone and must come out 0.
  doc.Plane(layer, mask).protectSet = 1;
  doc.Plane(layer, mask).mulAlpha = 1;
  // One odd alpha value among the 200s shows that the plane is copied pixel by pixel, not refilled
  // with a single value.
  doc.SetValue(layer, kPlaneAlpha, 1, 1, 9);
  uint8_t exif[5] = {1, 2, 3, 4, 5};
  doc->exifBlock = exif;
  doc->exifSize = 5;
  // The colour profile and the XMP packet stay with the photo's canvas: a
  // derived copy is a canvas made in the program.
  uint8_t profile[4] = {6, 7, 8, 9}, xmp[3] = {10, 11, 12};
  doc->profileBlock = profile;
  doc->profileSize = 4;
  doc->xmpBlock = xmp;
  doc->xmpSize = 3;
  NewCanvReq req;
  ASSERT_EQ(NewCanvReqDuplicate(&req, doc.get()), 1);
  CanvBuildEnv env = {};
  env.copyExif = CopyBlock;
  BuiltCanvas canvas(req, env);
  // The three blocks are arrays on this test's stack, so the source record must let go of them
  // before it is torn down. This comes before the ASSERT below, which could leave the test early.
  doc->exifBlock = doc->profileBlock = doc->xmpBlock = nullptr;
  doc->exifSize = doc->profileSize = doc->xmpSize = 0;
  ASSERT_TRUE(canvas.ok());
  EXPECT_EQ(canvas->modified, 1);
  EXPECT_EQ(CanvLayerCount(canvas.get()), 2);
  const PlaneData& colour = canvas->planes[layer][kPlaneColor];
  EXPECT_STREQ(colour.name, doc.Plane(layer, 0).name);
  EXPECT_EQ(colour.blendMode, BlendMultiply);
  EXPECT_EQ(colour.transparency, 40);
  EXPECT_EQ(colour.x, 3);
  EXPECT_EQ(colour.y, 2);
  const PlaneData& copied = canvas->planes[layer][mask];
  EXPECT_EQ(copied.protectSet, 1);
  EXPECT_EQ(copied.mulAlpha, 1);
  EXPECT_EQ(copied.maskDisabled, 0);
  EXPECT_STREQ(copied.name, doc.Plane(layer, mask).name);
  EXPECT_EQ(Pixel(canvas, 0, 11, 7), kRed);
  EXPECT_EQ(Pixel(canvas, layer, 4, 3), kBlue);
  EXPECT_EQ(Value(canvas, layer, kPlaneAlpha, 1, 1), 9);
  EXPECT_EQ(Value(canvas, layer, kPlaneAlpha, 0, 0), 200);
  EXPECT_EQ(Value(canvas, layer, mask, 2, 2), 77);
  ASSERT_EQ(canvas->exifSize, 5);
  EXPECT_EQ(std::memcmp(canvas->exifBlock, exif, 5), 0);
  EXPECT_EQ(canvas->profileBlock, nullptr);
  EXPECT_EQ(canvas->profileSize, 0);
  EXPECT_EQ(canvas->xmpBlock, nullptr);
  EXPECT_EQ(canvas->xmpSize, 0);
  EXPECT_EQ(canvas->planes[layer][mask].image->store->UndoDepth(), kLayerUndoDepth);
}

// Width halves and height doubles, so swapped factors would show. The layer at x 4, 4 wide and 4
// high, must land at x 2, 2 wide and 8 high. Planes of one flat colour keep their exact values
// whatever blending the scaling does.
TEST(CanvBuild, ResizedDuplicateScalesEveryPlane) {
  DocCanvas doc(8, 4, kRed);
  const int layer = doc.AddLayer(4, 0, 4, 4, kGreen, 100);
  NewCanvReq req;
  ASSERT_EQ(NewCanvReqResizedDup(&req, doc.get(), 4, 8), 1);
  BuiltCanvas canvas(req);
  ASSERT_TRUE(canvas.ok());
  EXPECT_EQ(canvas->width, 4);
  EXPECT_EQ(canvas->height, 8);
  const PlaneData& colour = canvas->planes[layer][kPlaneColor];
  EXPECT_EQ(colour.x, 2);
  EXPECT_EQ(colour.image->width, 2);
  EXPECT_EQ(colour.image->height, 8);
  EXPECT_EQ(Pixel(canvas, 0, 3, 7), kRed);
  EXPECT_EQ(Pixel(canvas, layer, 1, 7), kGreen);
  EXPECT_EQ(Value(canvas, layer, kPlaneAlpha, 1, 7), 100);
  EXPECT_EQ(canvas->modified, 1);
}

TEST(CanvBuild, QuarterTurnsPutEveryPixelInItsTurnedPlace) {
  // A 4 by 2 canvas with a marked top-left pixel and a marked layer.
  DocCanvas doc(4, 2, kWhite);
  doc.SetColor(0, 0, 0, kRed);
  const int layer = doc.AddLayer(0, 0, 2, 1, kBlue, 255);
  doc.SetColor(layer, 0, 0, kGreen);
  struct Case {
    float degrees;
    int baseX, baseY;    // where the base's top-left pixel goes
    int layerX, layerY;  // where the layer goes
    int markX, markY;    // where the layer's first pixel goes inside it
  };
  // The turns run clockwise. At 90 degrees, pixel (x, y) of the 4 by 2 canvas goes to (1 - y, x),
  // so the base's corner lands on (1, 0). The layer's pixels (0, 0) and (1, 0) land on (1, 0) and
  // (1, 1), which puts the layer at (1, 0) with its mark first. At 270 degrees they land on (0, 3)
  // and (0, 2), so the layer starts at (0, 2) and its mark is second, at (0, 1).
  const Case cases[] = {
      {90.0f, 1, 0, 1, 0, 0, 0},
      {180.0f, 3, 1, 2, 1, 1, 0},
      {270.0f, 0, 3, 0, 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    NewCanvReq req;
    ASSERT_EQ(NewCanvReqRotation(&req, doc.get(), c.degrees), 1);
    BuiltCanvas canvas(req);
    ASSERT_TRUE(canvas.ok());
    EXPECT_EQ(Pixel(canvas, 0, c.baseX, c.baseY), kRed);
    const PlaneData& colour = canvas->planes[layer][kPlaneColor];
    EXPECT_EQ(colour.x, c.layerX);
    EXPECT_EQ(colour.y, c.layerY);
    EXPECT_EQ(Pixel(canvas, layer, c.markX, c.markY), kGreen);
    EXPECT_EQ(Value(canvas, layer, kPlaneAlpha, c.markX, c.markY), 255);
    EXPECT_EQ(canvas->modified, 1);
  }
}

// The box around a slanted picture is larger than the picture. Its middle must show the source,
// while its corners lie outside the turned rectangle and must be filled with white.
TEST(CanvBuild, AFreeAngleFillsTheTurnedBox) {
  DocCanvas doc(40, 20, kBlue);
  NewCanvReq req;
  ASSERT_EQ(NewCanvReqRotation(&req, doc.get(), 30.0f), 1);
  BuiltCanvas canvas(req);
  ASSERT_TRUE(canvas.ok());
  // The expected width comes from the request, which has already worked out the box, so the test
  // does not depend on how that size is rounded.
  EXPECT_EQ(canvas->width, req.width[0]);
  EXPECT_EQ(Pixel(canvas, 0, canvas->width / 2, canvas->height / 2), kBlue);
  EXPECT_EQ(Pixel(canvas, 0, 0, 0), kWhite);
}

TEST(CanvBuild, CropTakesEachMeetingLayersPartAndWeighsItsAlphaByTheMask) {
  DocCanvas doc(20, 10, kRed);
  const int outside = doc.AddLayer(15, 0, 5, 3, kGreen, 255);  // misses the box
  // This layer covers canvas columns and rows 2 to 7. The box starts at 3 both ways, so columns
  // and rows 3 to 7 remain: 5 by 5, with the layer's pixel (1, 1) as the new (0, 0).
  const int inside = doc.AddLayer(2, 2, 6, 6, kBlue, 200);
  doc.SetColor(inside, 1, 1, kGreen);  // canvas (3, 3)
  doc.SetValue(inside, kPlaneAlpha, 2, 1, 100);  // canvas (4, 3)
  Select(doc, 3, 3, 12, 8);
  // A feathered edge: the mask's weight cuts the alpha smoothly.
  doc->selMask = g_Vms.VmsCreate(20, 10, 8, 0, 1);
  // A mask value is the amount taken away: 0 keeps the alpha, 255 clears it, and 128 leaves a
  // weight of 255 - 128 = 127.
  g_Vms.VmsSetPixel(doc->selMask, 4, 3, 128);
  g_Vms.VmsSetPixel(doc->selMask, 5, 3, 255);
  NewCanvReq req;
  ASSERT_EQ(NewCanvReqCrop(&req, doc.get()), 1);
  // The base and the blue layer remain; the green one ends at row 2, above the box, and gets no
  // new layer.
  ASSERT_EQ(req.layerCount, 2);
  BuiltCanvas canvas(req);
  ASSERT_TRUE(canvas.ok());
  EXPECT_EQ(canvas->width, 10);
  EXPECT_EQ(canvas->height, 6);
  EXPECT_EQ(canvas->modified, 1);
  // The second new layer is the source's third, not its second.
  EXPECT_STREQ(canvas->planes[1][0].name, doc.Plane(inside, 0).name);
  EXPECT_STRNE(canvas->planes[1][0].name, doc.Plane(outside, 0).name);
  EXPECT_EQ(canvas->planes[1][0].image->width, 5);
  EXPECT_EQ(canvas->planes[1][0].image->height, 5);
  EXPECT_EQ(Pixel(canvas, 1, 0, 0), kGreen);
  EXPECT_EQ(Pixel(canvas, 1, 4, 4), kBlue);
  EXPECT_EQ(Pixel(canvas, 0, 9, 5), kRed);
  EXPECT_EQ(Value(canvas, 1, kPlaneAlpha, 0, 0), 200);
  // New pixel (1, 0) is canvas (4, 3), where the layer's alpha of 100 meets the mask's 128. Its
  // neighbour (2, 0) meets 255 and is cleared, and (0, 0) meets 0 and keeps 200.
  EXPECT_EQ(Value(canvas, 1, kPlaneAlpha, 1, 0), MulTable[255 - 128][100]);
  EXPECT_EQ(Value(canvas, 1, kPlaneAlpha, 2, 0), 0);
  // The base layer's alpha is weighed as well.
  EXPECT_EQ(Value(canvas, 0, kPlaneAlpha, 1, 0), MulTable[127][255]);
}

TEST(CanvBuild, NewCanvasSizeShiftsEveryLayer) {
  DocCanvas doc(4, 3, kRed);
  const int layer = doc.AddLayer(1, 1, 2, 2, kBlue, 150);
  NewCanvReq req;
  ASSERT_EQ(NewCanvReqDuplicate(&req, doc.get()), 1);
  // The duplicate request supplies the source and its layers; only the kind, sizes and shifts are
  // then changed by hand.
  req.kind = kNewCanvResize;
  req.width[0] = 8;
  req.height[0] = 6;
  // The old 4 by 3 picture moves to columns 2 to 5 and rows 1 to 3, so (5, 3) is its last pixel
  // and (6, 4) lies just outside it.
  req.shiftX[0] = 2, req.shiftY[0] = 1;
  req.width[1] = 3;
  req.height[1] = 3;
  // A layer's shift counts inside its own enlarged plane: the old 2 by 2 picture takes columns 1
  // to 2 and rows 0 to 1 of the 3 by 3 plane.
  req.shiftX[1] = 1, req.shiftY[1] = 0;
  BuiltCanvas canvas(req);
  ASSERT_TRUE(canvas.ok());
  EXPECT_EQ(canvas->modified, 0);
  EXPECT_EQ(Pixel(canvas, 0, 2, 1), kRed);
  EXPECT_EQ(Pixel(canvas, 0, 5, 3), kRed);
  EXPECT_EQ(Pixel(canvas, 0, 0, 0), kWhite);
  EXPECT_EQ(Pixel(canvas, 0, 6, 4), kWhite);
  // The base stays opaque around the old picture; a layer above is
  // transparent there.
  EXPECT_EQ(Value(canvas, 0, kPlaneAlpha, 0, 0), 255);
  EXPECT_EQ(Pixel(canvas, layer, 1, 0), kBlue);
  EXPECT_EQ(Value(canvas, layer, kPlaneAlpha, 1, 0), 150);
  EXPECT_EQ(Value(canvas, layer, kPlaneAlpha, 0, 0), 0);
  EXPECT_EQ(Value(canvas, layer, kPlaneAlpha, 2, 2), 0);
}

// The compositor's own output serves as the reference for the merged layer. Without alphaFlag the
// new alpha plane is expected to be 255 throughout; with it, the plane must equal the composited
// alpha.
TEST(CanvBuild, MergeFlattensTheSourceWithItsAlphaWhenAsked) {
  DocCanvas doc(6, 4, kRed, 255);
  const int layer = doc.AddLayer(2, 1, 3, 2, kBlue, 128);
  for (int alpha : {0, 1}) {
    SCOPED_TRACE(alpha);
    NewCanvReq req;
    ASSERT_EQ(NewCanvReqMerge(&req, doc.get()), 1);
    req.alphaFlag = alpha;
    BuiltCanvas canvas(req);
    ASSERT_TRUE(canvas.ok());
    EXPECT_EQ(CanvLayerCount(canvas.get()), 1);
    EXPECT_EQ(canvas->modified, 0);
    // The box's corners are both inside it, so (0, 0) to (5, 3) covers the whole 6 by 4 canvas.
    // The two flat pictures belong to the test and are freed on each pass.
    DibRec* flat = CanvComposite(doc.get(), 0, 0, 5, 3, 0, 0);
    DibRec* flatAlpha = CanvCompositeAlpha(doc.get(), 0, 0, 5, 3);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(Pixel(canvas, 0, x, y), DibPixel(flat, x, y));
        EXPECT_EQ(Value(canvas, 0, kPlaneAlpha, x, y), alpha ? DibValue(flatAlpha, x, y) : 255);
      }
    g_DibRec.Free(&flat);
    g_DibRec.Free(&flatAlpha);
  }
  (void)layer;
}

namespace {
// The environment's clipboard hooks take no arguments, so the pictures they hand out wait in
// globals. Each Take function empties its global as it returns the picture, so a second call gets
// null.
c_Vms* g_clipImage;
c_Vms* g_clipTransp;
c_Vms* g_clipArea;
c_Vms* TakeImage() { return std::exchange(g_clipImage, nullptr); }
c_Vms* TakeTransp() { return std::exchange(g_clipTransp, nullptr); }
c_Vms* TakeArea() { return std::exchange(g_clipArea, nullptr); }
}  // namespace

TEST(CanvBuild, ClipboardPictureBringsItsAlphaCutByTheSelectionArea) {
  g_clipImage = g_Vms.VmsCreate(3, 2, 32, 0, 1);
  g_Vms.VmsSetPixelRGB(g_clipImage, 2, 1, 255, 0, 0);
  g_clipTransp = g_Vms.VmsCreate(3, 2, 8, 200, 1);
  // The area works like the crop mask, as an amount to remove: 0 keeps the alpha of 200, 255
  // clears it, and 100 weighs it by 255 - 100 = 155.
  g_clipArea = g_Vms.VmsCreate(3, 2, 8, 0, 1);
  g_Vms.VmsSetPixel(g_clipArea, 1, 0, 255);
  g_Vms.VmsSetPixel(g_clipArea, 0, 1, 100);
  NewCanvReq req = BlankRequest(3, 2, 1);
  req.kind = kNewCanvClipboard;
  CanvBuildEnv env = {};
  env.clipImage = TakeImage;
  env.clipTransp = TakeTransp;
  env.clipSelArea = TakeArea;
  BuiltCanvas canvas(req, env);
  ASSERT_TRUE(canvas.ok());
  EXPECT_EQ(Pixel(canvas, 0, 2, 1), kRed);
  EXPECT_EQ(Pixel(canvas, 0, 0, 0), (Bgr{0, 0, 0}));
  EXPECT_EQ(Value(canvas, 0, kPlaneAlpha, 0, 0), 200);
  EXPECT_EQ(Value(canvas, 0, kPlaneAlpha, 1, 0), 0);
  EXPECT_EQ(Value(canvas, 0, kPlaneAlpha, 0, 1), MulTable[155][200]);
  EXPECT_EQ(canvas->modified, 0);

  // An empty clipboard says so and leaves the picture white.
  MessageLog log;
  // The first build has already taken the three pictures, so the same environment now acts as an
  // empty clipboard. The build still counts as a success, with one message logged.
  BuiltCanvas empty(req, env);
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(log.Messages(), std::vector<std::string>{DocText(IDS_CLIPBOARD_ERROR)});
  EXPECT_EQ(Pixel(empty, 0, 0, 0), kWhite);
}

namespace {
std::string g_loadedPath;
int g_loadMode;
int g_loadResult = 1;
// Stands in for the file reader: it notes the path and mode, touches no pixels and returns
// g_loadResult, so a test can choose success or failure.
int RecordLoad(void*, const char* path, int mode, c_Vms*, int*) {
  g_loadedPath = path;
  g_loadMode = mode;
  return g_loadResult;
}
}  // namespace

TEST(CanvBuild, AFileIsReadByTheReaderWithTheNamesOfLayeredFiles) {
  for (const char* path : {"C:\\pictures\\a.LMV", "C:\\pictures\\a.jpg"}) {
    SCOPED_TRACE(path);
    const bool layered = std::string(path).find("LMV") != std::string::npos;
    NewCanvReq req = BlankRequest(4, 4, 2);
    req.kind = kNewCanvFile;
    std::snprintf(req.path, sizeof(req.path), "%s", path);
    // Attributes are counted from alpha, so plane[1] here describes planes[0][2], the first mask.
    NewCanvPlaneAttr& attr = req.planeAttr[0].plane[1];
    std::memcpy(attr.name, "maskname-x", 10);  // ten bytes, no terminator
    // For a layered file, flag 0 becomes protectSet and flag 3 becomes mulAlpha2. For the .jpg
    // path the same attributes are ignored and the mask keeps its default name and cleared flags.
    attr.flags[0] = 1;
    attr.flags[3] = 1;
    CanvBuildEnv env = {};
    env.loadFile = RecordLoad;
    // Cleared on each pass so that a path left from the previous one cannot hide a reader that was
    // never called.
    g_loadedPath.clear();
    BuiltCanvas canvas(req, env);
    ASSERT_TRUE(canvas.ok());
    EXPECT_EQ(g_loadedPath, path);
    EXPECT_EQ(g_loadMode, 1);
    EXPECT_STREQ(canvas->path, path);
    EXPECT_EQ(canvas->modified, 0);
    const PlaneData& mask = canvas->planes[0][2];
    // The name fills its ten bytes, so the copy gives up the last one to the terminator:
    // "maskname-x" becomes "maskname-".
    EXPECT_STREQ(mask.name, layered ? "maskname-" : "TT");
    EXPECT_EQ(mask.protectSet, layered ? 1 : 0);
    EXPECT_EQ(mask.mulAlpha2, layered ? 1 : 0);
  }
}

// A reader that fails part-way leaves no canvas that could pass for the file.
TEST(CanvBuild, AFileTheReaderCannotReadWholeGivesNoCanvas) {
  NewCanvReq req = BlankRequest(4, 4, 1);
  req.kind = kNewCanvFile;
  std::snprintf(req.path, sizeof(req.path), "%s", "C:\\pictures\\cut.jpg");
  CanvBuildEnv env = {};
  env.loadFile = RecordLoad;
  g_loadResult = 0;
  BuiltCanvas canvas(req, env);
  // The result is shared by the tests in this file, so it is set back to success straight after
  // the build, before any check.
  g_loadResult = 1;
  EXPECT_FALSE(canvas.ok());
  EXPECT_EQ(canvas->planes[0][kPlaneColor].image, nullptr);
}
