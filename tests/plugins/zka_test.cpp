// The layered zka/lmv files: a file made here byte by byte after the format
// description is read field by field; a three-layer document written by the
// writer comes back identical with its thumbnail and Exif block; broken
// files are refused.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/plugins/plug_harness.h"
#include "tests/rig/test_folder.h"

namespace {
// Lowest byte first: 350, or 0x15E, becomes 5E 01 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The low half goes first, so all eight bytes run from lowest to highest.
void Put64(std::vector<uint8_t>& out, uint64_t v) {
  Put32(out, static_cast<uint32_t>(v));
  Put32(out, static_cast<uint32_t>(v >> 32));
}
uint32_t Crc(const std::vector<uint8_t>& bytes) {
  return static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// A chunk is its four-character type, flags, a 64-bit payload length, the payload and a checksum
// of the payload alone: 20 bytes more than the payload. Flag 1 marks a chunk that a reader may
// skip. A shorter type needs padding, as in "END ", because four characters are copied regardless.
void Chunk(std::vector<uint8_t>& file, const char* type, uint32_t flags, const std::vector<uint8_t>& payload) {
  file.insert(file.end(), type, type + 4);
  Put32(file, flags);
  Put64(file, payload.size());
  file.insert(file.end(), payload.begin(), payload.end());
  Put32(file, Crc(payload));
}

// Builds a header of 48 + extra bytes that states its own length, so a reader can step over fields
// added by a later minor version.
std::vector<uint8_t> Header(uint16_t major, uint16_t minor, uint32_t extra, uint32_t layers) {
  std::vector<uint8_t> h = {0x89, 'L', 'M', 'V', 0x0D, 0x0A, 0x1A, 0x0A};
  h.push_back(static_cast<uint8_t>(major));
  h.push_back(static_cast<uint8_t>(major >> 8));
  h.push_back(static_cast<uint8_t>(minor));
  h.push_back(static_cast<uint8_t>(minor >> 8));
  Put32(h, 48 + extra);
  Put32(h, layers);
  // The two resolutions differ so that swapped axes would be noticed.
  Put32(h, 350);  // dpi
  Put32(h, 351);
  Put32(h, 1);   // current layer
  Put32(h, 13);  // remembered plane index
  // The fields so far take 36 bytes. Zeros fill up to 44 + extra, and the checksum of everything
  // before it takes the last four.
  h.resize(44 + extra, 0);
  Put32(h, Crc(h));
  return h;
}

// PlaneName(1, 0) is "p1-1". The payload and the checks both use it, so they cannot drift apart.
std::string PlaneName(int layer, int k) { return "p" + std::to_string(layer) + "-" + std::to_string(k + 1); }

// The values that LayerPayload and PlanePayload encode and the first test expects back. Plane
// numbers follow the file, where 0 is the colour picture and is not listed in planes.
struct HandLayer {
  int width, height, x, y, blend, transparency, flag;
  const char* name;
  std::vector<int> planes;  // present planes 1..7
};

// The fields have fixed widths: 36 bytes of numbers, 16 of mask settings, 256 of name, 40 of
// presence flags, 80 of plane names and 48 of mask uses, 476 in all. The order is part of the
// format.
std::vector<uint8_t> LayerPayload(int index, const HandLayer& l) {
  std::vector<uint8_t> p;
  // The cast keeps negative positions in two's complement: x = -3 is stored as FD FF FF FF.
  for (int v : {index, l.width, l.height, 24, l.x, l.y, l.blend, l.transparency, l.flag}) Put32(p, static_cast<uint32_t>(v));
  // The 0xFF at index 2 must come back as -1, which shows that the reader treats these bytes as
  // signed.
  for (int k = 0; k < 8; ++k) p.push_back(static_cast<uint8_t>(k == 2 ? 0xFF : k));      // mask-disabled
  for (int k = 0; k < 8; ++k) p.push_back(static_cast<uint8_t>(0x40 + k + index));     // fifth mask-use
  // The name must be shorter than 256 bytes so that a terminating zero remains.
  std::vector<uint8_t> name(256, 0);
  std::memcpy(name.data(), l.name, std::strlen(l.name));
  p.insert(p.end(), name.begin(), name.end());
  // Slot k stands for plane k + 1, so planes 1, 2 and 4 give 1, 1, 0, 1 and then zeros. The last
  // three of the ten slots stay 0, as plane numbers end at 7.
  for (int k = 0; k < 10; ++k) {
    bool present = false;
    for (int q : l.planes) present = present || q == k + 1;
    Put32(p, present ? 1 : 0);
  }
  for (int k = 0; k < 8; ++k) {
    const std::string n = PlaneName(index, k);
    p.insert(p.end(), n.begin(), n.end());
    // Each name fills exactly ten bytes: "p0-1" is followed by six zeros.
    p.resize(p.size() + 10 - n.size(), 0);
  }
  for (int k = 0; k < 48; ++k) p.push_back(static_cast<uint8_t>(k * 3 + index));
  return p;
}

// Colour byte c of pixel (x, y) of layer i, and byte of plane k.
uint8_t ColourAt(int i, int x, int y, int c) { return static_cast<uint8_t>(x * 7 + y * 13 + c * 50 + i * 30); }
// The factors make neighbouring pixels, planes and layers differ, so mixed-up data shows. Sums
// wrap at 256; plane 2 of layer 1 at (4, 3) holds 12 + 33 + 80 + 1 = 126.
uint8_t PlaneAt(int i, int k, int x, int y) { return static_cast<uint8_t>(x * 3 + y * 11 + k * 40 + i); }

// Packs one plane as separately compressed bands of rows: eight numbers, then the packed size of
// each band, then the bands. Plane 0 carries three colour bytes a pixel, the others one. Filter 1
// stores differences from the pixel to the left.
std::vector<uint8_t> PlanePayload(int index, int k, const HandLayer& l, uint32_t rows, uint32_t filter) {
  const uint32_t bpp = k == 0 ? 3 : 1;
  // Rounds up, so a short last band counts: 21 rows in bands of 5 make 5 bands, the last with one
  // row.
  const uint32_t count = (l.height + rows - 1) / rows;
  std::vector<uint8_t> p;
  for (uint32_t v : {static_cast<uint32_t>(index), static_cast<uint32_t>(k), static_cast<uint32_t>(l.width),
                     static_cast<uint32_t>(l.height), bpp, rows, count, filter})
    Put32(p, v);
  std::vector<std::vector<uint8_t>> bands;
  for (uint32_t b = 0; b < count; ++b) {
    std::vector<uint8_t> raw;
    // The height test ends the last band early; the bands before it have the full number of rows.
    for (int y = static_cast<int>(b * rows); y < l.height && y < static_cast<int>((b + 1) * rows); ++y) {
      std::vector<uint8_t> row;
      for (int x = 0; x < l.width; ++x) {
        if (k == 0)
          for (int c = 0; c < 3; ++c) row.push_back(ColourAt(index, x, y, c));
        else
          row.push_back(PlaneAt(index, k, x, y));
      }
      // Runs from right to left so that each left neighbour still has its original value: 10, 13,
      // 17 becomes 10, 3, 4. The first pixel stays as it is, which lets each row be decoded by
      // itself.
      if (filter == 1)
        for (size_t i = row.size() - 1; i >= bpp; --i) row[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
      raw.insert(raw.end(), row.begin(), row.end());
    }
    // compress needs room for the worst case and puts the true length into size, to which the
    // buffer is then cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    bands.push_back(packed);
  }
  // The sizes precede all the packed data, which is why the bands were collected first.
  for (const auto& b : bands) Put32(p, static_cast<uint32_t>(b.size()));
  for (const auto& b : bands) p.insert(p.end(), b.begin(), b.end());
  return p;
}

// The first layer has a multi-byte name and no extra planes. The second has a negative x, a height
// that its band sizes do not divide, and a gap at plane 3.
const HandLayer kHand[] = {
    {9, 7, 0, 0, 0, 0, 5, "背景", {}},
    {5, 21, -3, 4, 7, 128, 9, "layer two", {1, 2, 4}},
};

// 400 bytes of a wrapping pattern, compared byte for byte and never parsed by these tests.
std::vector<uint8_t> ExifBlock() {
  std::vector<uint8_t> e(400);
  for (size_t i = 0; i < e.size(); ++i) e[i] = static_cast<uint8_t>(i * 7);
  return e;
}

// The whole hand-made file, with `extra` chunks added before the planes.
std::vector<uint8_t> HandMade(const std::vector<uint8_t>& thumb, bool unknownCritical = false) {
  // The two layers announced here must match the LAYR chunks that follow, which in turn state the
  // sizes of the planes.
  std::vector<uint8_t> file = Header(1, 0, 0, 2);
  for (int i = 0; i < 2; ++i) Chunk(file, "LAYR", 0, LayerPayload(i, kHand[i]));
  Chunk(file, "THMB", 1, thumb);
  Chunk(file, "EXIF", 1, ExifBlock());
  Chunk(file, "XTRA", 1, {1, 2, 3});  // unknown, may be skipped
  // Flag 0 forbids skipping, so a reader that does not know this type has to refuse the file.
  if (unknownCritical) Chunk(file, "MUST", 0, {1});
  // Both colour layouts occur: layer 0 is one filtered band, since its 7 rows are fewer than 64,
  // and layer 1 is three unfiltered bands of 8, 8 and 5 rows.
  Chunk(file, "PLAN", 0, PlanePayload(0, 0, kHand[0], 64, 1));
  Chunk(file, "PLAN", 0, PlanePayload(1, 0, kHand[1], 8, 0));
  // The filter follows the plane number: plane 1 is filtered, planes 2 and 4 are not.
  for (int k : kHand[1].planes) Chunk(file, "PLAN", 0, PlanePayload(1, k, kHand[1], 5, k & 1));
  Chunk(file, "END ", 0, {});
  return file;
}

// Turns a file plane number from 1 to 7 into the plug-in's index: 1 stays 1, 2 becomes 0, and 3 to
// 7 become 2 to 6. The colour plane 0 must not be passed.
int PluginPlane(int k) { return k == 1 ? 1 : (k == 2 ? 0 : k - 1); }

// Copies of the zka plug-ins in their own folders, so their side files
// (exif.buf, tmb.jpg) stay within the test.
struct ZkaPlugins {
  // Declared first, so it is destroyed last, after the plug-ins that were loaded from inside it.
  TestFolder folder;
  std::string readerFolder, writerFolder;
  PlugLib reader, writer;
  ZkaPlugins() {
    const char sep = folder.Path().back();
    readerFolder = folder.File("file_r") + sep;
    writerFolder = folder.File("file_w") + sep;
    // The error code keeps create_directories from throwing. Nothing is reported here, so the
    // tests have to check that the plug-ins work.
    std::error_code ec;
    std::filesystem::create_directories(readerFolder, ec);
    std::filesystem::create_directories(writerFolder, ec);
    const std::string build = BuildFolder();
    CopyFile(PluginFile(build + "file_r" + sep, "l_zka"), PluginFile(readerFolder, "l_zka"));
    CopyFile(PluginFile(build + "file_w" + sep, "s_zka"), PluginFile(writerFolder, "s_zka"));
    reader.Load(PluginFile(readerFolder, "l_zka"));
    writer.Load(PluginFile(writerFolder, "s_zka"));
  }
};

TEST(Zka, HandMadeFileIsReadFieldByField) {
  ZkaPlugins z;
  ASSERT_TRUE(z.reader.Loaded());
  const std::vector<uint8_t> thumb = LoadBytes(FixtureFolder() + "photo.jpg");
  ASSERT_FALSE(thumb.empty());
  const std::string path = z.folder.File("hand.lmv");
  ASSERT_TRUE(SaveBytes(path, HandMade(thumb)));
  const std::string exifPath = z.readerFolder + "exif.buf";

  // Mode 1 also makes the reader write the Exif block beside its DLL, which is compared below; the
  // mode 0 read further down must not.
  const ReadResult r = ReadWith(z.reader, path, 1);
  ASSERT_NE(r.sizeResult, 0);
  ASSERT_NE(r.execResult, 0);
  EXPECT_TRUE(r.faults.empty()) << r.faults.front();
  ASSERT_EQ(r.head.count, 2);
  EXPECT_EQ(r.head.dpiX, 350);
  EXPECT_EQ(r.head.dpiY, 351);
  EXPECT_EQ(r.entries[0].rememberedPlane, 13);
  EXPECT_EQ(LoadBytes(exifPath), ExifBlock());
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const HandLayer& h = kHand[i];
    EXPECT_EQ(r.entries[i].width, h.width);
    EXPECT_EQ(r.entries[i].height, h.height);
    EXPECT_EQ(r.entries[i].bits, 24);
    const PlugLayerEntry& l = r.layers[i];
    EXPECT_STREQ(l.name, h.name);
    EXPECT_EQ(l.x, h.x);
    EXPECT_EQ(l.y, h.y);
    EXPECT_EQ(l.number, i);
    EXPECT_EQ(l.blend, h.blend);
    EXPECT_EQ(l.transparency, h.transparency);
    EXPECT_EQ(l.flag, h.flag);
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(l.maskDisabled[k], k == 2 ? -1 : k);
      EXPECT_EQ(l.maskUse5[k], 0x40 + k + i);
      const std::string name = PlaneName(i, k);
      // The extra byte compares the terminating zero too, so a longer name would not pass.
      EXPECT_EQ(std::memcmp(r.planes[i].names[k], name.c_str(), name.size() + 1), 0);
    }
    for (int k = 0; k < 48; ++k) EXPECT_EQ((&r.planes[i].maskUse[0][0])[k], k * 3 + i);
    const Picture& p = r.pictures[i];
    // Wrong bytes are counted and checked once, so a broken picture gives one failure and not
    // thousands.
    int wrong = 0;
    for (int y = 0; y < h.height; ++y)
      for (int x = 0; x < h.width; ++x)
        for (int c = 0; c < 3; ++c) wrong += p.Pixel(x, y)[2 - c] != ColourAt(i, x, y, c);
    for (int k = 1; k <= 7; ++k) {
      bool present = false;
      for (int q : h.planes) present = present || q == k;
      EXPECT_EQ(r.planes[i].present[k - 1], present ? 1 : 0) << "plane " << k;
      // Two numberings meet here: present is indexed by the file number less one, the pixel planes
      // by the plug-in's index.
      const std::vector<uint8_t>& got = p.planes[PluginPlane(k)];
      // This must stop the test on a mismatch, because the loop below indexes got without a check.
      ASSERT_EQ(got.empty(), !present) << "plane " << k;
      for (int y = 0; present && y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) wrong += got[static_cast<size_t>(y) * h.width + x] != PlaneAt(i, k, x, y);
    }
    EXPECT_EQ(wrong, 0);
  }

  // Opened for a preview or a single image: no side file.
  std::remove(exifPath.c_str());
  EXPECT_NE(ReadWith(z.reader, path, 0).execResult, 0);
  EXPECT_FALSE(FileThere(exifPath));

  // The quick preview is the thumbnail.
  char bmp[260] = {};
  // The call puts the path of a temporary BMP into bmp; the test deletes that file after reading
  // it.
  ASSERT_NE(FastImage(z.reader, path, bmp), 0);
  PlugLib bmpReader(PluginFile(BuildFolder() + "file_r" + z.folder.Path().back(), "l_bmp"));
  const ReadResult preview = ReadWith(bmpReader, bmp, 0);
  EXPECT_EQ(preview.entries.at(0).width, 64);
  EXPECT_EQ(preview.entries.at(0).height, 48);
  std::remove(bmp);
}

TEST(Zka, BrokenFilesAreRefused) {
  ZkaPlugins z;
  const std::vector<uint8_t> good = HandMade({0xFF, 0xD8, 0xFF, 0xD9});
  const std::string path = z.folder.File("bad.zka");
  // A file counts as refused when either the size or the Exec step fails. Even then the reader may
  // not have made a faulty callback.
  auto refused = [&](const std::vector<uint8_t>& bytes) {
    SaveBytes(path, bytes);
    const ReadResult r = ReadWith(z.reader, path, 0);
    EXPECT_TRUE(r.faults.empty()) << r.faults.front();
    return !(r.sizeResult && r.execResult);
  };
  // The intact file has to pass first, or the refusals below would prove nothing.
  ASSERT_FALSE(refused(good));
  EXPECT_TRUE(refused(HandMade({0xFF, 0xD8}, true))) << "unknown chunk that may not be skipped";
  std::vector<uint8_t> v2 = good;
  const std::vector<uint8_t> head2 = Header(2, 0, 0, 2);
  // Both headers are 48 bytes long and the new one has a valid checksum, so the version alone can
  // cause the refusal.
  std::copy(head2.begin(), head2.end(), v2.begin());
  EXPECT_TRUE(refused(v2)) << "major version 2";
  // A later minor version with a longer header is read.
  std::vector<uint8_t> minor = Header(1, 3, 8, 2);
  // The old 48-byte header is dropped and the 56-byte one put in its place; the chunks are
  // unchanged.
  minor.insert(minor.end(), good.begin() + 48, good.end());
  EXPECT_FALSE(refused(minor));
  // Cut anywhere.
  for (size_t size = 0; size < good.size(); size += 1 + size / 9) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(refused(std::vector<uint8_t>(good.begin(), good.begin() + size)));
  }
  // Any byte changed is noticed, except in the chunks a reader may skip
  // (thumbnail, Exif block, unknown ones), which a document load of mode 0
  // does not use.
  const std::string text(good.begin(), good.end());
  // HandMade writes the skippable chunks in one run, so the stretch from the first THMB to the
  // first PLAN covers them.
  const size_t skipFrom = text.find("THMB"), skipTo = text.find("PLAN");
  ASSERT_LT(skipFrom, skipTo);
  for (size_t i = 0; i < good.size(); i += 3) {
    if (i >= skipFrom && i < skipTo) continue;
    std::vector<uint8_t> bytes = good;
    // Exclusive or with a nonzero value changes the byte whatever it was.
    bytes[i] ^= 0x21;
    EXPECT_TRUE(refused(bytes)) << "byte " << i;
  }
}

TEST(Zka, ThreeLayerDocumentComesBackIdentical) {
  ZkaPlugins z;
  ASSERT_TRUE(z.writer.Loaded() && z.reader.Loaded());
  const std::vector<uint8_t> thumb = LoadBytes(FixtureFolder() + "dpi300.jpg");
  const std::vector<uint8_t> exif = ExifBlock();
  // The writer picks up both side files from beside its own DLL, so they must be there before the
  // save.
  SaveBytes(z.writerFolder + "tmb.jpg", thumb);
  SaveBytes(z.writerFolder + "exif.buf", exif);

  WriteJob job;
  job.dpiX = 200;
  job.dpiY = 150;
  job.currentLayer = 2;
  job.rememberedPlane = 17;
  // The sizes differ widely, down to a layer one pixel wide, so a mix-up between layers shows.
  const int sizes[3][2] = {{70, 130}, {33, 9}, {1, 66}};
  for (int i = 0; i < 3; ++i) {
    WriteLayer layer;
    layer.picture = MakePhoto(sizes[i][0], sizes[i][1], 10 + i);
    std::snprintf(layer.attributes.name, sizeof(layer.attributes.name), "レイヤー %d", i);
    // x runs -5, 5, 15, so one layer starts left of the picture.
    layer.attributes.x = i * 10 - 5;
    layer.attributes.y = 7 - i;
    layer.attributes.number = i;
    layer.attributes.written = 1;
    layer.attributes.blend = i * 4;
    layer.attributes.transparency = i * 100;
    layer.attributes.flag = 1000 + i;
    for (int k = 0; k < 8; ++k) {
      layer.attributes.maskDisabled[k] = static_cast<int8_t>(k == i ? 1 : 0);
      layer.attributes.maskUse5[k] = static_cast<uint8_t>(k * i);
      const std::string name = "m" + std::to_string(i) + std::to_string(k);
      std::memcpy(layer.planes.names[k], name.c_str(), name.size());
    }
    for (int k = 0; k < 48; ++k) (&layer.planes.maskUse[0][0])[k] = static_cast<uint8_t>(k ^ i);
    // Layer 0 has no extra planes, layer 1 its alpha, layer 2 alpha and masks.
    const std::vector<int> present = i == 0 ? std::vector<int>{} : i == 1 ? std::vector<int>{1} : std::vector<int>{1, 2, 5, 7};
    for (int k : present) {
      // The flag and the pixels must be set together: for k = 2 they are present[1] and planes[0].
      layer.planes.present[k - 1] = 1;
      layer.picture.planes[PluginPlane(k)] = MakePlane(sizes[i][0], sizes[i][1], k + i);
    }
    job.layers.push_back(layer);
  }
  const std::string path = z.folder.File("three.zka");
  const WriteResult w = WriteWith(z.writer, path, job);
  EXPECT_TRUE(w.faults.empty()) << w.faults.front();
  ASSERT_NE(w.execResult, 0);

  const ReadResult r = ReadWith(z.reader, path, 1);
  ASSERT_NE(r.execResult, 0);
  EXPECT_TRUE(r.faults.empty()) << r.faults.front();
  ASSERT_EQ(r.head.count, 3);
  EXPECT_EQ(r.head.dpiX, 200);
  EXPECT_EQ(r.head.dpiY, 150);
  EXPECT_EQ(r.entries[0].rememberedPlane, 17);
  EXPECT_EQ(LoadBytes(z.readerFolder + "exif.buf"), exif);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const WriteLayer& want = job.layers[i];
    const PlugLayerEntry& l = r.layers[i];
    EXPECT_STREQ(l.name, want.attributes.name);
    EXPECT_EQ(l.x, want.attributes.x);
    EXPECT_EQ(l.y, want.attributes.y);
    EXPECT_EQ(l.blend, want.attributes.blend);
    EXPECT_EQ(l.transparency, want.attributes.transparency);
    EXPECT_EQ(l.flag, want.attributes.flag);
    EXPECT_EQ(std::memcmp(l.maskDisabled, want.attributes.maskDisabled, 8), 0);
    EXPECT_EQ(std::memcmp(l.maskUse5, want.attributes.maskUse5, 8), 0);
    EXPECT_EQ(std::memcmp(r.planes[i].present, want.planes.present, sizeof(want.planes.present)), 0);
    EXPECT_EQ(std::memcmp(r.planes[i].names, want.planes.names, sizeof(want.planes.names)), 0);
    EXPECT_EQ(std::memcmp(r.planes[i].maskUse, want.planes.maskUse, sizeof(want.planes.maskUse)), 0);
    EXPECT_EQ(r.pictures[i].rgb, want.picture.rgb);
    // Absent planes are compared as well and must come back empty.
    for (int p = 0; p < 7; ++p) EXPECT_EQ(r.pictures[i].planes[p], want.picture.planes[p]) << "plug-in plane " << p;
  }
  // The thumbnail went in whole: the quick preview is its picture.
  char bmp[260] = {};
  ASSERT_NE(FastImage(z.reader, path, bmp), 0);
  std::remove(bmp);

  // Without the side files the document is still saved, without them.
  std::remove((z.writerFolder + "tmb.jpg").c_str());
  std::remove((z.writerFolder + "exif.buf").c_str());
  // The earlier read left this file behind; unless it is removed, the check that none is written
  // would fail.
  std::remove((z.readerFolder + "exif.buf").c_str());
  ASSERT_NE(WriteWith(z.writer, path, job).execResult, 0);
  EXPECT_NE(ReadWith(z.reader, path, 1).execResult, 0);
  EXPECT_FALSE(FileThere(z.readerFolder + "exif.buf"));
  // With no thumbnail stored there is no quick preview, which the reader reports as 0.
  EXPECT_EQ(FastImage(z.reader, path, bmp), 0);
}
}  // namespace
