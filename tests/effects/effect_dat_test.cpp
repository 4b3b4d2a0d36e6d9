// The effect dialogs' parameter files against tables written by hand, the
// template's edge cases and the mixing of the blend rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/doc/mul_table.h"
#include "effects/filter/effect_dat.h"
#include "effects/filter/effect_table.h"
#include "tests/rig/test_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A missing file and an empty one both come back as no bytes, so cases that must tell them apart
// use Exists or the writer's result.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) { return static_cast<bool>(std::ifstream(path, std::ios::binary)); }

// Opening for output truncates, so a longer old file is replaced completely.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lowest byte first, independent of the machine's own order: 128 becomes 80 00 00 00 in hex. The
// cast to unsigned makes the shift of a negative value bring in no sign bits that matter.
Bytes Le32(const std::vector<int32_t>& values) {
  Bytes b;
  for (int32_t v : values)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  return b;
}

// A template whose every byte differs from its neighbours.
Bytes Template(size_t n) {
  // Adjacent bytes differ by 7 modulo 256, so a copy shifted by one byte would fail the
  // comparison. Bytes 84, 156 and 228 come out as 79, 71 and 63, values that the level tables do
  // not use at those offsets, so a replacement is visible.
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  return b;
}

// Levels count from 0 here, so level 4 is the strongest setting. The planner's result is not
// passed on; the return value is the writer's, 1 when the file was written and 0 when it was not.
// gw and pw are the widths of the region and of the whole plane, whose ratio scales some preview
// values.
int WriteEffect(const TestFolder& folder, int row, int level, int preview = 0, int gw = 0, int pw = 0) {
  EffectDatPlan plan;
  EffectDatPlanFor(row, level, preview, gw, pw, &plan);
  return EffectDatWrite(folder.Path().c_str(), plan);
}

TEST(EffectTable, RowsDllsAndBlendFlags) {
  EXPECT_EQ(EffectTableRows(g_EffectTable), 20);
  EXPECT_EQ(EffectTableRows(g_CameraEffectTable), 6);
  EXPECT_STREQ(g_EffectTable[7].dll, "zk_mos.dll");
  EXPECT_STREQ(g_EffectTable[19].dll, "metal2.dll");
  EXPECT_STREQ(g_CameraEffectTable[1].dll, "soft.dll");
  EXPECT_STREQ(g_CameraEffectTable[5].dll, "zk_mono_.dll");
  std::vector<int> blend;
  for (int r = 0; r < 20; ++r)
    if (g_EffectTable[r].blend) blend.push_back(r);
  // These are the rows that get no parameter file in the cases further down; their strength comes
  // from mixing with the old pixels instead.
  EXPECT_EQ(blend, (std::vector<int>{1, 6, 8, 19}));
  EXPECT_EQ(g_CameraEffectTable[2].blend, 1);
  // One past the last row and -1 both give null, so the index is checked at both ends.
  EXPECT_EQ(EffectTableRow(g_EffectTable, 20), nullptr);
  EXPECT_EQ(EffectTableRow(g_CameraEffectTable, -1), nullptr);
}

struct FreshCase {
  int camera;
  int row;
  const char* name;
  std::vector<int32_t> levels[5];
};

TEST(EffectDat, FreshFilesPerLevel) {
  // Both op_ files share this layout: 14 zeros, then the pair from ab, 16 values or 64 bytes in
  // all. Level index 3, for example, ends in 2, 1.
  std::vector<int32_t> edge[5] = {std::vector<int32_t>(14, 0), std::vector<int32_t>(14, 0),
                                  std::vector<int32_t>(14, 0), std::vector<int32_t>(14, 0),
                                  std::vector<int32_t>(14, 0)};
  const int32_t ab[5][2] = {{0, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}};
  for (int l = 0; l < 5; ++l) edge[l].insert(edge[l].end(), {ab[l][0], ab[l][1]});
  const FreshCase cases[] = {
      {0, 0, "zk_lowp2.dat", {{2}, {4}, {6}, {8}, {10}}},
      {0, 2, "zk_half.dat", {{0, 90, 0}, {0, 80, 0}, {0, 70, 0}, {0, 60, 0}, {0, 50, 0}}},
      {0, 3, "op_edge.dat", {edge[0], edge[1], edge[2], edge[3], edge[4]}},
      {0, 4, "op_rlf.dat", {edge[0], edge[1], edge[2], edge[3], edge[4]}},
      {0, 7, "zk_mos.dat", {{8, 8}, {16, 16}, {32, 32}, {64, 64}, {128, 128}}},
      {0, 9, "zk_kaki.dat", {{4, 4}, {8, 8}, {16, 16}, {32, 32}, {64, 64}}},
      {1, 0, "zk_rev.dat", {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, {0, 1, 1}}},
      {1, 4, "zk_solr.dat", {{160}, {140}, {120}, {100}, {80}}},
      {1, 5, "zk_mono_.dat", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 100, 0}, {3, 200, 0}}},
  };
  // The camera planner takes no preview flag, so its rows simply run twice with the same
  // expectation.
  for (const FreshCase& c : cases)
    for (int level = 0; level < 5; ++level)
      for (int preview = 0; preview < 2; ++preview) {
        SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(level) + " preview " + std::to_string(preview));
        TestFolder folder;
        // An old file of another length must not leave bytes behind.
        WriteFile(folder.File(c.name), Bytes(200, 0xEE));
        EffectDatPlan plan;
        if (c.camera)
          ASSERT_EQ(CameraDatPlanFor(c.row, level, &plan), 1);
        else
          ASSERT_EQ(EffectDatPlanFor(c.row, level, preview, 50, 1000, &plan), 1);
        ASSERT_EQ(EffectDatWrite(folder.Path().c_str(), plan), 1);
        EXPECT_EQ(ReadFile(folder.File(c.name)), Le32(c.levels[level]));
        EffectDatDelete(folder.Path().c_str(), plan);
        EXPECT_FALSE(Exists(folder.File(c.name)));
      }
}

// -1: the template's own byte.
struct TemplateCase {
  // The arrays hold the byte expected at offsets 84, 156 and 228, indexed by level.
  int camera;
  int row;
  const char* name;
  int b84[5], b156[5], b228[5];
};

TEST(EffectDat, TemplateFilesPerLevel) {
  const TemplateCase cases[] = {
      {0, 5, "flt6.dat", {2, 4, 6, 8, 10}, {20, 40, 60, 80, 100}, {-1, -1, -1, -1, -1}},
      {0, 12, "flt8.dat", {2, 4, 6, 8, 10}, {20, 40, 60, 80, 100}, {-1, -1, -1, -1, -1}},
      {0, 10, "flt1.dat", {20, 40, 60, 80, 100}, {20, 40, 60, 80, 100}, {20, 40, 60, 80, 100}},
      {0, 11, "flt7.dat", {10, 20, 30, 40, 50}, {1, 2, 3, 4, 5}, {-1, -1, -1, -1, -1}},
      {0, 13, "flt9.dat", {20, 40, 60, 80, 100}, {50, 50, 50, 50, 50}, {5, 5, 5, 5, 5}},
      {0, 14, "flt10.dat", {10, 20, 30, 40, 50}, {10, 20, 30, 40, 50}, {10, 20, 30, 40, 50}},
      {0, 15, "flt12.dat", {1, 3, 4, 6, 8}, {1, 3, 4, 6, 8}, {-1, -1, -1, -1, -1}},
      {0, 16, "flt13.dat", {2, 4, 6, 8, 10}, {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}},
      {0, 17, "flt14.dat", {1, 2, 2, 3, 4}, {30, 33, 41, 44, 47}, {20, 40, 60, 80, 100}},
      {0, 18, "flt15.dat", {4, 8, 12, 16, 20}, {20, 40, 60, 80, 100}, {20, 40, 60, 80, 100}},
      {1, 3, "flt2.dat", {20, 40, 60, 80, 100}, {20, 40, 60, 80, 100}, {-1, -1, -1, -1, -1}},
  };
  const Bytes templ = Template(500);
  for (const TemplateCase& c : cases)
    for (int level = 0; level < 5; ++level) {
      SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(level));
      TestFolder folder;
      WriteFile(folder.File("flt_.dat"), templ);
      EffectDatPlan plan;
      if (c.camera)
        ASSERT_EQ(CameraDatPlanFor(c.row, level, &plan), 1);
      else
        ASSERT_EQ(EffectDatPlanFor(c.row, level, 0, 0, 0, &plan), 1);
      ASSERT_EQ(EffectDatWrite(folder.Path().c_str(), plan), 1);
      // Starting from the template and changing only the listed bytes makes the comparison cover
      // the untouched bytes as well.
      Bytes want = templ;
      if (c.b84[level] >= 0) want[84] = static_cast<uint8_t>(c.b84[level]);
      if (c.b156[level] >= 0) want[156] = static_cast<uint8_t>(c.b156[level]);
      if (c.b228[level] >= 0) want[228] = static_cast<uint8_t>(c.b228[level]);
      EXPECT_EQ(ReadFile(folder.File(c.name)), want);
      EffectDatDelete(folder.Path().c_str(), plan);
      EXPECT_FALSE(Exists(folder.File(c.name)));
      // Deleting removes the effect's own file only; the shared template has to survive for the
      // next effect.
      EXPECT_EQ(ReadFile(folder.File("flt_.dat")), templ);
    }
}

TEST(EffectDat, PreviewScalesBumpsAndStainedGlassByTheRegionsShare) {
  TestFolder folder;
  WriteFile(folder.File("flt_.dat"), Template(500));
  // A 296-pixel region of a 2,960-pixel plane at level 1.
  ASSERT_EQ(WriteEffect(folder, 10, 0, 1, 296, 2960), 1);
  Bytes b = ReadFile(folder.File("flt1.dat"));
  ASSERT_EQ(b.size(), 500u);
  EXPECT_EQ(b[84], 20);
  EXPECT_EQ(b[156], 2);
  EXPECT_EQ(b[228], 20);
  ASSERT_EQ(WriteEffect(folder, 10, 0, 0, 296, 2960), 1);
  EXPECT_EQ(ReadFile(folder.File("flt1.dat"))[156], 20);
  // A region as wide as the plane keeps the whole depth.
  ASSERT_EQ(WriteEffect(folder, 10, 4, 1, 300, 300), 1);
  EXPECT_EQ(ReadFile(folder.File("flt1.dat"))[156], 100);
  // The stained glass scales byte 228 only.
  ASSERT_EQ(WriteEffect(folder, 14, 4, 1, 296, 2960), 1);
  // Level index 4 stands for 50, and 50 x 296 / 2960 gives 5.
  b = ReadFile(folder.File("flt10.dat"));
  EXPECT_EQ(b[84], 50);
  EXPECT_EQ(b[156], 50);
  EXPECT_EQ(b[228], 5);
  // Other template rows are the same for preview and Apply.
  ASSERT_EQ(WriteEffect(folder, 5, 2, 1, 296, 2960), 1);
  b = ReadFile(folder.File("flt6.dat"));
  EXPECT_EQ(b[84], 6);
  EXPECT_EQ(b[156], 60);
}

TEST(EffectDat, ShortAndLongTemplates) {
  struct Case {
    size_t length;
    size_t written;
    bool has84, has156, has228;
  };
  // A byte is replaced only if the template reaches it: 157 bytes include offset 156, 156 bytes do
  // not. An empty template still counts as present, so the write succeeds and leaves an empty
  // file.
  const Case cases[] = {
      {600, 500, true, true, true},   // only the first 500 bytes
      {229, 229, true, true, true},   // just long enough for byte 228
      {228, 228, true, true, false},  // skips the offset it lacks
      {157, 157, true, true, false},
      {156, 156, true, false, false},
      {60, 60, false, false, false},
      {0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("template of " + std::to_string(c.length) + " bytes");
    TestFolder folder;
    const Bytes templ = Template(c.length);
    WriteFile(folder.File("flt_.dat"), templ);
    ASSERT_EQ(WriteEffect(folder, 10, 4), 1);  // bumps: bytes 84, 156, 228 = 100
    const Bytes b = ReadFile(folder.File("flt1.dat"));
    ASSERT_EQ(b.size(), c.written);
    for (size_t i = 0; i < b.size(); ++i) {
      // Bytes past a missing offset are not made up, and the rest must equal the template, so the
      // file is never padded to full length.
      const bool replaced = (i == 84 && c.has84) || (i == 156 && c.has156) || (i == 228 && c.has228);
      ASSERT_EQ(b[i], replaced ? 100 : templ[i]) << "byte " << i;
    }
  }
}

TEST(EffectDat, MissingTemplateWritesNothing) {
  TestFolder folder;
  WriteFile(folder.File("flt6.dat"), Bytes(10, 1));  // left over from an earlier run
  // The template is needed before the output is touched, so a failed write leaves the old file
  // with its 10 bytes.
  EXPECT_EQ(WriteEffect(folder, 5, 2), 0);
  EXPECT_EQ(ReadFile(folder.File("flt6.dat")), Bytes(10, 1));
  EffectDatPlan plan;
  // Planning succeeds without a template because the planner is given no folder; the lack shows
  // only at the write.
  EXPECT_EQ(CameraDatPlanFor(3, 2, &plan), 1);
  EXPECT_EQ(EffectDatWrite(folder.Path().c_str(), plan), 0);
  EXPECT_FALSE(Exists(folder.File("flt2.dat")));
}

TEST(EffectDat, BlendRowsAndRowsOutsideHaveNoFile) {
  EffectDatPlan plan;
  // Blend rows come first, then indexes outside the table. The plan is marked kDatNone on each
  // refusal, not left with what an earlier call put there.
  for (int row : {1, 6, 8, 19, 20, -1, 99}) {
    EXPECT_EQ(EffectDatPlanFor(row, 2, 0, 0, 0, &plan), 0) << row;
    EXPECT_EQ(plan.kind, kDatNone);
  }
  for (int row : {2, 6, -1}) EXPECT_EQ(CameraDatPlanFor(row, 2, &plan), 0) << row;
  TestFolder folder;
  // The plan from a refused row can still be handed to the writer, which returns 0.
  EXPECT_EQ(EffectDatWrite(folder.Path().c_str(), plan), 0);
}

TEST(EffectDat, SoftFocusKeepsItsFileAndMakesAMissingOneFromTheTemplate) {
  TestFolder folder;
  const Bytes templ = Template(500);
  WriteFile(folder.File("flt_.dat"), templ);
  EffectDatPlan plan;
  ASSERT_EQ(CameraDatPlanFor(1, 0, &plan), 1);
  ASSERT_EQ(EffectDatWrite(folder.Path().c_str(), plan), 1);
  Bytes want = templ;
  want[84] = 20;
  want[156] = 2;
  EXPECT_EQ(ReadFile(folder.File("Soft.dat")), want);
  // For this row the delete call leaves the file in place, unlike the other rows, so the settings
  // carry over to the next run.
  EffectDatDelete(folder.Path().c_str(), plan);
  EXPECT_EQ(ReadFile(folder.File("Soft.dat")), want);

  // An existing file is its own template: its other bytes stay, whatever
  // "flt_.dat" holds.
  Bytes own(300, 0x5A);
  WriteFile(folder.File("Soft.dat"), own);
  ASSERT_EQ(CameraDatPlanFor(1, 4, &plan), 1);
  ASSERT_EQ(EffectDatWrite(folder.Path().c_str(), plan), 1);
  own[84] = 100;
  own[156] = 10;
  EXPECT_EQ(ReadFile(folder.File("Soft.dat")), own);

  // Neither file: nothing is written.
  TestFolder empty;
  // The plan made for level index 4 is reused; it holds no folder, so the same plan can be written
  // elsewhere.
  EXPECT_EQ(EffectDatWrite(empty.Path().c_str(), plan), 0);
  EXPECT_FALSE(Exists(empty.File("Soft.dat")));
}

TEST(EffectBlend, OpacityPerLevelAndMix) {
  // Each level adds a fifth of 255, that is 51 x (level + 1).
  const int want[5] = {51, 102, 153, 204, 255};
  for (int l = 0; l < 5; ++l) EXPECT_EQ(EffectBlendOpacity(l), want[l]);
  MulTableInit();
  // Level 1 keeps 80 % of the unprocessed pixels: (200 x 204 + 128) / 255
  // of the old value and (100 x 51 + 128) / 255 of the new one.
  const uint8_t before[4] = {200, 0, 255, 255};
  uint8_t result[4] = {100, 255, 0, 255};
  // The mix is written over result, which holds the processed pixels on entry.
  EffectBlendBytes(result, before, 4, EffectBlendOpacity(0));
  EXPECT_EQ(result[0], 160 + 20);
  EXPECT_EQ(result[1], 51);
  EXPECT_EQ(result[2], 204);
  // The two rounded parts, 204 and 51, add up to 255 again, so white over white does not darken.
  EXPECT_EQ(result[3], 255);
  // Level 5 mixes nothing away.
  uint8_t full[4] = {9, 8, 7, 6};
  // At opacity 255 the old pixels have weight 0, and (9 x 255 + 128) / 255 gives 9 back.
  EffectBlendBytes(full, before, 4, EffectBlendOpacity(4));
  EXPECT_EQ(full[0], 9);
  EXPECT_EQ(full[3], 6);
}

}  // namespace
