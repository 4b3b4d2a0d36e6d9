#include "plugins/codec/plug_glue.h"

#include <cstring>
#include <new>

#include "plugins/codec/bmp_write.h"
#include "plugins/codec/plug_os.h"

int PlugReadSize(const char* path, PlugImageInfo* image, PlugPlaneEntry* planes, PlugSizeFn size) {
  PlugFileIo io;
  if (!image || !io.OpenRead(path)) return 0;
  return size(io, image, planes);
}

int PlugReadExec(PlugWindow window, const char* path, PlugImageInfo* image, PlugPlaneEntry* planes,
                 const PlugReadCallbacks* callbacks, PlugExecFn exec) {
  PlugFileIo io;
  if (!image || !io.OpenRead(path)) return 0;
  return exec(io, image, planes, callbacks, window);
}

namespace {
// True when the entry's alpha plane, pulled row by row, is below 255
// somewhere.
bool AlphaNotOpaque(PlugHostRows* rows, int height) {
  PlugBuffer alpha(static_cast<size_t>(rows->width));
  if (!alpha.Data()) return false;
  for (int y = 0; y < height; ++y) {
    if (!PlugHostRows::Alpha(rows, y, alpha.Data())) return false;
    for (int x = 0; x < rows->width; ++x)
      if (alpha.Data()[x] != 255) return true;
  }
  return false;
}

int WriteFlat(PlugWindow window, const char* path, PlugImageInfo* image, const PlugPlaneEntry* planes,
              const PlugWriteCallbacks* callbacks, PlugEncodeFn encode) {
  if (!image || image->count < 1 || !callbacks || !callbacks->getLine) return 0;
  const PlugImageEntry* entry = PlugImageEntryAt(image, 0);
  // Palette saves hand out indexes, which these writers do not take.
  if (entry->bits < 24 || !PlugSidesOk(entry->width, entry->height)) return 0;
  PlugHostRows rows{callbacks, entry->width};
  PlugRowSource source;
  source.width = entry->width;
  source.height = entry->height;
  source.dpiX = image->dpiX;
  source.dpiY = image->dpiY;
  source.row = PlugHostRows::Row;
  source.context = &rows;
  // Plug-in plane 1, the alpha plane, is plane record slot 0. A flat save
  // of several layers gives the composite's alpha there.
  if (planes && planes[0].present[0] && AlphaNotOpaque(&rows, entry->height))
    source.alpha = PlugHostRows::Alpha;
  PlugFileIo io;
  if (!io.Create(path)) return 0;
  PlugProgress progress(window, PLUG_STATUS_WRITING);
  // An encoder's containers throw when memory runs out, on this thread or
  // (carried over) on its workers': the save fails and the program is told.
  bool ok = false, noMemory = false;
  try {
    ok = encode(io, source, &progress);
  } catch (const std::bad_alloc&) {
    noMemory = true;
  }
  ok = io.Close() && ok;
  progress.Done();
  if (!ok) PlugDeleteFile(path);
  if (noMemory) PlugSayNoMemory();
  return ok ? 1 : 0;
}
}  // namespace

int PlugWriteFlat(PlugWindow window, const char* path, PlugImageInfo* image, const PlugWriteCallbacks* callbacks,
                  PlugEncodeFn encode) {
  return WriteFlat(window, path, image, nullptr, callbacks, encode);
}

int PlugWriteFlatWithAlpha(PlugWindow window, const char* path, PlugImageInfo* image, const PlugPlaneEntry* planes,
                           const PlugWriteCallbacks* callbacks, PlugEncodeFn encode) {
  return WriteFlat(window, path, image, planes, callbacks, encode);
}

namespace {
struct MemoryRows {
  const uint8_t* bgr;
  int width;
  static int Row(void* context, int y, uint8_t* out) {
    auto* self = static_cast<MemoryRows*>(context);
    std::memcpy(out, self->bgr + static_cast<size_t>(y) * self->width * 3, static_cast<size_t>(self->width) * 3);
    return 1;
  }
};
}  // namespace

int PlugWritePreview(int width, int height, const uint8_t* bgr, char* bmpPath) {
  if (!bmpPath) return 0;
  char path[260];
  if (!PlugTempFile(path, sizeof(path), "lpv")) return 0;
  MemoryRows rows{bgr, width};
  PlugRowSource source;
  source.width = width;
  source.height = height;
  source.row = MemoryRows::Row;
  source.context = &rows;
  PlugFileIo io;
  bool ok = io.Create(path) && BmpWrite24(io, source, nullptr);
  ok = io.Close() && ok;
  if (!ok) {
    PlugDeleteFile(path);
    return 0;
  }
  std::memcpy(bmpPath, path, sizeof(path));
  return 1;
}
