// The TIFF reader (tif, tiff): the first page, upright.
#include "io/plugin/plug_abi.h"
#include "plugins/codec/plug_export.h"
#include "plugins/codec/plug_glue.h"
#include "plugins/codec/tiff_read.h"

PLUG_EXPORT int PLUG_CALL ReadFileInfo(PlugWindow, PlugFormatInfo* info) {
  return PlugSetFormat(info, "tif;tiff", "TIFF 画像", 0, 0);
}

// PlugReadSize receives TiffGetSize as a callback, so this export holds no TIFF logic and returns
// the helper's result as it is.
PLUG_EXPORT int PLUG_CALL ReadFileGetSize(PlugWindow, const char* path, PlugImageInfo* image, PlugPlaneEntry* planes) {
  return PlugReadSize(path, image, planes, TiffGetSize);
}

// The layer entries are ignored; TiffExec goes to PlugReadExec, whose result is returned
// unchanged.
PLUG_EXPORT int PLUG_CALL ReadFileExec(PlugWindow window, const char* path, PlugImageInfo* image,
                                       PlugPlaneEntry* planes, PlugLayerEntry*, const PlugReadCallbacks* callbacks) {
  return PlugReadExec(window, path, image, planes, callbacks, TiffExec);
}
