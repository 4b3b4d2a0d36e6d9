// Hostile files: damaged copies of valid ones and files that claim absurd
// sizes. Every reader refuses them or reads them within the picture's
// bounds; none crashes, overruns or takes the address space.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#define PSAPI_VERSION 2
#include <windows.h>
#include <psapi.h>
#endif

#include "tests/plugins/plug_harness.h"
#include "tests/rig/test_folder.h"

namespace {
std::string Reader(const std::string& name) {
  return PluginFile(BuildFolder() + "file_r" + BuildFolder().back(), name);
}

struct Source {
  const char* file;  // a fixture, or "" for a zka written here
  const char* reader;
};

const Source kSources[] = {
    {"rgb.png", "l_png"},     {"interlaced.png", "l_png"}, {"pal4.png", "l_png"},     {"photo.jpg", "l_jpg"},
    {"progressive.jpg", "l_jpg"}, {"lzw.tif", "l_tif"},    {"tiled.tif", "l_tif"},    {"jpeg.tif", "l_tif"},
    {"palette.tif", "l_tif"}, {"orient-RightTop.tif", "l_tif"}, {"rle8.bmp", "l_bmp"}, {"alpha.bmp", "l_bmp"},
    {"", "l_zka"},
};

std::vector<uint8_t> SmallZka(const std::string& folder) {
  PlugLib writer(PluginFile(BuildFolder() + "file_w" + BuildFolder().back(), "s_zka"));
  WriteJob job = FlatJob(MakePhoto(20, 70, 4), 72);
  job.layers[0].planes.present[0] = 1;
  job.layers[0].picture.planes[PLUG_PLANE_ALPHA] = MakePlane(20, 70, 1);
  const std::string path = folder + "small.zka";
  WriteWith(writer, path, job);
  return LoadBytes(path);
}

TEST(Hostile, DamagedFilesNeverCrashAReader) {
  TestFolder folder;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  for (const Source& s : kSources) {
    SCOPED_TRACE(s.reader + std::string(" ") + s.file);
    PlugLib lib(Reader(s.reader));
    ASSERT_TRUE(lib.Loaded());
    const std::vector<uint8_t> good = s.file[0] ? LoadBytes(FixtureFolder() + s.file) : SmallZka(folder.Path());
    ASSERT_FALSE(good.empty());
    const std::string path = folder.File(std::string("damaged.") + (s.file[0] ? s.file : "x.zka"));
    for (int round = 0; round < 120; ++round) {
      std::vector<uint8_t> bytes = good;
      if (round % 4 == 0) {
        bytes.resize(next() % bytes.size());
      } else {
        // A few bytes changed, mostly near the front where the headers are.
        const int changes = 1 + static_cast<int>(next() % 4);
        for (int c = 0; c < changes; ++c) {
          const size_t span = (next() & 1) ? bytes.size() : std::min<size_t>(bytes.size(), 256);
          bytes[next() % span] = static_cast<uint8_t>(next());
        }
      }
      ASSERT_TRUE(SaveBytes(path, bytes));
      const ReadResult r = ReadWith(lib, path, 0);
      ASSERT_TRUE(r.faults.empty()) << "round " << round << ": " << r.faults.front();
    }
  }
}

// Big-endian 16-bit sides patched into a JPEG's frame header.
std::vector<uint8_t> JpegWithSides(std::vector<uint8_t> bytes, int width, int height) {
  for (size_t i = 2; i + 9 < bytes.size() && bytes[i] == 0xFF;) {
    const int marker = bytes[i + 1];
    if (marker == 0xC0 || marker == 0xC2) {
      bytes[i + 5] = static_cast<uint8_t>(height >> 8);
      bytes[i + 6] = static_cast<uint8_t>(height);
      bytes[i + 7] = static_cast<uint8_t>(width >> 8);
      bytes[i + 8] = static_cast<uint8_t>(width);
      break;
    }
    i += 2 + ((bytes[i + 2] << 8) | bytes[i + 3]);
  }
  return bytes;
}

// The IHDR of a PNG with other sides (and its CRC made right).
std::vector<uint8_t> PngWithSides(std::vector<uint8_t> bytes, uint32_t width, uint32_t height, bool interlaced);

TEST(Hostile, AbsurdSizesFailCleanly) {
  TestFolder folder;
  PlugLib jpeg(Reader("l_jpg")), png(Reader("l_png")), tif(Reader("l_tif"));
  const std::vector<uint8_t> photo = LoadBytes(FixtureFolder() + "photo.jpg");
  const std::vector<uint8_t> progressive = LoadBytes(FixtureFolder() + "progressive.jpg");
  const std::vector<uint8_t> rgb = LoadBytes(FixtureFolder() + "rgb.png");
  struct Claim {
    const char* name;
    const PlugLib* lib;
    std::vector<uint8_t> bytes;
    bool sizeOk;  // the header alone is acceptable
  };
  const Claim claims[] = {
      {"jpeg over 30000", &jpeg, JpegWithSides(photo, 30001, 40), false},
      // A header of 30000 x 30000 over a few rows of data: the data run out.
      {"jpeg 30000 square", &jpeg, JpegWithSides(photo, 30000, 30000), true},
      // A progressive picture keeps every coefficient: far past the memory cap.
      {"progressive 30000 square", &jpeg, JpegWithSides(progressive, 30000, 30000), true},
      {"png over 30000", &png, PngWithSides(rgb, 30001, 48, false), false},
      {"png 30000 square", &png, PngWithSides(rgb, 30000, 30000, false), true},
      // Interlaced rows are kept whole: past the buffer cap.
      {"interlaced png 30000 square", &png, PngWithSides(rgb, 30000, 30000, true), true},
  };
  for (const Claim& c : claims) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File("claim");
    ASSERT_TRUE(SaveBytes(path, c.bytes));
    const ReadResult r = ReadWith(*c.lib, path, 0);
    EXPECT_EQ(r.sizeResult != 0, c.sizeOk);
    EXPECT_EQ(r.execResult, 0);
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
  }
  // TIFF sides from the first directory.
  std::vector<uint8_t> tiff = LoadBytes(FixtureFolder() + "lzw.tif");
  const uint32_t ifd = tiff[4] | tiff[5] << 8 | tiff[6] << 16 | static_cast<uint32_t>(tiff[7]) << 24;
  const int count = tiff[ifd] | tiff[ifd + 1] << 8;
  for (const uint32_t side : {30001u, 30000u}) {
    std::vector<uint8_t> bytes = tiff;
    for (int e = 0; e < count; ++e) {
      uint8_t* entry = &bytes[ifd + 2 + 12 * e];
      const int tag = entry[0] | entry[1] << 8;
      const int type = entry[2] | entry[3] << 8;
      if (tag == 256 || tag == 257) {
        if (type == 3) entry[8] = static_cast<uint8_t>(side), entry[9] = static_cast<uint8_t>(side >> 8);
        else for (int k = 0; k < 4; ++k) entry[8 + k] = static_cast<uint8_t>(side >> (8 * k));
      }
    }
    SCOPED_TRACE(side);
    ASSERT_TRUE(SaveBytes(folder.File("claim.tif"), bytes));
    const ReadResult r = ReadWith(tif, folder.File("claim.tif"), 0);
    EXPECT_EQ(r.execResult, 0);
    if (side > 30000) {
      EXPECT_EQ(r.sizeResult, 0);
    }
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
  }
}

// The memory the process holds (its resident set) now, and the most it has
// held since the last call of Now. Natively Now also resets that peak; on
// Windows the peak is that of the whole run, so a case counts only when it
// goes past it.
struct ResidentBytes {
  static uint64_t Now() { return Read(false); }
  static uint64_t Peak() { return Read(true); }

 private:
  static uint64_t Read(bool peak) {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize;
#else
    if (!peak)
      if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
      }
    uint64_t kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
      char line[256];
      while (std::fgets(line, sizeof(line), f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtoull(line + 6, nullptr, 10);
      std::fclose(f);
    }
    return kb * 1024;
#endif
  }
};

// A PNG that ends inside its second chunk, which claims length bytes.
std::vector<uint8_t> PngClaimingChunk(const char* type, uint32_t length);

// However long a chunk says it is, the reader refuses the file without
// making room for it.
TEST(Hostile, PngChunksClaimingGigabytesTakeNoMemory) {
  TestFolder folder;
  PlugLib png(Reader("l_png"));
  ASSERT_TRUE(png.Loaded());
  const uint64_t cap = 64u << 20;
  for (const char* type : {"tEXt", "zTXt", "iTXt", "eXIf", "iCCP", "sPLT", "pCAL", "sCAL", "vpAg", "prVt"})
    for (const uint32_t length : {0x7FFFFFF0u, 0x30000000u}) {
      SCOPED_TRACE(std::string(type) + " " + std::to_string(length));
      const std::string path = folder.File("chunk.png");
      const std::vector<uint8_t> bytes = PngClaimingChunk(type, length);
      ASSERT_EQ(bytes.size(), 52u);
      ASSERT_TRUE(SaveBytes(path, bytes));
      const uint64_t before = ResidentBytes::Now();
      const ReadResult r = ReadWith(png, path, 0);
      const uint64_t peak = ResidentBytes::Peak();
      EXPECT_EQ(r.sizeResult, 0);
      EXPECT_EQ(r.execResult, 0);
      EXPECT_LT(peak > before ? peak - before : 0, cap);
      EXPECT_TRUE(r.faults.empty()) << r.faults.front();
    }
}
}  // namespace

#include <zlib.h>

namespace {
std::vector<uint8_t> PngWithSides(std::vector<uint8_t> bytes, uint32_t width, uint32_t height, bool interlaced) {
  // IHDR: length at 8, type at 12, data at 16 (13 bytes), CRC at 29.
  for (int k = 0; k < 4; ++k) {
    bytes[16 + k] = static_cast<uint8_t>(width >> (24 - 8 * k));
    bytes[20 + k] = static_cast<uint8_t>(height >> (24 - 8 * k));
  }
  bytes[28] = interlaced ? 1 : 0;
  const uint32_t crc = static_cast<uint32_t>(crc32(0, &bytes[12], 17));
  for (int k = 0; k < 4; ++k) bytes[29 + k] = static_cast<uint8_t>(crc >> (24 - 8 * k));
  return bytes;
}
}  // namespace

namespace {
void PutChunk(std::vector<uint8_t>* out, const char* type, uint32_t length, const std::vector<uint8_t>& data,
              bool withCrc) {
  for (int k = 0; k < 4; ++k) out->push_back(static_cast<uint8_t>(length >> (24 - 8 * k)));
  const size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  if (!withCrc) return;
  const uint32_t crc = static_cast<uint32_t>(crc32(0, &(*out)[start], static_cast<uInt>(out->size() - start)));
  for (int k = 0; k < 4; ++k) out->push_back(static_cast<uint8_t>(crc >> (24 - 8 * k)));
}

std::vector<uint8_t> PngClaimingChunk(const char* type, uint32_t length) {
  std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(&bytes, "IHDR", 13, {0, 0, 0, 16, 0, 0, 0, 16, 8, 2, 0, 0, 0}, true);
  // The start of the claimed data: a keyword and its separator, as each
  // of the text, profile and palette chunks begins.
  PutChunk(&bytes, type, length, {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0, 0, 0}, false);
  return bytes;
}
}  // namespace
