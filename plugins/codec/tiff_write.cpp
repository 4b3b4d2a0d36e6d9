#include "plugins/codec/tiff_write.h"

#include "plugins/codec/tiff_glue.h"

bool TiffEncode(PlugIo& io, const PlugRowSource& source, PlugProgress* progress) {
  if (!PlugSidesOk(source.width, source.height) || !source.row) return false;
  TIFF* tif = PlugTiffOpen(&io, "w");
  if (!tif) return false;
  const uint32_t width = static_cast<uint32_t>(source.width);
  uint32_t stripRows = static_cast<uint32_t>(65536 / (static_cast<int64_t>(width) * 3));
  if (stripRows < 1) stripRows = 1;
  bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, source.height) &&
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3) &&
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
  PlugBuffer row(static_cast<size_t>(width) * 3);
  ok = ok && row.Data();
  for (int y = 0; ok && y < source.height; ++y) {
    uint8_t* p = row.Data();
    ok = source.row(source.context, y, p) != 0;
    for (uint32_t x = 0; ok && x < width; ++x, p += 3) {
      const uint8_t blue = p[0];
      p[0] = p[2];
      p[2] = blue;
    }
    ok = ok && TIFFWriteScanline(tif, row.Data(), static_cast<uint32_t>(y), 0) >= 0;
    if (ok && progress) progress->Step(y + 1, source.height);
  }
  ok = ok && TIFFFlush(tif);
  TIFFClose(tif);
  return ok;
}
