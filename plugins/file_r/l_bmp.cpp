// The BMP reader (bmp, dib).
#include "io/plugin/plug_abi.h"
#include "plugins/codec/bmp_read.h"
#include "plugins/codec/plug_export.h"
#include "plugins/codec/plug_glue.h"

PLUG_EXPORT int PLUG_CALL ReadFileInfo(PlugWindow, PlugFormatInfo* info) {
  return PlugSetFormat(info, "bmp;dib", "Windows ビットマップ", 0, 0);
}

// No file is opened here: PlugReadSize gets the path together with BmpGetSize as the format's own
// step.
PLUG_EXPORT int PLUG_CALL ReadFileGetSize(PlugWindow, const char* path, PlugImageInfo* image, PlugPlaneEntry* planes) {
  return PlugReadSize(path, image, planes, BmpGetSize);
}

// The layer entries are unnamed and go no further; BmpExec is handed to PlugReadExec with the
// other arguments.
PLUG_EXPORT int PLUG_CALL ReadFileExec(PlugWindow window, const char* path, PlugImageInfo* image,
                                       PlugPlaneEntry* planes, PlugLayerEntry*, const PlugReadCallbacks* callbacks) {
  return PlugReadExec(window, path, image, planes, callbacks, BmpExec);
}
