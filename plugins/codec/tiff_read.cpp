/*
 * Decodes a TIFF into upright rows for the caller's callbacks. Run opens the stream, Inspect fills
 * a Picture with the geometry and the choice of route, and one of three readers follows:
 * ReadIndexed for grey and palette strips, ReadStraight for stored RGBA with unassociated alpha,
 * ReadRgba for the rest. Output carries the shared row buffers, the callbacks and the progress
 * count through the readers. TiffGetSize takes the same path without callbacks and so stops after
 * the description. Rows carry their upright number but may arrive bottom row first.
 */
#include "plugins/codec/tiff_read.h"

#include <cstring>

#include "plugins/codec/plug_records.h"
#include "plugins/codec/tiff_glue.h"

namespace {
// Filled by Inspect and only read afterwards. When neither indexed nor straight is set, the
// picture goes through ReadRgba; the palette is loaded only for indexed pictures.
struct Picture {
  bool indexed = false;  // read as indexed strips
  bool straight = false;  // 8-bit RGB with unassociated alpha, read as stored
  int storedWidth = 0, storedHeight = 0;
  int width = 0, height = 0;  // upright
  int orientation = ORIENTATION_TOPLEFT;
  int bits = 0;     // reported depth
  // Depth as stored, which ReadIndexed unpacks by; it differs from bits for 2-bit samples
  // (reported as 4) and 16-bit samples (reported as 8).
  int sampleBits = 0;
  bool alpha = false;
  int dpiX = 0, dpiY = 0;
  PlugRgbQuad palette[256] = {};
};

// Relies on the tag's numbering: the four orientations that swap rows and columns are the last
// four, and Inspect has already replaced values out of range.
bool Transposed(int orientation) { return orientation >= ORIENTATION_LEFTTOP; }

int ToDpi(TIFF* tif, uint32_t tag, uint16_t unit) {
  float value = 0;
  // Written as !(value > 0) so that a NaN is refused too; the upper limit keeps the conversion to
  // int in range. A result of 0 stands for an unknown resolution.
  if (!TIFFGetField(tif, tag, &value) || !(value > 0) || value > 1e6f) return 0;
  if (unit == RESUNIT_INCH) return static_cast<int>(value + 0.5f);
  // 118.11 dots per centimetre come to 299.9994, which the added half rounds to 300.
  if (unit == RESUNIT_CENTIMETER) return static_cast<int>(value * 2.54f + 0.5f);
  return 0;
}

bool LoadPalette(TIFF* tif, uint16_t photometric, int bits, PlugRgbQuad* palette) {
  // The palette has room for 256 entries, so bits must not exceed 8; Inspect passes 8 for 16-bit
  // grey.
  const int entries = 1 << bits;
  if (photometric != PHOTOMETRIC_PALETTE) {
    PlugGreyPalette(palette, entries, photometric == PHOTOMETRIC_MINISWHITE);
    return true;
  }
  // These will point into libtiff's own storage and must not be freed here.
  uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) || !red || !green || !blue) return false;
  // Some writers store 8-bit values in the 16-bit map.
  bool eight = true;
  // A single value above 255 marks the whole map as 16-bit.
  for (int i = 0; i < entries; ++i)
    if (red[i] > 255 || green[i] > 255 || blue[i] > 255) eight = false;
  // Scales to the nearest of 256 levels: 65535 gives 255 and 32768 gives 128.
  auto level = [eight](uint16_t v) {
    return static_cast<uint8_t>(eight ? v : (static_cast<uint32_t>(v) * 255 + 32767) / 65535);
  };
  for (int i = 0; i < entries; ++i) {
    palette[i].red = level(red[i]);
    palette[i].green = level(green[i]);
    palette[i].blue = level(blue[i]);
  }
  return true;
}

bool Inspect(TIFF* tif, Picture* p) {
  uint32_t width = 0, height = 0;
  uint16_t spp = 1, bps = 1, photometric = 0, format = SAMPLEFORMAT_UINT, orientation = ORIENTATION_TOPLEFT;
  uint16_t unit = RESUNIT_INCH;
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height)) return false;
  if (!PlugSidesOk(width, height)) return false;
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  // Without the tag a single-sample picture is read as grey with zero as white.
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = PHOTOMETRIC_MINISWHITE;
  if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT) orientation = ORIENTATION_TOPLEFT;
  p->storedWidth = static_cast<int>(width);
  p->storedHeight = static_cast<int>(height);
  p->orientation = orientation;
  const bool turned = Transposed(orientation);
  // A picture stored 600 by 400 whose rows are upright columns is reported as 400 by 600; the two
  // resolutions change places with the sides.
  p->width = turned ? p->storedHeight : p->storedWidth;
  p->height = turned ? p->storedWidth : p->storedHeight;
  const int dpiX = ToDpi(tif, TIFFTAG_XRESOLUTION, unit);
  const int dpiY = ToDpi(tif, TIFFTAG_YRESOLUTION, unit);
  p->dpiX = turned ? dpiY : dpiX;
  p->dpiY = turned ? dpiX : dpiY;

  const bool greyOrPalette = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE ||
                             (photometric == PHOTOMETRIC_PALETTE && bps <= 8);
  // ReadIndexed takes scanlines in stored order, so tiles and other orientations are left to the
  // RGBA route, as are palettes deeper than 8 bits.
  p->indexed = !TIFFIsTiled(tif) && spp == 1 && format == SAMPLEFORMAT_UINT && greyOrPalette &&
               orientation == ORIENTATION_TOPLEFT && (bps == 1 || bps == 2 || bps == 4 || bps == 8 || bps == 16);
  if (p->indexed) {
    p->sampleBits = bps;
    p->bits = bps == 2 ? 4 : (bps == 16 ? 8 : bps);
    p->alpha = false;
    // Widening 2-bit samples to 4 bits keeps their values 0 to 3, so four palette entries suffice.
    // 16-bit grey is reduced to 8 bits and needs 256.
    return LoadPalette(tif, photometric, bps == 16 ? 8 : bps, p->palette);
  }
  char message[1024];
  // Asked only now, since indexed strips do not depend on libtiff's RGBA conversion.
  if (!TIFFRGBAImageOK(tif, message)) return false;
  uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  uint16_t extraCount = 0;
  uint16_t* extra = nullptr;
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
  p->alpha = false;
  for (int i = 0; i < extraCount && extra; ++i)
    if (extra[i] == EXTRASAMPLE_ASSOCALPHA || extra[i] == EXTRASAMPLE_UNASSALPHA) p->alpha = true;
  // A fourth colour sample without a kind is taken as alpha, as libtiff does.
  if (extraCount == 1 && extra && extra[0] == EXTRASAMPLE_UNSPECIFIED && spp == 4 &&
      photometric == PHOTOMETRIC_RGB)
    p->alpha = true;
  p->bits = p->alpha ? 32 : 24;
  // Unassociated alpha as libtiff's RGBA interface hands it over has been
  // multiplied into the colour, which dividing it out again cannot restore
  // exactly: such strips are read as they are stored.
  p->straight = !TIFFIsTiled(tif) && spp == 4 && bps == 8 && format == SAMPLEFORMAT_UINT &&
                photometric == PHOTOMETRIC_RGB && planar == PLANARCONFIG_CONTIG && orientation == ORIENTATION_TOPLEFT &&
                extraCount == 1 && extra && extra[0] == EXTRASAMPLE_UNASSALPHA;
  return true;
}

// Hands out upright rows: colour as blue, green, red and alpha bytes.
struct Output {
  const Picture* p;
  const PlugReadCallbacks* callbacks;
  PlugProgress* progress;
  // Both buffers belong to Run and hold one row, three bytes a pixel here and one in alpha; the
  // next row overwrites them.
  uint8_t* colour;
  uint8_t* alpha;
  int64_t done = 0;
  // Each reader sets this before its first Step.
  int64_t total = 1;

  // One upright row from RGBA pixels (libtiff's are premultiplied).
  void PutRgba(int y, const uint32_t* pixels) {
    const int w = p->width;
    for (int x = 0; x < w; ++x) {
      const uint32_t v = pixels[x];
      int r = TIFFGetR(v), g = TIFFGetG(v), b = TIFFGetB(v);
      const int a = TIFFGetA(v);
      if (p->alpha) {
        // A fully transparent pixel has no colour to recover, and dividing by its alpha would
        // fail.
        if (a == 0) {
          r = g = b = 0;
        } else if (a < 255) {
          // Undoes the multiplication, rounding to nearest: 100 at alpha 200 gives 25600 / 200 =
          // 128. A colour larger than its alpha, such as 210 at 200, gives 268 and is cut to 255
          // below.
          r = (r * 255 + a / 2) / a;
          g = (g * 255 + a / 2) / a;
          b = (b * 255 + a / 2) / a;
          if (r > 255) r = 255;
          if (g > 255) g = 255;
          if (b > 255) b = 255;
        }
        alpha[x] = static_cast<uint8_t>(a);
      }
      colour[3 * x] = static_cast<uint8_t>(b);
      colour[3 * x + 1] = static_cast<uint8_t>(g);
      colour[3 * x + 2] = static_cast<uint8_t>(r);
    }
    callbacks->putLine(y, 0, w - 1, colour, 0);
    if (p->alpha && callbacks->putMask) callbacks->putMask(y, 0, w - 1, alpha, 0, PLUG_PLANE_ALPHA);
  }

  void Step() { progress->Step(++done, total); }
};

bool ReadIndexed(TIFF* tif, const Picture& p, Output& out) {
  const tmsize_t scanline = TIFFScanlineSize(tif);
  // Whole bytes needed for one row: 10 pixels of 4 bits take 5. A shorter scanline would let the
  // loops below read past the buffer.
  const int64_t need = (static_cast<int64_t>(p.storedWidth) * p.sampleBits + 7) / 8;
  if (scanline < need) return false;
  PlugBuffer raw(static_cast<size_t>(scanline));
  PlugBuffer row(static_cast<size_t>(p.width) + 1);
  if (!raw.Data() || !row.Data()) return false;
  out.total = p.height;
  for (int y = 0; y < p.height; ++y) {
    // Rows are asked for in rising order because compressed strips can only be decoded forwards.
    if (TIFFReadScanline(tif, raw.Data(), static_cast<uint32_t>(y), 0) < 0) return false;
    const uint8_t* data = raw.Data();
    if (p.sampleBits == 2) {
      uint8_t* d = row.Data();
      for (int x = 0; x < p.width; x += 2) {
        // The leftmost pixel sits in the highest bits: pixel 5 is in byte 1, shifted down by 4.
        // Two pixels share each output byte, the left one in the high half, so 2 and 3 become
        // 0x23.
        const int a = (data[x >> 2] >> (6 - 2 * (x & 3))) & 3;
        // With an odd width the last byte's low half has no pixel and is set to 0.
        const int b = x + 1 < p.width ? (data[(x + 1) >> 2] >> (6 - 2 * ((x + 1) & 3))) & 3 : 0;
        d[x >> 1] = static_cast<uint8_t>((a << 4) | b);
      }
      data = d;
    } else if (p.sampleBits == 16) {
      uint8_t* d = row.Data();
      for (int x = 0; x < p.width; ++x) {
        uint16_t v;
        // libtiff has already put the sample in the machine's byte order; copying avoids an
        // unaligned read.
        std::memcpy(&v, data + 2 * x, 2);
        d[x] = static_cast<uint8_t>((static_cast<uint32_t>(v) * 255 + 32767) / 65535);  // to nearest
      }
      data = d;
    }
    // Samples of 1, 4 and 8 bits go out straight from the scanline buffer.
    out.callbacks->putLine(y, 0, p.width - 1, data, 0);
    out.Step();
  }
  return true;
}

// 8-bit RGBA scanlines with unassociated alpha, top row first.
bool ReadStraight(TIFF* tif, const Picture& p, Output& out) {
  const tmsize_t scanline = TIFFScanlineSize(tif);
  if (scanline < static_cast<tmsize_t>(p.width) * 4) return false;
  PlugBuffer raw(static_cast<size_t>(scanline));
  if (!raw.Data()) return false;
  out.total = p.height;
  for (int y = 0; y < p.height; ++y) {
    if (TIFFReadScanline(tif, raw.Data(), static_cast<uint32_t>(y), 0) < 0) return false;
    const uint8_t* s = raw.Data();
    for (int x = 0; x < p.width; ++x, s += 4) {
      // Only the order of the channels changes; the colour was never multiplied by alpha, so even
      // transparent pixels keep theirs.
      out.colour[3 * x] = s[2];
      out.colour[3 * x + 1] = s[1];
      out.colour[3 * x + 2] = s[0];
      out.alpha[x] = s[3];
    }
    out.callbacks->putLine(y, 0, p.width - 1, out.colour, 0);
    if (out.callbacks->putMask) out.callbacks->putMask(y, 0, p.width - 1, out.alpha, 0, PLUG_PLANE_ALPHA);
    out.Step();
  }
  return true;
}

// Stored row r of a band into upright rows for the orientations that keep
// rows as rows.
void PutStoredRow(const Picture& p, Output& out, int r, uint32_t* pixels) {
  const int o = p.orientation;
  if (o == ORIENTATION_TOPRIGHT || o == ORIENTATION_BOTRIGHT) {
    // Mirrors the row in place, which is fine because the band's row is not used again; the middle
    // pixel of an odd width stays put.
    for (int a = 0, b = p.width - 1; a < b; ++a, --b) {
      const uint32_t t = pixels[a];
      pixels[a] = pixels[b];
      pixels[b] = t;
    }
  }
  const int y = o == ORIENTATION_BOTRIGHT || o == ORIENTATION_BOTLEFT ? p.height - 1 - r : r;
  out.PutRgba(y, pixels);
}

bool ReadRgba(TIFF* tif, const Picture& p, Output& out) {
  char message[1024];
  TIFFRGBAImage img;
  std::memset(&img, 0, sizeof(img));
  if (!TIFFRGBAImageBegin(&img, tif, 1, message)) return false;
  // Stored order: the rows are turned upright here.
  img.req_orientation = img.orientation;
  const int sw = p.storedWidth, sh = p.storedHeight;
  const int64_t rowBytes = static_cast<int64_t>(sw) * 4;
  // At 4000 pixels a row takes 16000 bytes, so a band holds 1048 rows. A row larger than the whole
  // band still gets a band of one.
  int bandRows = static_cast<int>(kTiffRowBandBytes / rowBytes);
  if (bandRows < 1) bandRows = 1;
  if (bandRows > sh) bandRows = sh;
  PlugBuffer band(static_cast<size_t>(rowBytes) * bandRows);
  bool ok = band.Data() != nullptr;
  auto* pixels = reinterpret_cast<uint32_t*>(band.Data());
  // Stored rows r0.. of one band into `pixels`; their count, 0 on failure.
  auto readBand = [&](int r0) {
    // The last band may be shorter, and asking for more rows would run past the picture.
    const int n = r0 + bandRows <= sh ? bandRows : sh - r0;
    img.row_offset = r0;
    img.col_offset = 0;
    return TIFFRGBAImageGet(&img, pixels, static_cast<uint32_t>(sw), static_cast<uint32_t>(n)) ? n : 0;
  };
  if (ok && !Transposed(p.orientation)) {
    out.total = sh;
    for (int r0 = 0; ok && r0 < sh; r0 += bandRows) {
      const int n = readBand(r0);
      ok = n > 0;
      for (int i = 0; ok && i < n; ++i) {
        PutStoredRow(p, out, r0 + i, pixels + static_cast<size_t>(i) * sw);
        out.Step();
      }
    }
  } else if (ok) {
    // Upright row y is stored column y (or H - 1 - y); upright column x is
    // stored row x (or W - 1 - x). Each pass collects a band of upright rows
    // from every stored row.
    const int W = p.width, H = p.height;
    // With right-top orientation the first stored row is the rightmost upright column, so in a
    // picture 3 wide, stored row 0 lands at x = 2.
    const bool flipX = p.orientation == ORIENTATION_RIGHTTOP || p.orientation == ORIENTATION_RIGHTBOT;
    const bool flipY = p.orientation == ORIENTATION_RIGHTBOT || p.orientation == ORIENTATION_LEFTBOT;
    const int64_t outRowBytes = static_cast<int64_t>(W) * 4;
    int turnRows = static_cast<int>(kTiffTurnBandBytes / outRowBytes);
    if (turnRows < 1) turnRows = 1;
    if (turnRows > H) turnRows = H;
    PlugBuffer turned(static_cast<size_t>(outRowBytes) * turnRows);
    ok = turned.Data() != nullptr;
    auto* upright = reinterpret_cast<uint32_t*>(turned.Data());
    // Rounded up: 5000 output rows in bands of 4194 take two passes.
    const int passes = (H + turnRows - 1) / turnRows;
    // Every pass decodes the whole picture again, so progress counts stored rows once per pass.
    // That is the price of keeping only one output band in memory.
    out.total = static_cast<int64_t>(passes) * sh;
    for (int y0 = 0; ok && y0 < H; y0 += turnRows) {
      const int rows = y0 + turnRows <= H ? turnRows : H - y0;
      for (int r0 = 0; ok && r0 < sh; r0 += bandRows) {
        const int n = readBand(r0);
        ok = n > 0;
        for (int i = 0; ok && i < n; ++i) {
          const int r = r0 + i;
          const int x = flipX ? W - 1 - r : r;
          const uint32_t* stored = pixels + static_cast<size_t>(i) * sw;
          // One stored row supplies one column of the upright band, from just the samples that
          // fall in this pass.
          for (int k = 0; k < rows; ++k) {
            const int y = y0 + k;
            const int c = flipY ? H - 1 - y : y;
            upright[static_cast<size_t>(k) * W + x] = stored[c];
          }
          out.Step();
        }
      }
      // Output waits until all stored rows have been through, since before that each upright row
      // still lacks columns.
      for (int k = 0; ok && k < rows; ++k) out.PutRgba(y0 + k, upright + static_cast<size_t>(k) * W);
    }
  }
  // Reached on failure as well, so what TIFFRGBAImageBegin set up is released.
  TIFFRGBAImageEnd(&img);
  return ok;
}

int Run(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
        PlugWindow window) {
  if (!io.Seek(0)) return 0;
  TIFF* tif = PlugTiffOpen(&io, "r");
  if (!tif) return 0;
  Picture p;
  bool ok = Inspect(tif, &p);
  // The description is set before any pixel is decoded, and a size query needs nothing more.
  if (ok) PlugSetSingleImage(image, planes, p.width, p.height, p.bits, p.alpha, p.dpiX, p.dpiY);
  if (ok && callbacks) {
    // Depths of 8 or less come only from the indexed route; the palette goes out ahead of the
    // first row.
    if (p.bits <= 8 && callbacks->setPalette) callbacks->setPalette(p.palette, 0);
    PlugProgress progress(window, PLUG_STATUS_READING);
    PlugBuffer colour(static_cast<size_t>(p.width) * 3);
    PlugBuffer alpha(static_cast<size_t>(p.width));
    Output out{&p, callbacks, &progress, colour.Data(), alpha.Data()};
    ok = colour.Data() && alpha.Data() && (p.indexed ? ReadIndexed(tif, p, out) : p.straight ? ReadStraight(tif, p, out) : ReadRgba(tif, p, out));
    progress.Done();
  }
  // Once the file is open all outcomes pass through here, so a failed decode closes it too.
  TIFFClose(tif);
  return ok ? 1 : 0;
}
}  // namespace

int TiffGetSize(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes) {
  return Run(io, image, planes, nullptr, nullptr);
}

int TiffExec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
             PlugWindow window) {
  // The readers call putLine without checking it, while setPalette and putMask may be null.
  if (!callbacks || !callbacks->putLine) return 0;
  return Run(io, image, planes, callbacks, window);
}
