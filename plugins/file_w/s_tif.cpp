// The TIFF writer (tif, tiff): 24-bit RGB, with an unassociated alpha sample
// when the picture has transparency, LZW. It takes 24-bit pictures only.
#include "io/plugin/plug_abi.h"
#include "plugins/codec/tiff_write.h"
#include "plugins/codec/plug_export.h"
#include "plugins/codec/plug_glue.h"

namespace {
bool Encode(PlugIo& io, const PlugRowSource& source, PlugProgress* progress) {
  return TiffEncode(io, source, progress);
}
}  // namespace

PLUG_EXPORT int PLUG_CALL WriteFileInfo(PlugWindow, PlugFormatInfo* info) {
  return PlugSetFormat(info, "tif;tiff", "TIFF 画像", 0, 1);
}

PLUG_EXPORT int PLUG_CALL WriteFileInit(PlugWindow, const char*, int) { return 1; }

PLUG_EXPORT int PLUG_CALL WriteFileExec(PlugWindow window, const char* path, PlugImageInfo* image,
                                        PlugPlaneEntry* planes, PlugLayerEntry*, const PlugWriteCallbacks* callbacks) {
  return PlugWriteFlatWithAlpha(window, path, image, planes, callbacks, Encode);
}
