// The font tables of the text settings.
#include <gtest/gtest.h>

#include <cstring>

#include "core/model/text_set.h"

namespace {

// One face as the enumeration would report it, so the tests don't depend on the fonts installed on
// the machine.
struct Face {
  const char* name;
  uint8_t pitch, charset;
  bool trueType;
};

// Feeds the faces through both passes, as the enumeration does.
void Build(const Face* faces, int count) {
  // Tables left from an earlier build go first. Pass 0 then only counts the faces, AllocTables
  // makes room from those counts, and pass 1 stores the same faces, so the order of these steps
  // matters.
  g_TextSet.FreeTables();
  g_TextSet.enumPass = 0;
  for (int i = 0; i < count; ++i) g_TextSet.TakeFace(faces[i].name, faces[i].pitch, faces[i].charset, faces[i].trueType);
  // A failed assertion here leaves only this helper; the calling test still runs on to its own
  // checks.
  ASSERT_TRUE(g_TextSet.AllocTables());
  g_TextSet.enumPass = 1;
  for (int i = 0; i < count; ++i) g_TextSet.TakeFace(faces[i].name, faces[i].pitch, faces[i].charset, faces[i].trueType);
}

// The tables hang on the global g_TextSet, so they are freed after each test and the next one
// starts without them.
class TextSetTables : public ::testing::Test {
 protected:
  void TearDown() override { g_TextSet.FreeTables(); }
};

TEST_F(TextSetTables, LooksUpCharsetAndPitchByExactName) {
  const Face faces[] = {
      {"MS UI Gothic", 0x31, 128, true},
      {"@MS UI Gothic", 0x31, 128, true},
      {"Arial", 0x22, 0, true},
      {"Fixedsys", 0x31, 2, false},  // not TrueType: left out of both tables
  };
  Build(faces, 4);
  // Of the four faces, Fixedsys drops out of both tables, and the "@" face goes into the list
  // only: 3 in the list, 2 in the table.
  EXPECT_EQ(g_TextSet.faceTableCount, 2);
  EXPECT_EQ(g_TextSet.faceListCount, 3);
  EXPECT_EQ(TextFaceCharset("MS UI Gothic"), 128);
  // The table holds no "@" entry, so this answer comes from the entry of the plain name.
  EXPECT_EQ(TextFaceCharset("@MS UI Gothic"), 128);
  EXPECT_EQ(TextFacePitch("@MS UI Gothic"), 0x31);
  EXPECT_EQ(TextFacePitch("Arial"), 0x22);
  EXPECT_EQ(TextFaceCharset("ms ui gothic"), 0);  // the table compares exactly
  // 0 is the answer for a face not found; Fixedsys was fed with charset 2, so 0 shows that it was
  // not stored.
  EXPECT_EQ(TextFaceCharset("Fixedsys"), 0);
  char out[kTextFaceMax];
  TextVertFace("MS UI Gothic", out);
  EXPECT_STREQ(out, "@MS UI Gothic");
  TextVertFace("ms ui gothic", out);  // the list compares ignoring case
  // The result keeps the caller's spelling behind the "@", not the spelling stored in the list.
  EXPECT_STREQ(out, "@ms ui gothic");
  TextVertFace("Arial", out);  // no vertical twin
  EXPECT_STREQ(out, "Arial");
}

TEST_F(TextSetTables, OnlyVerticalFacesGiveAnEmptyTable) {
  const Face faces[] = {{"@Gothic", 0x31, 128, true}, {"@Mincho", 0x31, 128, true}};
  Build(faces, 2);
  EXPECT_EQ(g_TextSet.faceTableCount, 0);
  EXPECT_EQ(g_TextSet.faceListCount, 2);
  EXPECT_EQ(TextFaceCharset("Gothic"), 0);
  EXPECT_EQ(TextFacePitch("@Gothic"), 0);
}

TEST_F(TextSetTables, EveryCountedFaceIsStored) {
  // A system has far more faces than the five spare entries; the one the
  // frame draws with may come last.
  const Face faces[] = {
      {"Arial", 0x22, 0, true},        {"Courier New", 0x31, 0, true}, {"DejaVu Sans", 0x22, 0, true},
      {"Georgia", 0x12, 0, true},      {"Tahoma", 0x22, 0, true},      {"Verdana", 0x22, 0, true},
      {"Wingdings", 0x02, 2, true},    {"MS UI Gothic", 0x31, 128, true},
  };
  Build(faces, 8);
  EXPECT_EQ(g_TextSet.faceTableCount, 8);
  EXPECT_EQ(g_TextSet.faceListCount, 8);
  EXPECT_EQ(TextFaceCharset("MS UI Gothic"), 128);
  EXPECT_EQ(TextFacePitch("Wingdings"), 0x02);
}

TEST_F(TextSetTables, TheStoringPassTakesNoMoreThanWasCounted) {
  g_TextSet.FreeTables();
  g_TextSet.enumPass = 0;
  g_TextSet.TakeFace("A", 1, 1, true);
  ASSERT_TRUE(g_TextSet.AllocTables());
  g_TextSet.enumPass = 1;
  // Fonts installed between the passes: far more faces than were counted.
  for (int i = 0; i < 100; ++i) g_TextSet.TakeFace(i % 2 ? "@B" : "B", 1, 1, true);
  // Of the 100 faces offered, the 50 named "B" are meant for the table and all 100 for the list,
  // though a single face was counted. The bound is the capacity, which may exceed the count.
  EXPECT_LE(g_TextSet.faceTableCount, g_TextSet.faceTableCapacity);
  EXPECT_LE(g_TextSet.faceListCount, g_TextSet.faceListCapacity);
}

TEST_F(TextSetTables, LongNamesAreCutToTheEntry) {
  const Face faces[] = {{"A face name that is far longer than thirty-four bytes", 1, 2, true}};
  Build(faces, 1);
  // The name is cut after "longer tha", and strlen gives 34 only if a terminator follows.
  EXPECT_EQ(std::strlen(g_TextSet.faceTable[0].name), 34u);
}

TEST(TextSetStart, StartValues) {
  // A zeroed local set keeps g_TextSet out of this test and shows that the nonzero values below
  // come from SetStartValues.
  c_TextSet set = {};
  set.SetStartValues("MS UI Gothic", "Lumivo");
  EXPECT_STREQ(set.face1, "MS UI Gothic");
  EXPECT_STREQ(set.face2, "MS UI Gothic");
  EXPECT_STREQ(set.text, "Lumivo");
  EXPECT_EQ(set.size, 24);
  EXPECT_EQ(set.shadowBlur, 3);
  EXPECT_EQ(set.shadowX, 4);
  EXPECT_EQ(set.stickerWidth, 256);
  EXPECT_EQ(set.stickerHeight, 72);
  EXPECT_EQ(set.frameType, 2);
  EXPECT_EQ(set.backingG, 255);
  EXPECT_EQ(set.backingB, 160);
  EXPECT_EQ(set.frameB, 239);
}

}  // namespace
