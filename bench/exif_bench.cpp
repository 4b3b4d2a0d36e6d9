// The Exif model on camera-sized data: reading a camera JPEG's Exif data
// into a block, making the panel's rows, rewriting a saved 8 MB JPEG and a
// saved 48 MB TIFF file with a block (the copying of the saved file
// dominates those), and rewriting a saved 4 MB photo with the block of a
// camera whose maker note is an IFD of offsets from the TIFF header, which
// the rewrite keeps valid.
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "core/plat/plat.h"
#include "io/exif/exif.h"
#include "io/exif/exif_model.h"
#include "io/exif/exif_rows.h"
#include "tests/io/exif_builder.h"

namespace {
// Times the Exif routines on synthetic files and prints one figure for each measurement. Builders
// assemble a TIFF structure in memory, wrapped as a JPEG where needed, and main writes it to the
// temporary folder, because the reading and inserting functions work on paths. The block read from
// the first camera file feeds the row, JPEG and TIFF measurements, so it has to outlive them. A
// second block, with the offset-based maker note, then takes its place for the last measurement.
std::string TempPath(const char* name) {
  char folder[kPlatMaxPath];
  // Without a temporary folder the path is the bare name, so the file lands in the current
  // directory. The name is appended directly, so the folder must already end in a separator.
  if (!PlatTempFolder(folder, sizeof(folder))) folder[0] = 0;
  return std::string(folder) + name;
}

// A camera's Exif data: the usual IFD0, Exif and GPS entries, a 20 KB maker
// note and an 8 KB thumbnail.
std::vector<uint8_t> CameraJpeg() {
  // Type 5 and 10 values are numerator and denominator pairs: {1, 60} is 1/60 and {28, 10} is 2.8.
  std::vector<TiffField> exif = {Num(0x829A, 5, {1, 60}), Num(0x829D, 5, {28, 10}), Num(0x8822, 3, {2}),
                                 Num(0x8827, 3, {100}),   Raw(0x9000, 7, "0220"),   Text(0x9003, "2004:01:02 03:04:05"),
                                 Text(0x9004, "2004:01:02 03:04:05"), Raw(0x9101, 7, std::string("\1\2\3\0", 4)),
                                 Num(0x9204, 10, {0, 10}), Num(0x9205, 5, {30, 10}), Num(0x9207, 3, {5}),
                                 Num(0x9209, 3, {1}), Num(0x920A, 5, {63, 10}), Raw(0x927C, 7, std::string(20000, 'm')),
                                 Raw(0x9286, 7, std::string("ASCII\0\0\0a comment", 17)), Raw(0xA000, 7, "0100"),
                                 Num(0xA001, 3, {1}), Num(0xA002, 4, {3000}), Num(0xA003, 4, {2000}),
                                 Num(0xA402, 3, {0}), Num(0xA403, 3, {0}), Num(0xA406, 3, {0})};
  // The numbers given to Pointer, and the 3 that closes ifd0, are positions in the list passed to
  // BuildTiff: 1 is exif, 2 is gps, 3 is ifd1. Reordering that list means changing them too.
  auto build = [&](uint32_t at, uint32_t* extraAt) {
    TiffIfd ifd0{{Text(0x010F, "Camera Maker"), Text(0x0110, "Model 1"), Num(0x0112, 3, {1}),
                  Num(0x011A, 5, {72, 1}), Num(0x011B, 5, {72, 1}), Num(0x0128, 3, {2}), Text(0x0131, "firmware 1.0"),
                  Text(0x0132, "2004:01:02 03:04:05"), Num(0x0213, 3, {2}), Pointer(0x8769, 1), Pointer(0x8825, 2)},
                 3};
    // The explicit length keeps the zero bytes, which a plain C string would cut off. The
    // coordinates are three fractions each, here 35/1, 40/1 and 0/1 for 35 degrees 40 minutes
    // north.
    TiffIfd gps{{Raw(0x0000, 1, std::string("\2\2\0\0", 4)), Text(0x0001, "N"), Num(0x0002, 5, {35, 1, 40, 1, 0, 1}),
                 Text(0x0003, "E"), Num(0x0004, 5, {139, 1, 45, 1, 0, 1})}};
    // The thumbnail's offset and length. The 8192 must equal the size of the extra data passed to
    // BuildTiff below.
    TiffIfd ifd1{{Num(0x0103, 3, {6}), Num(0x0201, 4, {at}), Num(0x0202, 4, {8192})}};
    return BuildTiff(true, {ifd0, {exif}, gps, ifd1}, 42, std::string(8192, 't'), extraAt);
  };
  uint32_t at = 0;
  // The thumbnail's offset is known only once the file is laid out, so this first build serves
  // just to learn it. The second build stores it; the layout stays put because the field has the
  // same size whatever its value.
  build(0, &at);
  return BuildJpeg(build(at, nullptr), {Jfif()});
}

// The same camera data with a maker note of 120 entries whose 64-byte
// values it points at from the TIFF header, as one maker's notes do.
std::vector<uint8_t> MakerNoteJpeg() {
  // The note holds absolute offsets, so its bytes depend on its own position in the TIFF data,
  // which the caller passes as noteAt.
  auto build = [](uint32_t noteAt) {
    const int entries = 120;
    std::string note;
    auto u16 = [&note](uint32_t v) { note += static_cast<char>(v & 0xFF), note += static_cast<char>(v >> 8); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    // The values follow the 2-byte count, the 12-byte entries and the 4-byte next-IFD offset: 2 +
    // 1440 + 4 = 1446 bytes into the note.
    const uint32_t values = noteAt + 2 + 12 * entries + 4;
    u16(entries);
    // Each entry is tag, type 7, count 64 and offset, low byte first. Entry 2, for example, points
    // at values + 128, which is noteAt + 1574.
    for (int i = 0; i < entries; ++i) u16(static_cast<uint32_t>(i + 1)), u16(7), u32(64), u32(values + 64 * i);
    u32(0);
    for (int i = 0; i < entries; ++i) note += std::string(64, static_cast<char>('a' + i % 26));
    TiffIfd ifd0{{Text(0x010F, "Canon"), Text(0x0110, "Canon EOS"), Num(0x0112, 3, {1}), Num(0x011A, 5, {72, 1}),
                  Num(0x011B, 5, {72, 1}), Num(0x0128, 3, {2}), Text(0x0132, "2004:01:02 03:04:05"),
                  Num(0x0213, 3, {2}), Pointer(0x8769, 1)}};
    TiffIfd exif{{Num(0x829A, 5, {1, 60}), Num(0x829D, 5, {28, 10}), Num(0x8827, 3, {100}), Raw(0x9000, 7, "0231"),
                  Text(0x9003, "2004:01:02 03:04:05"), Text(0x9010, "+09:00"), Num(0x920A, 5, {63, 10}),
                  Raw(0x927C, 7, note), Num(0xA002, 4, {4000}), Num(0xA003, 4, {3000}), Text(0xA434, "EF50mm f/1.8")}};
    return BuildTiff(true, {ifd0, exif});
  };
  const std::vector<uint8_t> first = build(0);
  const std::string bytes(first.begin(), first.end());
  // Finds where the note landed in the trial build. The first run of 64 'a' is entry 0's value, so
  // stepping back 1446 bytes gives the note's start. Entry 26 is also filled with 'a', but find
  // returns the earlier one.
  const size_t at = bytes.find(std::string(64, 'a'));
  return BuildJpeg(build(static_cast<uint32_t>(at - (2 + 12 * 120 + 4))), {Jfif()});
}

// A one-strip RGB TIFF file. Despite its name, pixels counts bytes: a row is 4000 x 3 = 12000
// bytes, so 48000000 gives 4000 rows. It needs the same two builds as CameraJpeg to place the
// strip offset.
std::vector<uint8_t> BigTiff(size_t pixels) {
  auto build = [&](uint32_t at, uint32_t* extraAt) {
    TiffIfd ifd0{{Num(0x0100, 4, {4000}), Num(0x0101, 4, {static_cast<uint32_t>(pixels / 12000)}),
                  Num(0x0102, 3, {8, 8, 8}), Num(0x0103, 3, {1}), Num(0x0106, 3, {2}), Num(0x0111, 4, {at}),
                  Num(0x0115, 3, {3}), Num(0x0117, 4, {static_cast<uint32_t>(pixels)})}};
    return BuildTiff(true, {ifd0}, 42, std::string(pixels, 'p'), extraAt);
  };
  uint32_t at = 0;
  build(0, &at);
  return build(at, nullptr);
}
}  // namespace

int main() {
  const std::string camera = TempPath("lumivo-exif-bench.jpg");
  WriteFileBytes(camera, CameraJpeg());
  int32_t size = 0;
  uint8_t* block = nullptr;
  {
    const int rounds = 200;
    Stopwatch watch;
    for (int i = 0; i < rounds; ++i) {
      // Frees the previous round's block, so only one is held at a time. The last one stays for
      // the measurements below.
      ExifBlobFree(block);
      block = ExifReadFromFile(camera.c_str(), &size);
    }
    Report("exif_read_camera_jpeg_ms", watch.Seconds() * 1000 / rounds);
  }
  Report("exif_block_bytes", size);
  {
    const int rounds = 200;
    Stopwatch watch;
    size_t rows = 0;
    for (int i = 0; i < rounds; ++i) rows += ExifPanelRows(block, static_cast<size_t>(size)).size();
    Report("exif_panel_rows_ms", watch.Seconds() * 1000 / rounds);
    Report("exif_panel_rows", static_cast<double>(rows / rounds));
  }
  const std::string thumb(6000, 't');
  {
    const std::string saved = TempPath("lumivo-exif-bench-saved.jpg");
    // A start marker and a table header, then filler up to 8 MiB and an end marker. The filler
    // byte 0x55 can't be mistaken for the 0xFF that begins a marker.
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43};
    jpeg.resize(8 << 20, 0x55);
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9);
    WriteFileBytes(saved, jpeg);
    Stopwatch watch;
    // Runs once, since it changes the file it is given. The 6000 must match the length of thumb.
    ExifInsertIntoFile(saved.c_str(), reinterpret_cast<const uint8_t*>(thumb.data()), 6000, 3000, 2000, block, size,
                       kExifFileJpeg);
    Report("exif_rewrite_8mb_jpeg_ms", watch.Seconds() * 1000);
    PlatFileDelete(saved.c_str());
  }
  {
    const std::string saved = TempPath("lumivo-exif-bench-saved.tif");
    WriteFileBytes(saved, BigTiff(48000000));
    Stopwatch watch;
    ExifInsertIntoFile(saved.c_str(), nullptr, 0, 4000, 4000, block, size, kExifFileTiff);
    Report("exif_rewrite_48mb_tiff_ms", watch.Seconds() * 1000);
    PlatFileDelete(saved.c_str());
  }
  ExifBlobFree(block);
  {
    // Reuses the camera path. The read below replaces both block and size, so the earlier block
    // has to be freed by now.
    WriteFileBytes(camera, MakerNoteJpeg());
    block = ExifReadFromFile(camera.c_str(), &size);
    const std::string saved = TempPath("lumivo-exif-bench-photo.jpg");
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43};
    jpeg.resize(4 << 20, 0x55);
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9);
    const int rounds = 10;
    double seconds = 0;
    for (int i = 0; i < rounds; ++i) {
      // Restores the file each round, so that no round starts from one that already holds the
      // inserted block. The writing stays outside the stopwatch.
      WriteFileBytes(saved, jpeg);
      Stopwatch watch;
      ExifInsertIntoFile(saved.c_str(), reinterpret_cast<const uint8_t*>(thumb.data()), 6000, 4000, 3000, block, size,
                         kExifFileJpeg);
      seconds += watch.Seconds();
    }
    Report("exif_rewrite_camera_jpeg_ms", seconds * 1000 / rounds);
    Report("exif_camera_block_bytes", size);
    PlatFileDelete(saved.c_str());
    ExifBlobFree(block);
  }
  PlatFileDelete(camera.c_str());
  return 0;
}
