// The PNG writer (png): 24-bit, with an alpha channel when the picture has
// transparency, zlib level 6. It takes 24-bit pictures only.
#include "io/plugin/plug_abi.h"
#include "plugins/codec/png_write.h"
#include "plugins/codec/plug_export.h"
#include "plugins/codec/plug_glue.h"

namespace {
bool Encode(PlugIo& io, const PlugRowSource& source, PlugProgress* progress) {
  return PngEncode(io, source, progress);
}
}  // namespace

PLUG_EXPORT int PLUG_CALL WriteFileInfo(PlugWindow, PlugFormatInfo* info) {
  return PlugSetFormat(info, "png", "PNG 画像", 0, 1);
}

PLUG_EXPORT int PLUG_CALL WriteFileInit(PlugWindow, const char*, int) { return 1; }

PLUG_EXPORT int PLUG_CALL WriteFileExec(PlugWindow window, const char* path, PlugImageInfo* image,
                                        PlugPlaneEntry* planes, PlugLayerEntry*, const PlugWriteCallbacks* callbacks) {
  return PlugWriteFlatWithAlpha(window, path, image, planes, callbacks, Encode);
}
