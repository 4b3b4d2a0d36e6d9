/*
 * Passes libpng's messages to PlugDebugText; an error then jumps, a warning returns.
 */
#include "plugins/codec/png_glue.h"

#include "plugins/codec/plug_os.h"

void PlugPngError(png_structp png, png_const_charp text) {
  PlugDebugText(text);
  png_longjmp(png, 1);
}

void PlugPngWarning(png_structp, png_const_charp text) { PlugDebugText(text); }
