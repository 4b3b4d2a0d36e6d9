// The JPEG reader (jpg, jpeg), with a quick preview decoded at 1/8 scale.
#include "io/plugin/plug_abi.h"
#include "plugins/codec/jpeg_read.h"
#include "plugins/codec/plug_export.h"
#include "plugins/codec/plug_glue.h"

PLUG_EXPORT int PLUG_CALL ReadFileInfo(PlugWindow, PlugFormatInfo* info) {
  return PlugSetFormat(info, "jpg;jpeg", "JPEG 画像", 0, 0);
}

PLUG_EXPORT int PLUG_CALL ReadFileGetSize(PlugWindow, const char* path, PlugImageInfo* image, PlugPlaneEntry* planes) {
  return PlugReadSize(path, image, planes, JpegGetSize);
}

// Hands JpegExec to PlugReadExec and ignores the layer entries, unlike the preview below, which
// opens the file itself.
PLUG_EXPORT int PLUG_CALL ReadFileExec(PlugWindow window, const char* path, PlugImageInfo* image,
                                       PlugPlaneEntry* planes, PlugLayerEntry*, const PlugReadCallbacks* callbacks) {
  return PlugReadExec(window, path, image, planes, callbacks, JpegExec);
}

// The size step and the decode share one open file, and a failure in either returns 0 before
// PlugWritePreview is given bmpPath. Width and height come from the decoded JpegPicture rather
// than from image, because the pixels in bgr belong to the reduced picture.
PLUG_EXPORT int PLUG_CALL ReadFileFastImage(PlugWindow, const char* path, PlugImageInfo* image,
                                            PlugPlaneEntry* planes, char* bmpPath) {
  PlugFileIo io;
  if (!io.OpenRead(path) || !JpegGetSize(io, image, planes)) return 0;
  JpegPicture picture;
  PlugBuffer bgr;
  if (!JpegDecodeToMemory(io, 8, &picture, &bgr)) return 0;
  return PlugWritePreview(picture.width, picture.height, bgr.Data(), bmpPath);
}
