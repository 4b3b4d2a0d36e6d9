// The canvas record's start values and the rows of its selection mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/plat/plat.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"
#include "tests/core/doc_fixture.h"

TEST(CanvData, ANewRecordHoldsItsStartValues) {
  CanvData* record = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  // The grid colour is program-wide state that CanvDataInit reads. It is saved here and put back
  // at the end; the checks between are EXPECTs, which do not leave the test early, so the restore
  // is reached.
  const int savedGrid[3] = {g_EnvData.gridColor[0], g_EnvData.gridColor[1], g_EnvData.gridColor[2]};
  g_EnvData.gridColor[0] = 10, g_EnvData.gridColor[1] = 20, g_EnvData.gridColor[2] = 30;
  const CanvLayerGeom layers[2] = {{0, 0, 640, 480, 24}, {5, -3, 20, 10, 32}};
  CanvDataInit(record, nullptr, layers, 2);
  EXPECT_EQ(record->marginLeft, 8);
  EXPECT_EQ(record->marginTop, 8);
  EXPECT_EQ(record->zoom, 100.0);
  EXPECT_STREQ(record->path, DocText(IDS_UNTITLED));
  // The canvas takes its size from the first layer; the second layer's 20 by 10 stays with that
  // layer.
  EXPECT_EQ(record->width, 640);
  EXPECT_EQ(record->height, 480);
  EXPECT_EQ(record->curPlane, 0);
  EXPECT_EQ(record->rememberedPlane, -1);
  // Entries 4 to 6 are the grid colour set above; the others are fixed start values.
  const int grid[8] = {16, 16, 0, 0, 10, 20, 30, 1};
  EXPECT_EQ(std::memcmp(record->grid, grid, sizeof(grid)), 0);
  const SelShape& committed = record->selShapes[kSelCommitted];
  EXPECT_EQ(committed.kind, kSelKindNone);
  // Even with no selection the rectangle spans the canvas, with edges inside it: 640 wide gives
  // 639.
  EXPECT_EQ(committed.right, 639);
  EXPECT_EQ(committed.bottom, 479);
  for (int p = 0; p < kPlanesPerLayer; ++p) {
    const PlaneData& plane = record->planes[1][p];
    EXPECT_EQ(plane.x, 5);
    EXPECT_EQ(plane.y, -3);
    EXPECT_EQ(plane.width, 20);
    // The request's depth applies to the colour plane alone; the other planes are 8 bits deep,
    // while position and size are shared by the whole layer.
    EXPECT_EQ(plane.bits, p == 0 ? 32 : 8);
    EXPECT_EQ(plane.dispKind, p == 0 ? 1 : 10);
    EXPECT_EQ(plane.blendMode, 1);
    EXPECT_EQ(plane.layerFlag, 1);
    EXPECT_EQ(plane.image, nullptr);
  }
  EXPECT_EQ(record->planes[2][0].blendMode, 0);  // beyond the request
  EXPECT_EQ(record->undoCount, 0);
  g_EnvData.gridColor[0] = savedGrid[0], g_EnvData.gridColor[1] = savedGrid[1], g_EnvData.gridColor[2] = savedGrid[2];
  PlatGlobalFree(record);
}

#ifdef _WIN32
// The comparison is byte by byte, so the literal must be compiled into the same encoding that
// DocText returns.
TEST(CanvData, AnUntitledCanvasIsNamedFromTheStringTable) { EXPECT_STREQ(DocText(IDS_UNTITLED), "名前なし"); }
#endif

// A row of the selection mask: everything selected without a mask, the
// mask's values with one, exactly x1 - x0 + 1 bytes either way.
TEST(SelMaskReadRow, FillsTheRowFromTheMaskOrAsAllSelected) {
  // The 0xAA filler shows which bytes were left untouched.
  std::vector<uint8_t> row(16, 0xAA);
  // The arguments run y, x0, x1: row 3, columns 2 to 9, which is 9 - 2 + 1 = 8 bytes, so row[8]
  // must keep its filler.
  EXPECT_EQ(SelMaskReadRow(nullptr, 3, 2, 9, row.data()), 1);
  EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + 8), std::vector<uint8_t>(8, kSelMaskSelected));
  EXPECT_EQ(row[8], 0xAA);
  EXPECT_EQ(SelMaskReadRow(nullptr, 0, 5, 4, row.data()), 1);  // an empty span writes nothing
  EXPECT_EQ(row[8], 0xAA);

  DocCanvas doc(6, 4);
  doc->selMask = g_Vms.VmsCreate(6, 4, 8, 255, 1);
  // Row 1 is read from column 1 to 3, so this pixel at column 2 must arrive as the second byte.
  g_Vms.VmsSetPixel(doc->selMask, 2, 1, 40);
  std::fill(row.begin(), row.end(), 0xAA);
  EXPECT_EQ(SelMaskReadRow(doc.get(), 1, 1, 3, row.data()), 1);
  EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + 4), (std::vector<uint8_t>{255, 40, 255, 0xAA}));
}
