// The clipboard itself under Windows: a copy puts its three bitmaps there
// and a paste reads them back; bitmaps of other programs, of every depth,
// come back as 32-bit pictures; what a paste cannot read gives nothing; a
// copy whose bitmap memory cannot hold leaves the clipboard as it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/dib/packed_dib.h"
#include "core/model/app_state.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "frame/controls/frame_windows.h"
#include "io/clip/clip.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"
#include "tests/rig/address_hog.h"
#include "tests/rig/dib_blocks.h"
#include "tests/rig/test_folder.h"

namespace {

UINT Format(const char* name) { return RegisterClipboardFormatA(name); }

// Puts blocks on the clipboard as another program would.
void Offer(const std::vector<std::pair<UINT, std::vector<uint8_t>>>& blocks) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const auto& b : blocks) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, b.second.size());
    std::memcpy(GlobalLock(handle), b.second.data(), b.second.size());
    GlobalUnlock(handle);
    SetClipboardData(b.first, handle);
  }
  CloseClipboard();
}

bool Holds(UINT format) {
  OpenClipboard(nullptr);
  const bool held = IsClipboardFormatAvailable(format) != 0;
  CloseClipboard();
  return held;
}

class ClipTest : public ::testing::Test {
 protected:
  ClipTest() : canvas(60, 40) {}
  void SetUp() override {
    std::memcpy(savedFolder, g_AppState.workFolder, sizeof(savedFolder));
    std::snprintf(g_AppState.workFolder, sizeof(g_AppState.workFolder), "%s", folder.Path().c_str());
  }
  void TearDown() override {
    Offer({});  // the other test programs of the session expect no picture
    std::memcpy(g_AppState.workFolder, savedFolder, sizeof(savedFolder));
    g_Vms.VmsFree(&canvas->selMask);
  }
  TestFolder folder;
  DocCanvas canvas;
  char savedFolder[kAppFolderMax];
};

TEST_F(ClipTest, ColourCopyRoundTripsWithAlphaAndSelection) {
  canvas->resolution = 72;
  const int layer = canvas.AddLayer(0, 0, 60, 40, {10, 20, 30}, 150);
  canvas->curPlane = layer * kPlanesPerLayer;
  canvas.SetColor(layer, 3, 2, {1, 2, 3});
  canvas.CommitBox(kSelKindRect, 29, 19, 2, 1);
  ClipCopy(canvas.get());
  int w = 0, h = 0, bits = 0;
  ASSERT_EQ(ClipGetDibInfo(&w, &h, &bits), 1);
  EXPECT_EQ(w, 28);
  EXPECT_EQ(h, 19);
  EXPECT_EQ(bits, 32);

  c_Vms* image = ClipPasteImage();
  c_Vms* transp = ClipPasteTransp();
  c_Vms* area = ClipPasteSelArea();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(transp, nullptr);
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(image->bits, 32);
  EXPECT_EQ(image->resX, 72);
  EXPECT_EQ(image->resY, 72);
  int r = 0, g = 0, b = 0, v = -1;
  g_Vms.VmsGetPixelRGB(image, 1, 1, &r, &g, &b);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(b, 1);
  g_Vms.VmsGetPixel(transp, 0, 0, &v);
  EXPECT_EQ(v, 150);
  g_Vms.VmsGetPixel(area, 5, 5, &v);
  EXPECT_EQ(v, 0) << "no mask: everything selected";
  for (c_Vms** p : {&image, &transp, &area}) g_Vms.VmsFree(p);
  EXPECT_EQ(GetFileAttributesA(folder.File("clip.tmp").c_str()), INVALID_FILE_ATTRIBUTES) << "the file is gone";
}

TEST_F(ClipTest, AlphaCopyLeavesNoTranspAndAnEightBitPicture) {
  ClipCopy(canvas.get());
  EXPECT_TRUE(Holds(Format("Zelko_Transp")));
  canvas->curPlane = kPlaneAlpha;
  ClipCopy(canvas.get());
  int w = 0, h = 0, bits = 0;
  ASSERT_EQ(ClipGetDibInfo(&w, &h, &bits), 1);
  EXPECT_EQ(bits, 8);
  EXPECT_EQ(w, 60);
  EXPECT_FALSE(Holds(Format("Zelko_Transp")));
  EXPECT_TRUE(Holds(Format("Zelko_SelArea")));
  EXPECT_EQ(ClipPasteTransp(), nullptr);
}

// The answer is kept between clipboard changes (the toolbar asks at every
// paint), so each change must show at once.
TEST_F(ClipTest, TheBitmapsSizeFollowsEveryChangeOfTheClipboard) {
  BmpLayout l;
  l.bits = 24;
  struct Step {
    int width, height;  // 0: no bitmap offered
  } steps[] = {{3, 2}, {5, 4}, {0, 0}, {7, 1}, {7, 1}};
  for (const Step& step : steps) {
    if (step.width) {
      l.width = step.width;
      l.height = step.height;
      Offer({{CF_DIB, PackedBlock(l, [](int, int) { return 0u; })}});
    } else {
      Offer({});
    }
    int w = 0, h = 0, bits = 0;
    ASSERT_EQ(ClipGetDibInfo(&w, &h, &bits), step.width ? 1 : 0) << step.width;
    ASSERT_EQ(ClipGetDibInfo(&w, &h, &bits), step.width ? 1 : 0) << "asked again";
    if (!step.width) continue;
    EXPECT_EQ(w, step.width);
    EXPECT_EQ(h, step.height);
    EXPECT_EQ(bits, 24);
  }
}

TEST_F(ClipTest, OtherProgramsBitmapsOfEveryDepth) {
  BmpLayout l;
  l.width = 3;
  l.height = 2;
  l.ppmX = l.ppmY = 3780;
  struct Case {
    int bits;
    uint32_t compression;
    std::vector<uint32_t> masks;
    uint32_t pixel;
    Bgr want;
  } cases[] = {
      {16, 3, {0xF800, 0x07E0, 0x001F}, 0x07E0, {0, 255, 0}},
      {16, 0, {}, 0x7FFF, {255, 255, 255}},
      {24, 0, {}, 0x102030, {0x30, 0x20, 0x10}},
      {8, 0, {}, 5, {5, 5, 5}},  // the builder's grey ramp
  };
  for (const Case& c : cases) {
    l.bits = c.bits;
    l.compression = c.compression;
    Offer({{CF_DIB, PackedBlock(l, [&](int, int) { return c.pixel; }, c.masks)}});
    c_Vms* image = ClipPasteImage();
    ASSERT_NE(image, nullptr) << c.bits;
    EXPECT_EQ(image->bits, 32);
    EXPECT_EQ(image->resX, 96);
    int r = 0, g = 0, b = 0;
    g_Vms.VmsGetPixelRGB(image, 2, 1, &r, &g, &b);
    EXPECT_EQ((Bgr{b, g, r}), c.want) << c.bits << " bits";
    g_Vms.VmsFree(&image);
  }
  l.width = l.height = 1;
  l.bits = 24;
  Offer({{CF_DIB, PackedBlock(l, [](int, int) { return 0u; })}});
  c_Vms* one = ClipPasteImage();
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->width, 1);
  EXPECT_EQ(one->height, 1);
  g_Vms.VmsFree(&one);
}

TEST_F(ClipTest, WhatAPasteCannotReadGivesNothing) {
  BmpLayout l;
  l.bits = 24;
  std::vector<uint8_t> cut = PackedBlock(l, [](int, int) { return 0u; });
  cut.resize(cut.size() - 4);
  std::vector<uint8_t> twoBits = PackedBlock(l, [](int, int) { return 0u; });
  twoBits[14] = 2;
  // A private format of the wrong depth or one that lies about its size.
  std::vector<uint8_t> colourTransp = PackedBlock(l, [](int, int) { return 0u; });
  for (const auto& block : {cut, twoBits}) {
    Offer({{CF_DIB, block}, {Format("Zelko_Transp"), colourTransp}});
    int w, h, bits;
    EXPECT_EQ(ClipGetDibInfo(&w, &h, &bits), 0);
    EXPECT_EQ(ClipPasteImage(), nullptr);
    EXPECT_EQ(ClipPasteTransp(), nullptr);
  }
  Offer({});
  EXPECT_EQ(ClipPasteImage(), nullptr);
  EXPECT_EQ(ClipPasteSelArea(), nullptr);
  EXPECT_EQ(ClipPasteMask(), nullptr);
}

// A copy larger than any free stretch of the address space, or than the
// limit of a clipboard block: the colour plane's 32-bit bitmap and the alpha
// plane's 8-bit one are each refused with the memory message, and the
// clipboard keeps the picture it held.
TEST_F(ClipTest, ACopyMemoryCannotHoldSaysSoAndLeavesTheClipboard) {
  DocCanvas wide(2100, 2000);
  for (const int plane : {kPlaneColor, kPlaneAlpha}) {
    SCOPED_TRACE(plane);
    BmpLayout l;
    l.width = 3;
    l.height = 2;
    l.bits = 24;
    wide->curPlane = plane;
    for (const bool overLimit : {false, true}) {
      SCOPED_TRACE(overLimit ? "over the block limit" : "no room");
      Offer({{CF_DIB, PackedBlock(l, [](int, int) { return 0u; })}});
      MessageLog log;
      int copied = -1;
      if (overLimit) {
        // The largest copy of the program, scaled down: a block larger than
        // the limit is refused though memory could hold it.
        const uint64_t limit = ClipSetBlockLimit(2u << 20);
        copied = ClipCopy(wide.get());
        ClipSetBlockLimit(limit);
      } else {
        AddressHog hog(4u << 20);
        copied = ClipCopy(wide.get());
      }
      EXPECT_EQ(copied, 0);
      EXPECT_EQ(log.Messages(), std::vector<std::string>{DocText(IDS_NO_MEMORY)});
      int w = 0, h = 0, bits = 0;
      ASSERT_EQ(ClipGetDibInfo(&w, &h, &bits), 1);
      EXPECT_EQ(w, 3) << "the earlier picture stays";
      EXPECT_EQ(h, 2);
    }
    EXPECT_EQ(ClipCopy(wide.get()), 1) << "with the room back the copy is made";
  }
}

}  // namespace
