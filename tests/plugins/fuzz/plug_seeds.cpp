// Writes the seed corpora of the plug-in fuzz targets: BMP files of every
// kind the reader takes (bmp/), TIFF files made with libtiff in many layouts
// and orientations (tiff/), zka files made by the zka writer (zka/), JPEG
// files made by the JPEG writer, with Exif orientations added (jpeg/), and
// PNG files made by the PNG writer, with and without alpha and with extra
// chunks (png/).
// Usage: plug_seeds FOLDER
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <tiffio.h>

#include <zlib.h>

#include "plugins/codec/jpeg_write.h"
#include "plugins/codec/plug_io.h"
#include "plugins/codec/png_write.h"
#include "plugins/codec/tiff_glue.h"
#include "plugins/codec/zka_write.h"
#include "tests/plugins/bmp_bytes.h"
#include "tests/plugins/test_records.h"

namespace {
// True only when every byte was written and the close succeeded too, because buffered bytes may
// fail as late as the close. fclose stands first in the last line so that the file is closed after
// a short write as well.
bool Save(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) { return Save(path, bytes.data(), bytes.size()); }

// Makes 18 files when all goes well: two for each of three indexed depths, ten from the table of
// direct colour layouts and two run-length coded ones. Like the other makers here it returns how
// many were saved, which main checks.
int BmpSeeds(const std::string& folder) {
  int made = 0;
  auto add = [&](const char* name, BmpFields s) { made += Save(folder + name, BuildBmpBytes(s)); };
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080,
                                         0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x112233, 0x445566, 0x778899};
  auto rows = [](int w, int h, int bits, bool down) {
    return PackBmpRows(w, h, bits, down, [bits](int x, int y) {
      // A multiplicative hash of the position, cut to the pixel's depth: x = 1, y = 0 at 4 bits
      // keeps the low four bits of 37 * 2654435761, which are 5. 32 bits are left whole, as a
      // shift by 32 would be undefined.
      const uint32_t v = static_cast<uint32_t>(x * 37 + y * 101) * 2654435761u;
      return bits < 32 ? v & ((1u << bits) - 1) : v;
    });
  };
  for (int bits : {1, 4, 8}) {
    BmpFields s;
    s.width = 9;
    s.height = 5;
    s.bits = static_cast<uint16_t>(bits);
    // 1 bit gets 2 colours, 4 and 8 bits get 16. The 8-bit pixel values run past 15, so that file
    // has pixels beyond the colours it lists.
    s.palette.assign(palette.begin(), palette.begin() + (bits == 1 ? 2 : 16));
    s.clrUsed = static_cast<uint32_t>(s.palette.size());
    s.data = rows(9, 5, bits, false);
    add(("indexed" + std::to_string(bits) + ".bmp").c_str(), s);
    // The second file of each depth differs from the first in its header size alone: 12 bytes is
    // the old core header, 64 the longer OS/2 one.
    s.headerSize = bits == 8 ? 12 : 64;
    add(("old" + std::to_string(bits) + ".bmp").c_str(), s);
  }
  // One row for each file. The masks go red, green, blue, alpha and matter for the compressions 3
  // and 6, which are the bit field kinds; a negative height means rows stored from the top down.
  const struct {
    const char* name;
    uint32_t header;
    int bits;
    uint32_t compression;
    uint32_t masks[4];
    int height;
  } direct[] = {
      {"rgb24.bmp", 40, 24, 0, {}, 4},           {"core24.bmp", 12, 24, 0, {}, 4},
      {"v5down24.bmp", 124, 24, 0, {}, -4},      {"rgb16.bmp", 40, 16, 0, {}, 4},
      {"f565.bmp", 40, 16, 3, {0xF800, 0x7E0, 0x1F, 0}, 4}, {"v4a4444.bmp", 108, 16, 3, {0xF00, 0xF0, 0xF, 0xF000}, 4},
      {"rgb32.bmp", 40, 32, 0, {}, 4},           {"v5a32.bmp", 124, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, 4},
      {"af32.bmp", 40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, 4}, {"f10.bmp", 52, 32, 3, {0x3FF00000, 0xFFC00, 0x3FF, 0}, 4},
  };
  for (const auto& d : direct) {
    BmpFields s;
    s.headerSize = d.header;
    s.width = 7;
    s.height = d.height;
    s.bits = static_cast<uint16_t>(d.bits);
    s.compression = d.compression;
    std::memcpy(s.masks, d.masks, sizeof(s.masks));
    s.ppm = 2835;
    // The data hold 4 rows for either sign of the height; the sign only picks the order in which
    // they are packed.
    s.data = rows(7, 4, d.bits, d.height < 0);
    add(d.name, s);
  }
  BmpFields rle8;
  rle8.width = 6;
  rle8.height = 4;
  rle8.bits = 8;
  rle8.compression = 1;
  rle8.palette = palette;
  rle8.clrUsed = 16;
  // Three pixels of 5, then 1, 2, 3 as literals with a byte of padding, end the first row of 6.
  // Two of 7 follow, a jump of 2 right and 1 row on, two of 9 and a row end. The last row has four
  // literals, which need no padding, and then the end mark. So runs, literals, jumps and both end
  // codes all occur.
  rle8.data = {3, 5, 0, 3, 1, 2, 3, 0, 0, 0, 2, 7, 0, 2, 2, 1, 2, 9, 0, 0, 0, 4, 10, 11, 12, 13, 0, 1};
  add("rle8.bmp", rle8);
  // A copy, so the 16 colours and clrUsed carry over; only the sides, the depth, the compression
  // and the data change.
  BmpFields rle4 = rle8;
  rle4.width = 5;
  rle4.height = 2;
  rle4.bits = 4;
  rle4.compression = 2;
  // The run of 5 alternates the two halves of 0x12 and gives 1, 2, 1, 2, 1. The second row has the
  // three literals 3, 4, 5 in two bytes and stops short of its width of 5.
  rle4.data = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
  add("rle4.bmp", rle4);
  return made;
}

// One TIFF file to write. With alpha set, spp has to count the alpha sample as well, as in
// rgba.tif with 4.
struct TiffLayout {
  const char* name;
  int width, height, spp, bps;
  uint16_t photometric, compression, orientation;
  bool tiled, alpha, twoPages;
};

// Writes the layout into io through libtiff and tells whether each step worked. The TIFF is closed
// on failure too, and the caller reads io only after that, when libtiff has written out what it
// still held. The tags are set anew for each page, because TIFFWriteDirectory starts an empty
// directory.
bool WriteTiff(PlugIo& io, const TiffLayout& t) {
  TIFF* tif = PlugTiffOpen(&io, "w");
  if (!tif) return false;
  bool ok = true;
  for (int page = 0; page < (t.twoPages ? 2 : 1) && ok; ++page) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, t.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, t.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, t.spp);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, t.bps);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, t.photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, t.compression);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, t.orientation);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 150.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 150.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (t.alpha) {
      const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
      TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    // Room for three runs of 2^bps values, red, then green, then blue: 48 at 4 bits, with green
    // from 16 and blue from 32. Other photometrics leave it unused.
    std::vector<uint16_t> map(3u << t.bps);
    if (t.photometric == PHOTOMETRIC_PALETTE) {
      for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint16_t>(i * 40503u);
      const size_t n = 1u << t.bps;
      TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + n, map.data() + 2 * n);
    }
    // Rounded up to whole bytes: 21 pixels of 1 bit take 3 bytes, 13 pixels of 4 bits take 7.
    const size_t rowBytes = (static_cast<size_t>(t.width) * t.spp * t.bps + 7) / 8;
    std::vector<uint8_t> pixels(rowBytes * t.height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 13 + page * 90);
    if (t.tiled) {
      TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
      TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
      // libtiff works the size out from the tags, so the tile sides and the sample layout must be
      // set before this call. Tiles at the right and bottom edges are written whole: 19 x 13 takes
      // two tiles of 16 x 16.
      const size_t tileBytes = static_cast<size_t>(TIFFTileSize(tif));
      std::vector<uint8_t> tile(tileBytes, 0x55);
      for (uint32_t y = 0; y < static_cast<uint32_t>(t.height) && ok; y += 16)
        for (uint32_t x = 0; x < static_cast<uint32_t>(t.width) && ok; x += 16)
          ok = TIFFWriteTile(tif, tile.data(), x, y, 0, 0) >= 0;
    } else {
      // Strips of 8 rows split a picture of 13 rows into 8 and 5. JPEG compression needs a
      // multiple of 8 here. The rows are written in order, as compressed strips demand.
      TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8);
      for (int y = 0; y < t.height && ok; ++y) ok = TIFFWriteScanline(tif, &pixels[rowBytes * y], y, 0) >= 0;
    }
    ok = ok && TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
  return ok;
}

// Up to 20 files: the 13 layouts and the first of them again in orientations 2 to 8. A layout that
// cannot be written is left out and lowers the count, but does not stop the rest.
int TiffSeeds(const std::string& folder) {
  const TiffLayout layouts[] = {
      {"rgb-lzw.tif", 19, 13, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, 1, false, false, false},
      {"rgb-tiled.tif", 19, 13, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_NONE, 1, true, false, false},
      {"rgba.tif", 11, 9, 4, 8, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, 1, false, true, false},
      {"rgb16.tif", 11, 9, 3, 16, PHOTOMETRIC_RGB, COMPRESSION_NONE, 1, false, false, false},
      {"grey8.tif", 17, 6, 1, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS, 1, false, false, false},
      {"grey16.tif", 17, 6, 1, 16, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 1, false, false, false},
      {"grey2.tif", 17, 6, 1, 2, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 1, false, false, false},
      {"bilevel.tif", 21, 7, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, 1, false, false, false},
      {"palette4.tif", 13, 5, 1, 4, PHOTOMETRIC_PALETTE, COMPRESSION_NONE, 1, false, false, false},
      {"palette8.tif", 13, 5, 1, 8, PHOTOMETRIC_PALETTE, COMPRESSION_LZW, 1, false, false, false},
      {"jpeg.tif", 24, 16, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_JPEG, 1, false, false, false},
      {"two-pages.tif", 9, 9, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_NONE, 1, false, false, true},
      {"grey-turned.tif", 7, 5, 1, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 6, false, false, false},
  };
  int made = 0;
  for (const TiffLayout& t : layouts) {
    PlugMemoryIo io;
    if (WriteTiff(io, t)) made += Save(folder + t.name, io.Data(), static_cast<size_t>(io.Size()));
  }
  for (uint16_t o = 2; o <= 8; ++o) {
    // The first layout has orientation 1 already and unequal sides, 19 x 13, so a turn that
    // forgets to swap them shows.
    TiffLayout t = layouts[0];
    t.orientation = o;
    PlugMemoryIo io;
    if (WriteTiff(io, t)) made += Save(folder + "orient" + std::to_string(o) + ".tif", io.Data(), static_cast<size_t>(io.Size()));
  }
  return made;
}

// The pixels handed to the zka writer. The callbacks get no context, so each value is worked out
// from the position, layer and plane alone.
struct ZkaSource {
  int width[3];
  static int PLUG_CALL Line(int y, int x0, int x1, uint8_t* out, int layer) {
    for (int x = x0; x <= x1; ++x, out += 3)
      out[0] = static_cast<uint8_t>(x * 9 + y), out[1] = static_cast<uint8_t>(y * 5 + layer), out[2] = static_cast<uint8_t>(x ^ y);
    return 1;
  }
  static int PLUG_CALL Plane(int y, int x0, int x1, uint8_t* out, int layer, int plane) {
    for (int x = x0; x <= x1; ++x) *out++ = static_cast<uint8_t>(x + y * plane + layer);
    return 1;
  }
  // The layers written here have 24 bits and so no palette to give.
  static int PLUG_CALL Palette(PlugRgbQuad*) { return 0; }
};

int ZkaSeeds(const std::string& folder) {
  int made = 0;
  const int sizes[3][2] = {{12, 70}, {5, 3}, {1, 9}};
  // One and three layers, each without and with the extras, make the four files main expects.
  for (int layers = 1; layers <= 3; layers += 2) {
    for (int extras = 0; extras < 2; ++extras) {
      TestRecords records;
      PlugImageInfo* info = records.Image();
      PlugPlaneEntry* plane = records.Planes();
      PlugLayerEntry* layer = records.Layers();
      info->count = layers;
      info->dpiX = info->dpiY = 96;
      for (int i = 0; i < layers; ++i) {
        PlugImageEntry* e = PlugImageEntryAt(info, i);
        e->width = sizes[i][0];
        e->height = sizes[i][1];
        e->bits = 24;
        std::snprintf(layer[i].name, sizeof(layer[i].name), "layer %d", i);
        layer[i].x = i * 3;
        layer[i].blend = i;
        // The first layer gets no planes. The layer number then serves as a plane number: layer 1
        // has planes 0 and 1, layer 2 has planes 0 and 2.
        if (i > 0) plane[i].present[0] = plane[i].present[i] = 1;
      }
      const PlugWriteCallbacks callbacks{ZkaSource::Line, ZkaSource::Plane, ZkaSource::Palette};
      // Just a JPEG's start and end markers, with no picture between them.
      const uint8_t thumb[] = {0xFF, 0xD8, 0xFF, 0xD9};
      std::vector<uint8_t> exif(328, 7);
      // Takes plain pointers, so thumb and exif are declared outside the if and live until
      // ZkaWrite has returned.
      ZkaExtras more;
      if (extras) {
        more.thumb = thumb;
        more.thumbBytes = sizeof(thumb);
        more.exif = exif.data();
        more.exifBytes = exif.size();
      }
      PlugMemoryIo io;
      if (ZkaWrite(io, info, plane, layer, &callbacks, more, nullptr))
        made += Save(folder + "doc" + std::to_string(layers) + "-" + std::to_string(extras) + ".zka", io.Data(),
                     static_cast<size_t>(io.Size()));
    }
  }
  return made;
}
}  // namespace

// A small picture for the writers: shading with an alpha ramp.
struct SeedRows {
  // The row callbacks are told only y, so they take the row's length from here, through the
  // context.
  int width;
  static int Row(void* context, int y, uint8_t* bgr) {
    const int w = static_cast<SeedRows*>(context)->width;
    for (int x = 0; x < w; ++x, bgr += 3)
      bgr[0] = static_cast<uint8_t>(x * 11 + y), bgr[1] = static_cast<uint8_t>(y * 7), bgr[2] = static_cast<uint8_t>(x ^ y);
    return 1;
  }
  static int Alpha(void* context, int y, uint8_t* alpha) {
    const int w = static_cast<SeedRows*>(context)->width;
    // Cut to 8 bits, so the ramp starts over: in row 0, x = 11 gives 253 and x = 12 gives 276 -
    // 256 = 20.
    for (int x = 0; x < w; ++x) alpha[x] = static_cast<uint8_t>(x * 23 + y * 3);
    return 1;
  }
};

// The source points at rows, which must outlive the encoder's use of it. The callers keep it in a
// local beside the encode call.
PlugRowSource SeedSource(SeedRows* rows, int width, int height, bool alpha) {
  rows->width = width;
  PlugRowSource source;
  source.width = width;
  source.height = height;
  source.dpiX = source.dpiY = 72;
  source.row = SeedRows::Row;
  source.alpha = alpha ? SeedRows::Alpha : nullptr;
  source.context = rows;
  return source;
}

// Four sizes, each saved plain and with the orientations 2, 5 and 8, make the 16 files main
// expects; a failed encode loses all four of its size.
int JpegSeeds(const std::string& folder) {
  int made = 0;
  const int sizes[][2] = {{16, 8}, {9, 17}, {33, 5}, {1, 1}};
  for (const auto& s : sizes) {
    SeedRows rows;
    PlugMemoryIo io;
    if (!JpegEncode(io, SeedSource(&rows, s[0], s[1], false), 75, nullptr)) continue;
    const std::vector<uint8_t> plain(io.Data(), io.Data() + io.Size());
    const std::string name = std::to_string(s[0]) + "x" + std::to_string(s[1]);
    made += Save(folder + name + ".jpg", plain);
    // An Exif segment with each orientation, behind the SOI.
    for (int o = 2; o <= 8; o += 3) {
      // The segment is 36 bytes long and its length field says 34, as the two marker bytes do not
      // count. Inside is a little-endian TIFF header and one directory entry, tag 0x0112, whose
      // value is the orientation. A change in size must be matched in the length.
      const uint8_t app1[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                              0x12, 0x01, 3, 0, 1, 0, 0, 0, static_cast<uint8_t>(o), 0, 0, 0, 0, 0, 0, 0};
      std::vector<uint8_t> turned(plain.begin(), plain.begin() + 2);
      turned.insert(turned.end(), app1, app1 + sizeof(app1));
      turned.insert(turned.end(), plain.begin() + 2, plain.end());
      made += Save(folder + name + "-o" + std::to_string(o) + ".jpg", turned);
    }
  }
  return made;
}

// A chunk of a PNG file with its CRC.
void PutPngChunk(std::vector<uint8_t>* out, const char* type, const std::string& data) {
  // The length and the CRC are big-endian. The length counts the data alone, without type or CRC.
  const uint32_t length = static_cast<uint32_t>(data.size());
  for (int k = 0; k < 4; ++k) out->push_back(static_cast<uint8_t>(length >> (24 - 8 * k)));
  // Taken after the length, because the CRC covers the type and the data but not the length.
  const size_t start = out->size();
  out->insert(out->end(), type, type + 4);
  out->insert(out->end(), data.begin(), data.end());
  const uint32_t crc = static_cast<uint32_t>(crc32(0, out->data() + start, static_cast<uInt>(out->size() - start)));
  for (int k = 0; k < 4; ++k) out->push_back(static_cast<uint8_t>(crc >> (24 - 8 * k)));
}

// Three sizes, without and with alpha, each saved plain and with extra chunks: the 12 files main
// expects.
int PngSeeds(const std::string& folder) {
  int made = 0;
  const int sizes[][2] = {{16, 8}, {9, 17}, {1, 1}};
  for (const auto& s : sizes)
    for (const bool alpha : {false, true}) {
      SeedRows rows;
      PlugMemoryIo io;
      if (!PngEncode(io, SeedSource(&rows, s[0], s[1], alpha), nullptr)) continue;
      const std::vector<uint8_t> plain(io.Data(), io.Data() + io.Size());
      const std::string name = std::to_string(s[0]) + "x" + std::to_string(s[1]) + (alpha ? "-alpha" : "");
      made += Save(folder + name + ".png", plain);
      // The chunks the reader skips, behind the header (8 + 25 bytes).
      std::vector<uint8_t> extra(plain.begin(), plain.begin() + 33);
      // The length is passed because the text has a zero byte inside, where a plain string literal
      // would end: 7 letters, the zero and 4 more make 12.
      PutPngChunk(&extra, "tEXt", std::string("Comment\0seed", 12));
      // The keyword and its zero, the compression method 0, then 8 bytes of zlib stream that
      // unpack to nothing.
      PutPngChunk(&extra, "zTXt", std::string("Comment\0\0\x78\x9C\x03\x00\x00\x00\x00\x01", 17));
      PutPngChunk(&extra, "vpAg", std::string(9, '\1'));
      // Without alpha, three 16-bit samples, 1, 2 and 3, as an RGB picture has them; with alpha, a
      // chunk of no data.
      PutPngChunk(&extra, "tRNS", alpha ? std::string() : std::string("\0\1\0\2\0\3", 6));
      extra.insert(extra.end(), plain.begin() + 33, plain.end());
      made += Save(folder + name + "-chunks.png", extra);
    }
  return made;
}

// Ends with 2 for a missing argument, 1 when a folder cannot be made or too few seeds were saved,
// and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: plug_seeds FOLDER\n");
    return 2;
  }
  const std::string root = argv[1];
  // The empty name comes first and stands for the root itself.
  for (const char* sub : {"", "/bmp", "/tiff", "/zka", "/jpeg", "/png"}) {
    const std::string dir = root + sub;
    // Clears away a plain file of that name, which would make mkdir fail. A folder that still has
    // files in it stays, and its seeds are written over by name.
    std::remove(dir.c_str());
    if (std::system(("mkdir -p '" + dir + "'").c_str()) != 0) return 1;
  }
  const int bmp = BmpSeeds(root + "/bmp/"), tiff = TiffSeeds(root + "/tiff/"), zka = ZkaSeeds(root + "/zka/");
  const int jpeg = JpegSeeds(root + "/jpeg/"), png = PngSeeds(root + "/png/");
  std::printf("seeds: %d bmp, %d tiff, %d zka, %d jpeg, %d png\n", bmp, tiff, zka, jpeg, png);
  // BMP and TIFF may lose a few: of 20 TIFF files, losing the nine with LZW would still leave 11.
  // The other three counts must be exact, so a change to their sizes or loops has to change the
  // numbers here.
  return bmp > 10 && tiff > 10 && zka == 4 && jpeg == 16 && png == 12 ? 0 : 1;
}
