// The Exif model on camera-sized data: reading a camera JPEG's Exif data
// into a block, making the panel's rows, and rewriting a saved 8 MB JPEG and
// a saved 48 MB TIFF file with a block (the copying of the saved file
// dominates those).
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "core/plat/plat.h"
#include "io/exif/exif.h"
#include "io/exif/exif_model.h"
#include "io/exif/exif_rows.h"
#include "tests/io/exif_builder.h"

namespace {
std::string TempPath(const char* name) {
  char folder[kPlatMaxPath];
  if (!PlatTempFolder(folder, sizeof(folder))) folder[0] = 0;
  return std::string(folder) + name;
}

// A camera's Exif data: the usual IFD0, Exif and GPS entries, a 20 KB maker
// note and an 8 KB thumbnail.
std::vector<uint8_t> CameraJpeg() {
  std::vector<TiffField> exif = {Num(0x829A, 5, {1, 60}), Num(0x829D, 5, {28, 10}), Num(0x8822, 3, {2}),
                                 Num(0x8827, 3, {100}),   Raw(0x9000, 7, "0220"),   Text(0x9003, "2004:01:02 03:04:05"),
                                 Text(0x9004, "2004:01:02 03:04:05"), Raw(0x9101, 7, std::string("\1\2\3\0", 4)),
                                 Num(0x9204, 10, {0, 10}), Num(0x9205, 5, {30, 10}), Num(0x9207, 3, {5}),
                                 Num(0x9209, 3, {1}), Num(0x920A, 5, {63, 10}), Raw(0x927C, 7, std::string(20000, 'm')),
                                 Raw(0x9286, 7, std::string("ASCII\0\0\0a comment", 17)), Raw(0xA000, 7, "0100"),
                                 Num(0xA001, 3, {1}), Num(0xA002, 4, {3000}), Num(0xA003, 4, {2000}),
                                 Num(0xA402, 3, {0}), Num(0xA403, 3, {0}), Num(0xA406, 3, {0})};
  auto build = [&](uint32_t at, uint32_t* extraAt) {
    TiffIfd ifd0{{Text(0x010F, "Camera Maker"), Text(0x0110, "Model 1"), Num(0x0112, 3, {1}),
                  Num(0x011A, 5, {72, 1}), Num(0x011B, 5, {72, 1}), Num(0x0128, 3, {2}), Text(0x0131, "firmware 1.0"),
                  Text(0x0132, "2004:01:02 03:04:05"), Num(0x0213, 3, {2}), Pointer(0x8769, 1), Pointer(0x8825, 2)},
                 3};
    TiffIfd gps{{Raw(0x0000, 1, std::string("\2\2\0\0", 4)), Text(0x0001, "N"), Num(0x0002, 5, {35, 1, 40, 1, 0, 1}),
                 Text(0x0003, "E"), Num(0x0004, 5, {139, 1, 45, 1, 0, 1})}};
    TiffIfd ifd1{{Num(0x0103, 3, {6}), Num(0x0201, 4, {at}), Num(0x0202, 4, {8192})}};
    return BuildTiff(true, {ifd0, {exif}, gps, ifd1}, 42, std::string(8192, 't'), extraAt);
  };
  uint32_t at = 0;
  build(0, &at);
  return BuildJpeg(build(at, nullptr), {Jfif()});
}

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
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43};
    jpeg.resize(8 << 20, 0x55);
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9);
    WriteFileBytes(saved, jpeg);
    Stopwatch watch;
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
  PlatFileDelete(camera.c_str());
  return 0;
}
