// The writer of the program's layered files (zka, lmv): every layer the
// program lists with its attributes and planes, plus the thumbnail
// (tmb.jpg) and the Exif block (exif.buf) that the program leaves beside
// this DLL for the save.
#include <cstdio>
#include <cstring>

#include "io/plugin/plug_abi.h"
#include "plugins/codec/plug_export.h"
#include "plugins/codec/plug_glue.h"
#include "plugins/codec/plug_os.h"
#include "plugins/codec/zka_format.h"
#include "plugins/codec/zka_write.h"

namespace {
// A side file's bytes when it exists and its size lies in min..max.
bool ReadSideFile(const char* name, int64_t min, int64_t max, PlugBuffer* out) {
  char path[300];
  if (!PlugModuleFolder(path, 280)) return false;
  std::snprintf(path + std::strlen(path), 20, "%s", name);
  const int64_t size = PlugFileSize(path);
  if (size < min || size > max || !out->Reset(static_cast<size_t>(size))) return false;
  PlugFileIo io;
  return io.OpenRead(path) && io.ReadExact(out->Data(), out->Size());
}
}  // namespace

PLUG_EXPORT int PLUG_CALL WriteFileInfo(PlugWindow, PlugFormatInfo* info) {
  return PlugSetFormat(info, "zka;lmv", "Lumivo レイヤー画像", 0, 1);
}

PLUG_EXPORT int PLUG_CALL WriteFileInit(PlugWindow, const char*, int) { return 1; }

PLUG_EXPORT int PLUG_CALL WriteFileExec(PlugWindow window, const char* path, PlugImageInfo* image,
                                        PlugPlaneEntry* planes, PlugLayerEntry* layers,
                                        const PlugWriteCallbacks* callbacks) {
  PlugBuffer thumb, exif;
  ZkaExtras extras;
  if (ReadSideFile("tmb.jpg", 4, kZkaThumbMax, &thumb)) {
    extras.thumb = thumb.Data();
    extras.thumbBytes = thumb.Size();
  }
  if (ReadSideFile("exif.buf", kZkaExifMin, kZkaExifMax, &exif)) {
    extras.exif = exif.Data();
    extras.exifBytes = exif.Size();
  }
  PlugFileIo io;
  if (!io.Create(path)) return 0;
  bool ok = ZkaWrite(io, image, planes, layers, callbacks, extras, window);
  ok = io.Close() && ok;
  if (!ok) PlugDeleteFile(path);
  return ok ? 1 : 0;
}
