/*
 * Computes the test picture row by row and feeds it to a JPEG writer plug-in. BenchWritePhotoJpeg
 * describes one 24-bit image in the plug-in's records and passes callbacks, through which
 * PhotoLine supplies the pixels. PhotoLine has no width parameter, so it reads g_width, which must
 * be set before exec and allows one picture width at a time.
 */
#include "bench/bench_jpeg.h"

#include <cstring>
#include <vector>

#include "io/plugin/plug_abi.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_records.h"

namespace {

int g_width = 0;  // of the JPEG being written

int PLUG_CALL PhotoLine(int y, int x0, int x1, uint8_t* out, int) {
  static thread_local std::vector<uint8_t> row;
  row.resize(static_cast<size_t>(g_width) * 4);
  BenchPhotoRow(y % kBenchPhotoHeight, g_width, row.data());
  // Both column ends are included; the fourth byte of each pixel is dropped.
  for (int x = x0; x <= x1; ++x, out += 3) std::memcpy(out, &row[static_cast<size_t>(x) * 4], 3);
  return 1;
}
int PLUG_CALL NoPlane(int, int, int, uint8_t*, int, int) { return 0; }
int PLUG_CALL NoPalette(PlugRgbQuad*) { return 0; }

}  // namespace

void BenchPhotoRow(int y, int width, uint8_t* out) {
  // Seeding from y alone lets rows be made in any order.
  uint32_t noise = 2654435761u * static_cast<uint32_t>(y + 1);
  for (int x = 0; x < width; ++x, out += 4) {
    noise = noise * 1664525u + 1013904223u;
    // The top four bits, 0 to 15, become grain of -8 to 7.
    const int n = static_cast<int>(noise >> 28) - 8;
    // Cells of 397 by 263 alternate: (397, 0) gets 70, (397, 263) gets 0.
    const int edge = ((x / 397 + y / 263) & 1) ? 70 : 0;
    auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    out[0] = clamp(40 + x * 150 / width + edge + n);
    out[1] = clamp(60 + y * 140 / kBenchPhotoHeight + n);
    out[2] = clamp(200 - (x + y) * 160 / (width + kBenchPhotoHeight) + edge / 2 + n);
    out[3] = 0;
  }
}

bool BenchWritePhotoJpeg(const std::string& writerPath, const std::string& path, int width, int height) {
  PlugModule module(writerPath.c_str());
  auto exec = module.Get<WriteFileExecFn>("WriteFileExec");
  PlugRecords records;
  if (!exec || !records.Alloc(PLUG_ENTRIES_SMALL, true)) return false;
  PlugImageEntry* e = records.Entry(0);
  e->width = width;
  e->height = height;
  e->bits = 24;
  records.image->count = 1;
  records.image->dpiX = records.image->dpiY = 300;
  g_width = width;
  const PlugWriteCallbacks callbacks = {PhotoLine, NoPlane, NoPalette};
  return exec(nullptr, path.c_str(), records.image, records.planes, records.layers, &callbacks) != 0;
}
