// What the PNG reader and writer share around libpng: error and warning
// handlers that report to the debug channel (an error jumps back to the
// plug-in through png_jmpbuf) instead of printing.
#pragma once

#include <png.h>

void PlugPngError(png_structp png, png_const_charp text);
void PlugPngWarning(png_structp png, png_const_charp text);
