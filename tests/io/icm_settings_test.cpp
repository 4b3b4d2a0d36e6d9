// colmatch.ini read and written raw, what an unusable file is turned into,
// the set-up dialog's flags and choices, profile paths and the sRGB end
// points.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "io/icm/icm_settings.h"
#include "tests/rig/bmp_builder.h"
#include "tests/rig/test_folder.h"

namespace {

// Clears padding and the bytes behind each string's end too, so that the round trip's memcmp
// compares known bytes only.
IcmSettings Zero() {
  IcmSettings s;
  std::memset(&s, 0, sizeof s);
  return s;
}

// The record goes to disk as raw bytes, so the file is as long as the struct. repaintWindow must
// stay 0 here: the reader clears that field, and any other value would make the comparison fail.
TEST(IcmSettingsFile, RoundTripsEveryByteOfAUsableRecord) {
  TestFolder folder;
  IcmSettings s = Zero();
  s.flags = kIcmMatching | kIcmProofing | kIcmChanged | 0x40u;  // unknown bits are carried
  std::strcpy(s.monitorName, "Generic Monitor");
  std::strcpy(s.printerName, "Printer 1");
  s.renderIntent = 3;
  s.proofIntent = 2;
  std::strcpy(s.monitorProfile, "sRGB Color Space Profile.icm");
  std::strcpy(s.printerProfile, "C:\\colour\\printer.icm");
  std::strcpy(s.targetProfile, "\\\\server\\share\\target.icm");
  s.unused[10] = 7;  // kept as it is
  const std::string path = folder.File("colmatch.ini");
  ASSERT_EQ(IcmWriteFile(path.c_str(), &s), 1);
  EXPECT_EQ(ReadBytes(path).size(), 6172u);

  IcmSettings back = Zero();
  ASSERT_EQ(IcmReadFile(path.c_str(), &back), 1);
  EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);
}

// A file that is not there gives 0 and leaves the record alone. A short one still gives 1: fields
// it holds are taken and the rest keep their old values, so defaults can be set before reading.
TEST(IcmSettingsFile, MissingOrShortFilesLeaveWhatTheyDoNotHold) {
  TestFolder folder;
  IcmSettings s = Zero();
  s.renderIntent = 2;
  std::strcpy(s.targetProfile, "kept.icm");
  EXPECT_EQ(IcmReadFile(folder.File("none.ini").c_str(), &s), 0);
  EXPECT_EQ(s.renderIntent, 2);

  // Six bytes: the flags and half of the window field.
  const uint8_t shortFile[6] = {1, 0, 0, 0, 0x34, 0x12};
  ASSERT_TRUE(WriteBytes(folder.File("short.ini"), {shortFile, shortFile + sizeof shortFile}));
  ASSERT_EQ(IcmReadFile(folder.File("short.ini").c_str(), &s), 1);
  EXPECT_EQ(s.flags, 1u);
  // The two bytes present are the low half, 0x1234, yet the field reads as 0: a window value is
  // dropped whether whole or cut.
  EXPECT_EQ(s.repaintWindow, 0u);
  EXPECT_EQ(s.renderIntent, 2);
  EXPECT_STREQ(s.targetProfile, "kept.icm");

  EXPECT_EQ(IcmWriteFile(folder.File("no-such-folder/colmatch.ini").c_str(), &s), 0);
}

// With 'A' everywhere, no string in the file has a terminator. The reader has to end each one
// inside its own field, at the cost of its last byte: 1024-byte names come back 1023 long.
TEST(IcmSettingsFile, AHostileFileCannotOverrunOrNameAWindow) {
  TestFolder folder;
  std::vector<uint8_t> bytes(6172, 'A');
  uint32_t window = 0xDEADBEEFu;
  int32_t intents[2] = {7, -1};
  // Raw offsets: the window at 4, the intents at 3080, then three paths of 1028 bytes up to the
  // end, 3088 + 3 * 1028 = 6172. Moving a field breaks this test and the reading of existing
  // files.
  std::memcpy(&bytes[4], &window, 4);
  std::memcpy(&bytes[3080], intents, 8);
  // The monitor profile ends in a lead byte that lost its trail byte to the cut.
  bytes[3088 + 1026] = 0x82;
  bytes[3088 + 1027] = 0xA0;
  ASSERT_TRUE(WriteBytes(folder.File("colmatch.ini"), bytes));

  IcmSettings s = Zero();
  ASSERT_EQ(IcmReadFile(folder.File("colmatch.ini").c_str(), &s), 1);
  EXPECT_EQ(s.repaintWindow, 0u);
  EXPECT_EQ(s.renderIntent, 0);
  EXPECT_EQ(s.proofIntent, 0);
  EXPECT_EQ(std::strlen(s.monitorName), 1023u);
  EXPECT_EQ(std::strlen(s.printerName), 1023u);
  EXPECT_EQ(std::strlen(s.monitorProfile), 1026u);  // the dangling lead byte is gone
  EXPECT_EQ(std::strlen(s.printerProfile), 1027u);
  EXPECT_EQ(std::strlen(s.targetProfile), 1027u);
}

TEST(IcmIntents, MapToTheColourSpaceIntentsAndNothingOutside) {
  const struct {
    int32_t intent, mapped;
  } cases[] = {{0, kIcmGmImages}, {1, kIcmGmGraphics}, {2, kIcmGmBusiness}, {3, kIcmGmAbsColorimetric},
               {4, kIcmGmImages},  {-1, kIcmGmImages}, {0x7FFFFFFF, kIcmGmImages}};
  for (const auto& c : cases) EXPECT_EQ(IcmIntentMap(c.intent), c.mapped) << c.intent;
}

// Bit 0 is the inverse of matching and bit 1 follows proofing, over the constant bits 0x17C:
// neither set gives 0x17D, both set give 0x17E. kIcmChanged leaves no trace in the result.
TEST(IcmSetupFlags, ShowMatchingAndProofingAsTheSettingsHaveThem) {
  const struct {
    uint32_t settings, flags;
  } cases[] = {
      {0, 0x17D}, {kIcmMatching, 0x17C}, {kIcmProofing, 0x17F}, {kIcmMatching | kIcmProofing | kIcmChanged, 0x17E}};
  for (const auto& c : cases) {
    IcmSettings s = Zero();
    s.flags = c.settings;
    EXPECT_EQ(IcmBuildFlags(s), c.flags) << c.settings;
  }
}

// An empty or null profile keeps the old one. kIcmChanged is set for a new intent, monitor profile
// or target profile, but not for a new printer profile or for switching matching or proofing.
// Intents outside 0..3, such as 9 and -4, keep the old values yet still mark a change.
TEST(IcmSetupChoice, TakesTheChoicesAndMarksTheChangesThatCount) {
  const struct {
    const char* name;
    uint32_t dialogFlags;
    int32_t render, proof;
    const char *monitor, *printer, *target;
    uint32_t flags;                 // afterwards, from kIcmMatching | 0x40
    int32_t renderAfter, proofAfter;
    const char *monitorAfter, *printerAfter, *targetAfter;
  } cases[] = {
      {"nothing changed", 0, 1, 2, "", "", "", kIcmMatching | 0x40u, 1, 2, "m.icm", "p.icm", "t.icm"},
      {"matching off, proofing on", kCmsDisableIcm | kCmsEnableProofing, 1, 2, nullptr, nullptr, nullptr,
       kIcmProofing | 0x40u, 1, 2, "m.icm", "p.icm", "t.icm"},
      {"proofing and matching on", kCmsEnableProofing, 1, 2, "", "", "", kIcmMatching | kIcmProofing | 0x40u, 1, 2,
       "m.icm", "p.icm", "t.icm"},
      {"only the printer profile", 0, 1, 2, "", "new.icm", "", kIcmMatching | 0x40u, 1, 2, "m.icm", "new.icm",
       "t.icm"},
      {"the rendering intent", 0, 3, 2, "", "", "", kIcmMatching | kIcmChanged | 0x40u, 3, 2, "m.icm", "p.icm",
       "t.icm"},
      {"the proofing intent", 0, 1, 0, "", "", "", kIcmMatching | kIcmChanged | 0x40u, 1, 0, "m.icm", "p.icm",
       "t.icm"},
      {"the monitor profile", 0, 1, 2, "C:\\m2.icm", "", "", kIcmMatching | kIcmChanged | 0x40u, 1, 2, "C:\\m2.icm",
       "p.icm", "t.icm"},
      {"the target profile", 0, 1, 2, "", "", "t2.icm", kIcmMatching | kIcmChanged | 0x40u, 1, 2, "m.icm", "p.icm",
       "t2.icm"},
      {"intents outside 0..3", 0, 9, -4, "", "", "", kIcmMatching | kIcmChanged | 0x40u, 1, 2, "m.icm", "p.icm",
       "t.icm"},
  };
  for (const auto& c : cases) {
    IcmSettings s = Zero();
    s.flags = kIcmMatching | 0x40u;
    s.renderIntent = 1;
    s.proofIntent = 2;
    std::strcpy(s.monitorProfile, "m.icm");
    std::strcpy(s.printerProfile, "p.icm");
    std::strcpy(s.targetProfile, "t.icm");
    IcmTakeChoice(&s, {c.dialogFlags, c.render, c.proof, c.monitor, c.printer, c.target});
    EXPECT_EQ(s.flags, c.flags) << c.name;
    EXPECT_EQ(s.renderIntent, c.renderAfter) << c.name;
    EXPECT_EQ(s.proofIntent, c.proofAfter) << c.name;
    EXPECT_STREQ(s.monitorProfile, c.monitorAfter) << c.name;
    EXPECT_STREQ(s.printerProfile, c.printerAfter) << c.name;
    EXPECT_STREQ(s.targetProfile, c.targetAfter) << c.name;
  }
}

// A name with a drive colon or a real backslash is taken as a path and copied unchanged; other
// names are joined to the directory. The scan must step over double-byte characters to tell the
// two apart.
TEST(IcmProfilePath, BareNamesComeFromTheColourDirectory) {
  const char kDir[] = "C:\\windows\\system32\\spool\\drivers\\color";
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"sRGB Color Space Profile.icm", "C:\\windows\\system32\\spool\\drivers\\color\\sRGB Color Space Profile.icm"},
      {"D:profile.icm", "D:profile.icm"},
      {"C:\\p\\x.icm", "C:\\p\\x.icm"},
      {"sub\\x.icm", "sub\\x.icm"},
      // "ソ" is 0x83 0x5C: its trail byte is no backslash.
      {"\x83\x5C.icm", "C:\\windows\\system32\\spool\\drivers\\color\\\x83\x5C.icm"},
      {"", "C:\\windows\\system32\\spool\\drivers\\color\\"},
  };
  for (const auto& c : cases) {
    char out[600];
    ASSERT_EQ(IcmProfilePath(c.name, kDir, out, sizeof out), 1) << c.name;
    EXPECT_STREQ(out, c.path);
  }
  // The joined path needs 39 + 1 + 11 characters and a terminator, 52 bytes. Offered 20, the
  // function gives 0 and clears the old "x", so no cut path is left behind.
  char small[20] = "x";
  EXPECT_EQ(IcmProfilePath("profile.icm", kDir, small, sizeof small), 0);
  EXPECT_STREQ(small, "");
}

TEST(IcmSrgb, EndPointsAndGammasAreTruncatedFixedPoint) {
  const IcmSrgbValues v = IcmSrgbEndPoints();
  EXPECT_EQ(v.red[0], 687194767);  // 0.64 * 2^30 = 687194767.36
  // 0.33 * 2^30 = 354334801.92, so this value tells truncation from rounding, which would give
  // 354334802.
  EXPECT_EQ(v.red[1], 354334801);
  EXPECT_EQ(v.red[2], 32212254);
  EXPECT_EQ(v.green[0], 322122547);
  EXPECT_EQ(v.green[1], 644245094);
  EXPECT_EQ(v.green[2], 107374182);
  EXPECT_EQ(v.blue[0], 161061273);
  EXPECT_EQ(v.blue[1], 64424509);
  EXPECT_EQ(v.blue[2], 848256040);
  // 0.45 * 2^16 = 29491.2: the gammas have 16 fraction bits where the end points have 30.
  EXPECT_EQ(v.gammaRed, 29491);
  EXPECT_EQ(v.gammaGreen, 29491);
  EXPECT_EQ(v.gammaBlue, 29491);
}

}  // namespace
