#include "bench/bench_jpeg.h"

#include "io/plugin/plug_module.h"
#include "io/plugin/plug_records.h"

namespace {
int PLUG_CALL NoPlane(int, int, int, uint8_t*, int, int) { return 0; }
int PLUG_CALL NoPalette(PlugRgbQuad*) { return 0; }
}  // namespace

bool BenchWriteJpeg(const std::string& writerPath, const std::string& path, int width, int height, PlugGetLineFn row) {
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
  const PlugWriteCallbacks callbacks = {row, NoPlane, NoPalette};
  return exec(nullptr, path.c_str(), records.image, records.planes, records.layers, &callbacks) != 0;
}
