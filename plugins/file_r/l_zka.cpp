// The reader of the program's layered files (zka, lmv): every layer with its
// attributes and planes, the Exif block as exif.buf beside this DLL when a
// document is loaded, and the thumbnail as the quick preview.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "io/plugin/plug_abi.h"
#include "plugins/codec/jpeg_read.h"
#include "plugins/codec/plug_export.h"
#include "plugins/codec/plug_glue.h"
#include "plugins/codec/plug_os.h"
#include "plugins/codec/zka_read.h"

PLUG_EXPORT int PLUG_CALL ReadFileInfo(PlugWindow, PlugFormatInfo* info) {
  return PlugSetFormat(info, "zka;lmv", "Lumivo レイヤー画像", 0, 0);
}

// Remembers for this thread whether the next read loads a document (1).
PLUG_EXPORT int PLUG_CALL ReadFileInit(PlugWindow, const char*, int mode) {
  PlugSetThreadMode(mode == 1 ? 1 : 0);
  return 1;
}

PLUG_EXPORT int PLUG_CALL ReadFileGetSize(PlugWindow, const char* path, PlugImageInfo* image, PlugPlaneEntry* planes) {
  return PlugReadSize(path, image, planes, ZkaGetSize);
}

PLUG_EXPORT int PLUG_CALL ReadFileExec(PlugWindow window, const char* path, PlugImageInfo* image,
                                       PlugPlaneEntry* planes, PlugLayerEntry* layers,
                                       const PlugReadCallbacks* callbacks) {
  PlugFileIo io;
  if (!image || !io.OpenRead(path)) return 0;
  char exifPath[300];
  const char* exif = nullptr;
  if (PlugThreadMode() == 1 && PlugModuleFolder(exifPath, 280)) {
    std::snprintf(exifPath + std::strlen(exifPath), 20, "exif.buf");
    exif = exifPath;
  }
  return ZkaExec(io, image, planes, layers, callbacks, window, exif);
}

PLUG_EXPORT int PLUG_CALL ReadFileFastImage(PlugWindow, const char* path, PlugImageInfo* image,
                                            PlugPlaneEntry* planes, char* bmpPath) {
  PlugFileIo io;
  std::unique_ptr<ZkaDocument> doc(new (std::nothrow) ZkaDocument);
  if (!doc || !io.OpenRead(path) || !ZkaScan(io, doc.get())) return 0;
  if (image) ZkaGetSize(io, image, planes);
  PlugBuffer jpeg;
  if (!ZkaReadThumb(io, *doc, &jpeg)) return 0;
  PlugMemoryIo thumb(jpeg.Data(), jpeg.Size());
  JpegPicture picture;
  PlugBuffer bgr;
  if (!JpegDecodeToMemory(thumb, 1, &picture, &bgr)) return 0;
  return PlugWritePreview(picture.width, picture.height, bgr.Data(), bmpPath);
}
