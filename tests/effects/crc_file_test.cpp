// The .CRC file: a hand-made file read and written byte for byte, a round
// trip, and damaged or hostile files refused with the record unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "effects/crct/crct_data.h"
#include "tests/rig/test_folder.h"

namespace {

void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
}

// A file as the tone curve writes it: four points (0, 10), (80, 90),
// (170, 200), (255, 250), two leftover slots, a falling table 1, method 1
// (straight), channel 1 (green), and run-time bytes left by an old writer.
std::vector<uint8_t> Fixture() {
  std::vector<uint8_t> bytes(kCrcFileBytes, 0);
  const int32_t points[6][2] = {{0, 10}, {80, 90}, {170, 200}, {255, 250}, {7, 7}, {9, 9}};
  for (int i = 0; i < 6; ++i) {
    PutInt(bytes, i * 8, points[i][0]);
    PutInt(bytes, i * 8 + 4, points[i][1]);
  }
  for (int i = 0; i < 256; ++i) bytes[80 + i] = static_cast<uint8_t>(255 - i);
  for (int i = 0; i < 256; ++i) bytes[380 + i] = static_cast<uint8_t>(i ^ 0x5A);
  bytes[340] = 0x77;  // the unused end of the first table slot
  PutInt(bytes, 680, 1);
  PutInt(bytes, 684, 1);
  PutInt(bytes, 688, 4);
  PutInt(bytes, 692, 0);
  PutInt(bytes, 696, 0);
  for (size_t i = kCrcCurveBytes; i < bytes.size(); ++i) bytes[i] = 0xEE;
  return bytes;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

// A record whose every byte says it has not been touched.
CrctData Sentinel() {
  CrctData r;
  std::memset(&r, 0xC3, sizeof(r));
  return r;
}

TEST(CrcFile, HandMadeFileReadAndWrittenByteForByte) {
  TestFolder folder;
  const std::vector<uint8_t> fixture = Fixture();
  WriteFile(folder.File("curve.crc"), fixture);
  CrctData r = Sentinel();
  ASSERT_EQ(CrcRead(folder.File("curve.crc").c_str(), &r), 1);
  EXPECT_EQ(r.pointCount, 4);
  EXPECT_EQ(r.method, kCrctStraight);
  EXPECT_EQ(r.channelMode, kCrctGreen);
  EXPECT_EQ(r.points[2][0], 170);
  EXPECT_EQ(r.points[2][1], 200);
  EXPECT_EQ(r.points[5][0], 9) << "slots beyond the count come from the file too";
  EXPECT_EQ(r.table1[0], 255);
  EXPECT_EQ(r.table1[255], 0);
  EXPECT_EQ(r.table2[1], 1 ^ 0x5A);
  for (uint8_t b : r.runtime) ASSERT_EQ(b, 0xC3) << "the run-time bytes stay the record's";

  ASSERT_EQ(CrcWrite(folder.File("again.crc").c_str(), &r), 1);
  std::vector<uint8_t> expected = fixture;
  std::fill(expected.begin() + kCrcCurveBytes, expected.end(), 0);
  EXPECT_EQ(ReadFile(folder.File("again.crc")), expected);
}

TEST(CrcFile, RoundTripAndReplacingAnOlderFile) {
  TestFolder folder;
  const std::string path = folder.File("round.CRC");
  WriteFile(path, std::vector<uint8_t>(5000, 0x41));  // an older, longer file is replaced whole
  CrctData r{};
  for (int i = 0; i < 256; ++i) r.table1[i] = static_cast<uint8_t>(i * 7);
  r.pointCount = 8;
  for (int i = 0; i < 8; ++i) r.points[i][0] = r.points[i][1] = i * 36;
  r.method = kCrctBezier;
  r.channelMode = kCrctRgb;
  std::memset(r.runtime, 0x99, sizeof(r.runtime));
  ASSERT_EQ(CrcWrite(path.c_str(), &r), 1);
  EXPECT_EQ(ReadFile(path).size(), static_cast<size_t>(kCrcFileBytes));
  CrctData back = Sentinel();
  ASSERT_EQ(CrcRead(path.c_str(), &back), 1);
  EXPECT_EQ(0, std::memcmp(&back, &r, kCrcCurveBytes));
  EXPECT_EQ(CrcWrite(folder.File("no such folder/x.crc").c_str(), &r), 0);
}

TEST(CrcFile, HostileFilesAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
  } cases[] = {
      {"nine points", [](std::vector<uint8_t>& b) { PutInt(b, 688, 9); }},
      {"two points", [](std::vector<uint8_t>& b) { PutInt(b, 688, 2); }},
      {"x of 300", [](std::vector<uint8_t>& b) { PutInt(b, 16, 300); }},
      {"negative y", [](std::vector<uint8_t>& b) { PutInt(b, 28, -1); }},
      {"707 bytes", [](std::vector<uint8_t>& b) { b.resize(707); }},
      {"channel 20", [](std::vector<uint8_t>& b) { PutInt(b, 684, 20); }},
      {"method 2", [](std::vector<uint8_t>& b) { PutInt(b, 680, 2); }},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"1 MB", [](std::vector<uint8_t>& b) { b.resize(1 << 20, 0); }},
  };
  TestFolder folder;
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Fixture();
    c.damage(bytes);
    WriteFile(folder.File("bad.crc"), bytes);
    CrctData r = Sentinel();
    const CrctData before = r;
    EXPECT_EQ(CrcRead(folder.File("bad.crc").c_str(), &r), 0) << c.name;
    EXPECT_EQ(0, std::memcmp(&r, &before, sizeof(r))) << c.name;
  }
  // A point beyond the count may hold anything; a file cut after byte 707
  // keeps the rest of the record.
  std::vector<uint8_t> bytes = Fixture();
  PutInt(bytes, 7 * 8, 300);
  bytes.resize(kCrcCurveBytes);
  WriteFile(folder.File("short.crc"), bytes);
  CrctData r = Sentinel();
  EXPECT_EQ(CrcRead(folder.File("short.crc").c_str(), &r), 1);
  EXPECT_EQ(r.points[7][0], 300);
  CrctData missing = Sentinel();
  EXPECT_EQ(CrcRead(folder.File("none.crc").c_str(), &missing), 0);
}

}  // namespace
