// The stand-ins keep the frame working: no paste or text starts, the
// selection commands and shapes that are not written change nothing.
#include <gtest/gtest.h>

#include <vector>

#include "tools/paste/paste.h"
#include "tools/select/select.h"
#include "tools/stroke/stroke.h"
#include "tools/text/text.h"

namespace {

TEST(ToolStandIns, NothingIsSelectedAndNothingStarts) {
  std::vector<uint8_t> row(16, 0xAA);
  EXPECT_EQ(SelMaskReadRow(nullptr, 3, 2, 9, row.data()), 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(row[i], kSelMaskSelected);
  EXPECT_EQ(row[8], 0xAA);  // exactly x1 - x0 + 1 bytes
  EXPECT_EQ(SelMaskReadRow(nullptr, 0, 5, 4, row.data()), 1);
  EXPECT_EQ(SelPolyRClick(nullptr, 20018, 1), 0);
  EXPECT_EQ(SelLayerPopup(nullptr), 0);
  EXPECT_EQ(SelBoxToBezie(nullptr), 0);
  EXPECT_EQ(DrfRead(nullptr, 1), 0);
  EXPECT_EQ(PasteStart(nullptr, 0, nullptr), 0);
  EXPECT_EQ(PastePopup(nullptr), 0);
  PasteEnd(nullptr);
  EXPECT_NE(TextDlg(nullptr, nullptr), 0);
  EXPECT_NE(TextDlg(nullptr, nullptr), 1);
  c_Vms* image = reinterpret_cast<c_Vms*>(1);
  c_Vms* mask = reinterpret_cast<c_Vms*>(1);
  EXPECT_EQ(TextRenderMask(&image, &mask, 0), 0);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(mask, nullptr);
}

TEST(ToolStandIns, TheRimPenAndTheEyedropperEndWithTheButton) {
  // With no button held they return at once, having painted nothing.
  EXPECT_EQ(PaintStrokeRim(nullptr, 0), 0);
  EXPECT_EQ(PaintStrokeTablet(nullptr, 1), 0);
  PaintSpoit(nullptr, 1);
  PaintSpoit(nullptr, 0);
}

}  // namespace
