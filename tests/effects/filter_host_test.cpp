// The filter plug-in host with plug-ins of the test's own (functions with
// the plug-in calls' signatures): the box, the bitmap the plug-in gets and
// its write-back through the selection and gradation masks, the row
// callbacks on the plane and on a preview bitmap, their clipping of rows
// and spans that a plug-in gets wrong, and the runs that must not happen.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/dib/dib_rec24.h"
#include "core/doc/canv_undo.h"
#include "tests/effects/filter_host_fixture.h"
#include "tools/select/sel_mask.h"
#ifdef _WIN32
#include "tests/rig/address_hog.h"
#endif

namespace {

// What the plug-in of the test does and what it saw.
struct Fake {
  int32_t kind = FILTER_KIND_BITMAP;
  std::string mode = "invert";
  int calls = 0;
  int32_t width = 0, height = 0, bits = 0;  // of the bitmap or the line info
  std::vector<Bgr> seen;                    // the bitmap's pixels, top row first
  bool hadParam = false;
  FilterParamBlock param{};
  std::string folder, options;
  int32_t resultBefore = -1;
  int badRows = 0, badPlanes = 0;  // of the probe
};
Fake g_fake;

int32_t __cdecl FakeTitle(HWND, char* title, int32_t* aux, int32_t* kind) {
  std::strcpy(title, "fake");
  *aux = 7;
  *kind = g_fake.kind;
  return 1;
}

// The bitmap forms: look at the packed bitmap, then invert it or paint it
// one colour.
void ChangeBitmap(uint8_t* packed) {
  int32_t w, h;
  int16_t bits;
  std::memcpy(&w, packed + 4, 4);
  std::memcpy(&h, packed + 8, 4);
  std::memcpy(&bits, packed + 14, 2);
  g_fake.width = w;
  g_fake.height = h;
  g_fake.bits = bits;
  const int stride = (w * 24 + 31) / 32 * 4;
  g_fake.seen.clear();
  for (int y = 0; y < h; ++y) {
    uint8_t* row = packed + 40 + static_cast<size_t>(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      uint8_t* p = row + 3 * x;
      g_fake.seen.push_back({p[0], p[1], p[2]});
      if (g_fake.mode == "paint") {
        p[0] = 10;
        p[1] = 200;
        p[2] = 30;
      } else {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(255 - p[c]);
      }
    }
  }
}

int32_t __cdecl FakeBitmap(HWND, uint8_t* packed, int32_t, const char* folder, void* param) {
  ++g_fake.calls;
  g_fake.folder = folder;
  g_fake.hadParam = param != nullptr;
  if (param) std::memcpy(&g_fake.param, param, sizeof(g_fake.param));
  ChangeBitmap(packed);
  return 1;
}

int32_t __cdecl FakeScript(HWND, uint8_t* packed, const char* options, int32_t* result) {
  ++g_fake.calls;
  g_fake.options = options;
  g_fake.resultBefore = *result;
  *result = 99;
  ChangeBitmap(packed);
  return 1;
}

// The line form: inverts every row through the callbacks after what the
// mode asks for (spans a plug-in gets wrong), or runs the probe.
void InvertRows(int32_t w, int32_t h, const FilterPutTable* put, const FilterGetTable* get) {
  std::vector<uint8_t> row(3 * static_cast<size_t>(w));
  for (int32_t y = 0; y < h; ++y) {
    get->getLine(y, 0, w - 1, row.data());
    for (uint8_t& v : row) v = static_cast<uint8_t>(255 - v);
    put->putLine(y, 0, w - 1, row.data());
  }
}

uint8_t Pattern(int x, int y, int c) { return static_cast<uint8_t>(x * 7 + y * 13 + c * 50 + 1); }

void Probe(int32_t w, int32_t h, const FilterPutTable* put, const FilterGetTable* get) {
  std::vector<uint8_t> row(3 * w), back(3 * w), plane(w), planeBack(w);
  for (int32_t y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) row[3 * x + c] = Pattern(x, y, c);
    put->putLine(y, 0, w - 1, row.data());
    std::fill(back.begin(), back.end(), 0);
    get->getLine(y, 0, w - 1, back.data());
    g_fake.badRows += back != row;
    for (int p = 0; p < 2; ++p) {
      for (int x = 0; x < w; ++x) plane[x] = Pattern(x, y, 3 + p);
      put->putPlaneLine(y, 0, w - 1, plane.data(), 0, p);
      std::fill(planeBack.begin(), planeBack.end(), 0);
      get->getPlaneLine(y, 0, w - 1, planeBack.data(), 0, p);
      g_fake.badPlanes += planeBack != plane;
    }
  }
}

int32_t __cdecl FakeLines(HWND, FilterLineInfo* info, FilterPutTable* put, FilterGetTable* get, const char* folder,
                          void* param) {
  ++g_fake.calls;
  g_fake.folder = folder;
  g_fake.hadParam = param != nullptr;
  g_fake.width = info->width;
  g_fake.height = info->height;
  g_fake.bits = info->bitsPerPixel;
  const int32_t w = info->width, h = info->height;
  const std::string& mode = g_fake.mode;
  if (mode == "probe") return Probe(w, h, put, get), 1;
  if (mode == "widen") {
    // The plug-in enlarges the size record it was given and works on rows
    // and planes of that size, with buffers to match.
    info->width += 40;
    info->height += 20;
    const int32_t wide = info->width, high = info->height;
    std::vector<uint8_t> plane(static_cast<size_t>(wide), 0x40);
    for (int32_t y = 0; y < high; ++y) {
      put->putPlaneLine(y, 0, wide - 1, plane.data(), 0, 0);
      get->getPlaneLine(y, 0, wide - 1, plane.data(), 0, 0);
    }
    InvertRows(wide, high, put, get);
    return 1;
  }
  // Every buffer covers the span it is handed with.
  std::vector<uint8_t> wide(3 * (static_cast<size_t>(w) + 101), 0x80), one(3 * static_cast<size_t>(w), 0x80);
  if (mode == "outside") {
    for (int32_t y : {-3, -1, h, h + 100, INT32_MIN, INT32_MAX}) {
      get->getLine(y, 0, w - 1, one.data());
      put->putLine(y, 0, w - 1, one.data());
      get->getPlaneLine(y, 0, w - 1, one.data(), 0, 1);
      put->putPlaneLine(y, 0, w - 1, one.data(), 0, 1);
    }
    get->getLine(0, -50, w + 50, wide.data());
    put->putLine(0, -50, w + 50, wide.data());
    put->putLine(0, w, w + 50, wide.data());
    put->putLine(0, -51, -1, wide.data());
  } else if (mode == "reversed") {
    put->putLine(0, w - 1, 0, one.data());
    put->putLine(1, 5, 4, one.data());
    put->putPlaneLine(0, w - 1, 0, one.data(), 0, 1);
    return 1;
  } else if (mode == "hugex1") {
    std::vector<uint8_t> plane(static_cast<size_t>(w));
    get->getLine(0, 0, INT32_MAX, one.data());
    put->putLine(0, 0, INT32_MAX, one.data());
    get->getPlaneLine(0, 0, INT32_MAX, plane.data(), 0, 1);
    put->putPlaneLine(0, 0, INT32_MAX, plane.data(), 0, 1);
  } else if (mode == "planes") {
    for (int32_t plane : {7, -5, INT32_MIN, 6}) {
      get->getPlaneLine(0, 0, w - 1, one.data(), 0, plane);
      put->putPlaneLine(0, 0, w - 1, one.data(), 0, plane);
    }
    return 1;
  }
  InvertRows(w, h, put, get);
  return 1;
}

const FilterEntries kBitmap = {FakeTitle, reinterpret_cast<void*>(FakeBitmap), nullptr};
const FilterEntries kScript = {FakeTitle, reinterpret_cast<void*>(FakeBitmap), FakeScript};
const FilterEntries kLines = {FakeTitle, reinterpret_cast<void*>(FakeLines), nullptr};

class FilterHostTest : public FilterHostFixture {
 protected:
  void SetUp() override {
    FilterHostFixture::SetUp();
    std::strcpy(g_AppState.programFolder, "C:\\prog\\");
    g_fake = Fake{};
  }
};

// The caller's step before a run (Apply's undo level) comes once, right
// before the plug-in, and never for a run that cannot start: a bitmap of
// 25,000 x 64 pixels (4.8 MB) where no free stretch of 4 MB is left.
TEST_F(FilterHostTest, TheStepBeforeARunComesOnlyWhenItRuns) {
  DocCanvas canvas(25000, 64);
  int before = 0, callsAtBefore = -1;
  auto step = [&] {
    ++before;
    callsAtBefore = g_fake.calls;
  };
  ASSERT_EQ(FilterRunPasteEntries(canvas.get(), 2, kBitmap, nullptr, step), kFilterRunDone);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(callsAtBefore, 0);
  EXPECT_EQ(g_fake.calls, 1);
#ifdef _WIN32
  before = 0;
  canvas->modified = 0;
  FilterRunStatus status;
  {
    AddressHog hog(4u << 20);
    status = FilterRunPasteEntries(canvas.get(), 2, kBitmap, nullptr, step);
  }
  EXPECT_EQ(status, kFilterRunNoMemory);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(g_fake.calls, 1) << "the plug-in did not run";
  EXPECT_EQ(canvas->modified, 0);
#endif
}

// Without a selection the box is the canvas clipped to the layer: both
// forms change only the layer's rectangle, and the canvas is marked
// modified.
TEST_F(FilterHostTest, NoSelectionProcessesOnlyTheSmallLayer) {
  for (const FilterEntries* entries : {&kBitmap, &kLines}) {
    DocCanvas canvas(16, 12);
    SmallLayer(canvas);
    g_fake = Fake{};
    g_fake.kind = entries == &kLines ? FILTER_KIND_LINE : FILTER_KIND_BITMAP;
    ASSERT_EQ(FilterRunPasteEntries(canvas.get(), 2, *entries, nullptr), kFilterRunDone);
    EXPECT_EQ(g_fake.calls, 1);
    EXPECT_EQ(g_fake.width, 5);
    EXPECT_EQ(g_fake.height, 4);
    EXPECT_EQ(g_fake.bits, 24);
    EXPECT_FALSE(g_fake.hadParam);
    EXPECT_EQ(g_fake.folder, "C:\\prog\\filter\\");
    ExpectLayer(canvas, kInverted, kInverted, 3, 2, 7, 5);
    ExpectBaseWhite(canvas);
    EXPECT_EQ(canvas->modified, 1);
    EXPECT_EQ(g_FilterHost.workDib, nullptr);
  }
}

// The committed selection's box limits the run; mask value 0 takes the
// result fully, 255 keeps the pixel, and so does a gradation row of 0 (the
// top row of a top-to-bottom ramp). Both forms write back alike.
TEST_F(FilterHostTest, SelectionAndGradationWeighTheWriteBack) {
  for (const FilterEntries* entries : {&kBitmap, &kLines}) {
    DocCanvas canvas(16, 12);
    SmallLayer(canvas);
    g_fake = Fake{};
    g_fake.kind = entries == &kLines ? FILTER_KIND_LINE : FILTER_KIND_BITMAP;
    canvas.CommitBox(1, 0, 0, 5, 11);  // columns 3..5 of the layer
    SelMaskAlloc(canvas.get(), 1);
    ASSERT_NE(canvas->selMask, nullptr);
    for (int y = 0; y < 12; ++y) SelMaskSetPixel(canvas.get(), 4, y, 255);
    ASSERT_EQ(FilterRunPasteEntries(canvas.get(), 2, *entries, nullptr), kFilterRunDone);
    EXPECT_EQ(g_fake.width, 3);
    for (int y = 0; y < 4; ++y) {
      EXPECT_EQ(canvas.GetColor(layer, 0, y), kInverted);
      EXPECT_EQ(canvas.GetColor(layer, 1, y), kLayerColour);  // mask 255
      EXPECT_EQ(canvas.GetColor(layer, 2, y), kInverted);
      EXPECT_EQ(canvas.GetColor(layer, 3, y), kLayerColour);  // outside the box
    }

    SelMaskFree(canvas.get());
    canvas.CommitBox(1, 0, 0, 15, 11);
    g_ToneMask.Choice[ToneTopBottom] = 1;
    ASSERT_EQ(FilterRunPasteEntries(canvas.get(), 2, *entries, nullptr), kFilterRunDone);
    g_ToneMask.Choice[ToneTopBottom] = 0;
    // The box is the layer (rows 2..5): its top row has the weight 0.
    EXPECT_EQ(canvas.GetColor(layer, 4, 0), kLayerColour);
    const Bgr partial = canvas.GetColor(layer, 4, 2);
    EXPECT_FALSE(partial == kLayerColour);
    EXPECT_FALSE(partial == kInverted);
  }
}

// An 8-bit current plane reaches a bitmap plug-in as grey and comes back
// as the largest of the three channels; kinds 0 and 1 get the parameter
// block of the current colour, the opacity and the density.
TEST_F(FilterHostTest, EightBitPlaneAndParameterBlock) {
  DocCanvas canvas(16, 12);
  SmallLayer(canvas);
  canvas.FillValue(layer, kPlaneAlpha, 77);
  canvas.SetValue(layer, kPlaneAlpha, 1, 1, 150);
  canvas->curPlane = PlaneIndexOf(layer, kPlaneAlpha);
  g_AppState.paint.CurColor.r = 1;
  g_AppState.paint.CurColor.g = 2;
  g_AppState.paint.CurColor.b = 3;
  g_fake.kind = FILTER_KIND_PARAM;
  g_fake.mode = "paint";
  ASSERT_EQ(FilterRunPasteEntries(canvas.get(), 2, kBitmap, nullptr), kFilterRunDone);
  ASSERT_EQ(g_fake.seen.size(), 20u);
  EXPECT_EQ(g_fake.seen[0], (Bgr{77, 77, 77}));
  EXPECT_EQ(g_fake.seen[6], (Bgr{150, 150, 150}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, x, y), 200);
  EXPECT_EQ(canvas.GetColor(layer, 0, 0), kLayerColour);
  ASSERT_TRUE(g_fake.hadParam);
  const uint8_t* block = reinterpret_cast<const uint8_t*>(&g_fake.param);
  const uint8_t expected[20] = {0, 0, 0, 0, 3, 2, 1, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(block, expected, 20), 0);
}

// The script form takes the place of FilterProc; the option text carries
// 2 x level - 4, and the result is 0 when the plug-in is called.
TEST_F(FilterHostTest, ScriptOptionsFollowTheLevel) {
  struct Case {
    int level;
    const char* touch;
  } cases[] = {{0, "Touch=-4,Color=-4,Deform=-4,Focus=-4,"}, {2, "Touch=0,Color=0,Deform=0,Focus=0,"},
               {4, "Touch=4,Color=4,Deform=4,Focus=4,"}};
  for (const Case& c : cases) {
    DocCanvas canvas(16, 12);
    SmallLayer(canvas);
    g_fake = Fake{};
    g_fake.kind = FILTER_KIND_SCRIPT;
    ASSERT_EQ(FilterRunPasteEntries(canvas.get(), c.level, kScript, nullptr), kFilterRunDone);
    EXPECT_EQ(g_fake.calls, 1);
    EXPECT_EQ(g_fake.folder, "");  // FilterProc was not called
    EXPECT_EQ(g_fake.resultBefore, 0);
    EXPECT_EQ(g_fake.options, std::string("Scale=0,Base=0,") + c.touch +
                                  "Material=0,DispDialog=0,DispPreview=0,OrderMode=0,ProgMsg=1024,ProgWprg=3,ProgWfin=0");
    ExpectLayer(canvas, kInverted, kInverted, 3, 2, 7, 5);
  }
}

// What FilterPutLine writes at full opacity and density, FilterGetLine
// reads back exactly; the plane callbacks reach mask plane 2 (argument 0)
// and the alpha (argument 1), also for a kind above 10.
TEST_F(FilterHostTest, ProbeReadsBackWhatItWrote) {
  DocCanvas canvas(16, 12);
  SmallLayer(canvas);
  const int mask = canvas.AddMask(layer, 0);
  ASSERT_EQ(mask, kPlaneFirstMask);
  g_fake.kind = 11;
  g_fake.mode = "probe";
  ASSERT_EQ(FilterRunPasteEntries(canvas.get(), 2, kLines, nullptr), kFilterRunDone);
  EXPECT_EQ(g_fake.badRows, 0);
  EXPECT_EQ(g_fake.badPlanes, 0);
  EXPECT_EQ(canvas.GetColor(layer, 2, 1), (Bgr{Pattern(2, 1, 0), Pattern(2, 1, 1), Pattern(2, 1, 2)}));
  EXPECT_EQ(canvas.GetValue(layer, kPlaneFirstMask, 2, 1), Pattern(2, 1, 3));
  EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 2, 1), Pattern(2, 1, 4));
  ExpectBaseWhite(canvas);
}

// Rows outside the run, spans beyond either end, x1 < x0, a huge x1,
// planes that do not exist and a size record the plug-in enlarged: only the
// run's own pixels ever change, and a reversed span changes nothing.
TEST_F(FilterHostTest, CallbacksClipWhatThePlugInGetsWrong) {
  struct Case {
    const char* mode;
    bool inverted;
  } cases[] = {{"outside", true}, {"reversed", false}, {"hugex1", true}, {"planes", false}, {"widen", true}};
  for (const Case& c : cases) {
    DocCanvas canvas(16, 12);
    SmallLayer(canvas);
    canvas.CommitBox(1, 4, 3, 6, 4);
    g_fake = Fake{};
    g_fake.kind = FILTER_KIND_LINE;
    g_fake.mode = c.mode;
    ASSERT_EQ(FilterRunPasteEntries(canvas.get(), 2, kLines, nullptr), kFilterRunDone) << c.mode;
    ExpectLayer(canvas, c.inverted ? kInverted : kLayerColour, kLayerColour, 4, 3, 6, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, x, y), 255) << c.mode;
    ExpectBaseWhite(canvas);
  }
}

// A write into a mask plane gets that plane's own undo level, so that
// undoing the run's levels brings back every plane it wrote; a run whose
// plane is put back afterwards writes no other plane.
TEST_F(FilterHostTest, PlaneWritesAreUndoneOrHeld) {
  for (int hold : {0, 1}) {
    DocCanvas canvas(16, 12);
    SmallLayer(canvas);
    canvas.AddMask(layer, 0);
    g_fake = Fake{};
    g_fake.kind = FILTER_KIND_LINE;
    g_fake.mode = "probe";
    g_CanvUndo.CanvUndoSave(canvas.get(), -1, 1);
    FilterHoldOtherPlanes(hold);
    ASSERT_EQ(FilterRunPasteEntries(canvas.get(), 2, kLines, nullptr), kFilterRunDone);
    FilterHoldOtherPlanes(0);
    EXPECT_EQ(canvas.GetValue(layer, kPlaneFirstMask, 2, 1), hold ? 0 : Pattern(2, 1, 3)) << hold;
    EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 2, 1), hold ? 255 : Pattern(2, 1, 4)) << hold;
    EXPECT_EQ(FilterRunUndoLevels(), hold ? 0 : 1);
    for (int k = 0; k <= FilterRunUndoLevels(); ++k) g_CanvUndo.CanvUndoStep(canvas.get(), 0);
    EXPECT_EQ(canvas.GetValue(layer, kPlaneFirstMask, 2, 1), 0) << hold;
    EXPECT_EQ(canvas.GetValue(layer, kPlaneAlpha, 2, 1), 255) << hold;
    EXPECT_EQ(canvas.GetColor(layer, 2, 1), kLayerColour) << hold;
  }
}

// While the host holds a working bitmap (a preview region), both forms work
// on the bitmap: the plane keeps its pixels, and a line run's size is the
// bitmap's. A write-back run drops the region first.
TEST_F(FilterHostTest, PreviewRunsOnTheWorkingBitmap) {
  for (const FilterEntries* entries : {&kBitmap, &kLines}) {
    DocCanvas canvas(16, 12);
    SmallLayer(canvas);
    canvas.SetColor(layer, 1, 1, {1, 2, 3});
    g_fake = Fake{};
    g_fake.kind = entries == &kLines ? FILTER_KIND_LINE : FILTER_KIND_BITMAP;
    g_fake.mode = "outside";
    ASSERT_EQ(FilterPlaneToDib(canvas.get(), 1, 1, 3, 2), 1);
    ASSERT_EQ(FilterRunEntries(canvas.get(), 2, *entries, nullptr, nullptr), kFilterRunDone);
    EXPECT_EQ(g_fake.width, 3);
    EXPECT_EQ(g_fake.height, 2);
    ASSERT_NE(g_FilterHost.workDib, nullptr);
    std::vector<uint8_t> row(9);
    g_DibRec24.GetRun24(g_FilterHost.workDib, 0, 0, 2, row.data());
    EXPECT_EQ(row[0], 254);
    EXPECT_EQ(row[1], 253);
    EXPECT_EQ(row[2], 252);
    EXPECT_EQ(row[3], 255 - kLayerColour.b);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(canvas.GetColor(layer, x, y), (x == 1 && y == 1 ? Bgr{1, 2, 3} : kLayerColour)) << x << "," << y;
    EXPECT_EQ(canvas->modified, 0);
    // A write-back run with the region still held works on the plane.
    ASSERT_EQ(FilterRunPasteEntries(canvas.get(), 2, *entries, nullptr), kFilterRunDone);
    EXPECT_EQ(g_fake.width, 5);
    EXPECT_EQ(canvas.GetColor(layer, 1, 1), (Bgr{254, 253, 252}));
    EXPECT_EQ(canvas.GetColor(layer, 4, 3), kInverted);
    EXPECT_EQ(g_FilterHost.workDib, nullptr);
  }
}

// Runs that must not happen leave the plane and the modified flag alone: a
// plug-in without FilterGetTitle, of a negative kind or without the
// FilterProc its kind needs, and a box that misses the plane.
TEST_F(FilterHostTest, RunsThatMustNotHappen) {
  struct Case {
    const char* what;
    FilterEntries entries;
    int32_t kind;
    bool emptyBox;
    FilterRunStatus status;
  } cases[] = {
      {"no title", {nullptr, reinterpret_cast<void*>(FakeBitmap), nullptr}, FILTER_KIND_BITMAP, false, kFilterRunBadDll},
      {"kind -1", kBitmap, -1, false, kFilterRunBadDll},
      {"kind -1 script", kScript, -1, false, kFilterRunBadDll},
      {"line without proc", {FakeTitle, nullptr, FakeScript}, FILTER_KIND_LINE, false, kFilterRunBadDll},
      {"bitmap without proc", {FakeTitle, nullptr, nullptr}, FILTER_KIND_BITMAP, false, kFilterRunBadDll},
      {"empty box, bitmap", kBitmap, FILTER_KIND_BITMAP, true, kFilterRunEmpty},
      {"empty box, lines", kLines, FILTER_KIND_LINE, true, kFilterRunEmpty},
  };
  for (const Case& c : cases) {
    DocCanvas canvas(16, 12);
    SmallLayer(canvas);
    if (c.emptyBox) canvas.CommitBox(1, 10, 8, 14, 11);
    g_fake = Fake{};
    g_fake.kind = c.kind;
    EXPECT_EQ(FilterRunPasteEntries(canvas.get(), 2, c.entries, nullptr), c.status) << c.what;
    EXPECT_EQ(g_fake.calls, 0) << c.what;
    EXPECT_EQ(canvas->modified, 0) << c.what;
    EXPECT_EQ(g_FilterHost.workDib, nullptr) << c.what;
    ExpectLayer(canvas, kLayerColour, kLayerColour, 0, 0, -1, -1);
  }
  // A plug-in with only the script form still runs.
  DocCanvas canvas(16, 12);
  SmallLayer(canvas);
  g_fake = Fake{};
  g_fake.kind = FILTER_KIND_SCRIPT;
  EXPECT_EQ(FilterRunPasteEntries(canvas.get(), 2, {FakeTitle, nullptr, FakeScript}, nullptr), kFilterRunDone);
  ExpectLayer(canvas, kInverted, kInverted, 3, 2, 7, 5);
}

// The cut: rectangles in plane coordinates, none outside the plane, the
// write-back refused without a bitmap.
TEST_F(FilterHostTest, CutAndPasteEdges) {
  DocCanvas canvas(16, 12);
  SmallLayer(canvas);
  EXPECT_EQ(FilterPlaneToDib(canvas.get(), 0, 0, -1, 3), 0);
  EXPECT_EQ(FilterPlaneToDib(canvas.get(), 5, 0, 8, 3), 0);
  EXPECT_EQ(FilterPlaneToDib(canvas.get(), -3, -2, -1, -1), 0);
  EXPECT_EQ(g_FilterHost.workDib, nullptr);
  EXPECT_EQ(FilterPasteRows(canvas.get()), 0);
  ASSERT_EQ(FilterPlaneToDib(canvas.get(), 3, 2, 6, 4), 1);  // beyond the plane: zeros
  EXPECT_EQ(g_FilterHost.workDib->width, 4);
  std::vector<uint8_t> row(12);
  g_DibRec24.GetRun24(g_FilterHost.workDib, 1, 0, 3, row.data());
  EXPECT_EQ(row[0], kLayerColour.b);
  EXPECT_EQ(row[6], 0);
  EXPECT_EQ(row[11], 0);
}

}  // namespace
