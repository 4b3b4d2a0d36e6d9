/*
 * Writes a picture, pulled row by row from the source's callbacks, as one TIFF page through
 * libtiff. The tags are set first, then a single row buffer is filled, reordered in place and
 * handed over as a scanline. Once the TIFF handle is open, a failure clears ok instead of
 * returning, so control still reaches TIFFClose.
 */
#include "plugins/codec/tiff_write.h"

#include "plugins/codec/tiff_glue.h"

bool TiffEncode(PlugIo& io, const PlugRowSource& source, PlugProgress* progress) {
  if (!PlugSidesOk(source.width, source.height) || !source.row) return false;
  TIFF* tif = PlugTiffOpen(&io, "w");
  if (!tif) return false;
  const uint32_t width = static_cast<uint32_t>(source.width);
  const bool withAlpha = source.alpha != nullptr;
  const int samples = withAlpha ? 4 : 3;
  // Whole rows that fit in 64 KB: 1000 pixels with alpha take 4000 bytes a row, giving 16 rows. At
  // 30000 pixels without alpha the division gives 0, which is raised to 1.
  uint32_t stripRows = static_cast<uint32_t>(65536 / (static_cast<int64_t>(width) * samples));
  if (stripRows < 1) stripRows = 1;
  bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, source.height) &&
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples) &&
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
            TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
            TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
            TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, stripRows);
  if (ok && source.dpiX > 0 && source.dpiY > 0)
    ok = TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(source.dpiX)) &&
         TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(source.dpiY)) &&
         TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  if (ok && withAlpha) {
    const uint16_t kind = EXTRASAMPLE_UNASSALPHA;
    ok = TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
  }
  PlugBuffer row(static_cast<size_t>(width) * samples);
  PlugBuffer alpha(width);
  ok = ok && row.Data() && alpha.Data();
  for (int y = 0; ok && y < source.height; ++y) {
    uint8_t* p = row.Data();
    ok = source.row(source.context, y, p) != 0 && (!withAlpha || source.alpha(source.context, y, alpha.Data()));
    // Blue, green, red to red, green, blue (and alpha), from the right end.
    for (uint32_t x = width; ok && x-- > 0;) {
      // Read into locals first, because source and target overlap: with alpha, pixel 1 is read
      // from bytes 3 to 5 and written to bytes 4 to 7, leaving pixel 0 in bytes 0 to 2 intact.
      const uint8_t blue = p[3 * x], green = p[3 * x + 1], red = p[3 * x + 2];
      p[samples * x] = red;
      p[samples * x + 1] = green;
      p[samples * x + 2] = blue;
      if (withAlpha) p[4 * x + 3] = alpha.Data()[x];
    }
    ok = ok && TIFFWriteScanline(tif, row.Data(), static_cast<uint32_t>(y), 0) >= 0;
    if (ok && progress) progress->Step(y + 1, source.height);
  }
  // TIFFClose returns no result, so the flush is where a failed late write shows up.
  ok = ok && TIFFFlush(tif);
  TIFFClose(tif);
  return ok;
}
