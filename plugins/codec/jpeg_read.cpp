#include "plugins/codec/jpeg_read.h"

#include <cstring>

#include "plugins/codec/exif_orient.h"
#include "plugins/codec/jpeg_glue.h"

namespace {
// State of one decode; lives in the caller's frame, never in a frame that
// libjpeg's longjmp crosses.
struct DecodeJob {
  jpeg_decompress_struct cinfo;
  PlugJpegError error;
  PlugIo* io;
  int scale;
  bool headerOnly;
  JpegPicture* picture;
  const JpegRowSink* sink;
  PlugProgress* progress;
};

int DensityToDpi(int unit, int density) {
  if (unit == 1) return density;
  if (unit == 2) return (density * 254 + 50) / 100;
  return 0;
}

void CmykToBgr(const JSAMPLE* cmyk, uint8_t* bgr, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    bgr[0] = static_cast<uint8_t>((y * k + 127) / 255);
    bgr[1] = static_cast<uint8_t>((m * k + 127) / 255);
    bgr[2] = static_cast<uint8_t>((c * k + 127) / 255);
  }
}

// Runs with setjmp: only plain data here, buffers from libjpeg's pools.
bool RunDecode(DecodeJob* job) {
  j_decompress_ptr cinfo = &job->cinfo;
  cinfo->err = PlugJpegErrors(&job->error);
  if (setjmp(job->error.jump)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_create_decompress(cinfo);
  PlugJpegLimits(reinterpret_cast<j_common_ptr>(cinfo));
  PlugJpegSource(cinfo, job->io);
  jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(cinfo, TRUE);
  if (!PlugSidesOk(cinfo->image_width, cinfo->image_height)) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  const bool grey = cinfo->jpeg_color_space == JCS_GRAYSCALE;
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = grey ? JCS_GRAYSCALE : (cmyk ? JCS_CMYK : JCS_EXT_BGR);
  cinfo->scale_num = 1;
  cinfo->scale_denom = static_cast<unsigned>(job->scale);
  jpeg_calc_output_dimensions(cinfo);
  JpegPicture* picture = job->picture;
  picture->orientation = 1;
  for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next)
    if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
      picture->orientation = ExifOrientationOfApp1(m->data, m->data_length);
      break;
    }
  const bool turned = OrientationTransposed(picture->orientation);
  picture->storedWidth = static_cast<int>(cinfo->output_width);
  picture->storedHeight = static_cast<int>(cinfo->output_height);
  picture->width = turned ? picture->storedHeight : picture->storedWidth;
  picture->height = turned ? picture->storedWidth : picture->storedHeight;
  picture->bits = grey ? 8 : 24;
  const int dpiX = DensityToDpi(cinfo->density_unit, cinfo->X_density);
  const int dpiY = DensityToDpi(cinfo->density_unit, cinfo->Y_density);
  picture->dpiX = turned ? dpiY : dpiX;
  picture->dpiY = turned ? dpiX : dpiY;
  if (job->headerOnly) {
    jpeg_destroy_decompress(cinfo);
    return true;
  }
  jpeg_start_decompress(cinfo);
  const int width = static_cast<int>(cinfo->output_width);
  JSAMPARRAY rows = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(width * cinfo->output_components), 1);
  JSAMPARRAY bgr = cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                      static_cast<JDIMENSION>(width * 3), 1)
                        : nullptr;
  while (cinfo->output_scanline < cinfo->output_height) {
    const int y = static_cast<int>(cinfo->output_scanline);
    jpeg_read_scanlines(cinfo, rows, 1);
    const uint8_t* data = rows[0];
    if (cmyk) {
      CmykToBgr(rows[0], bgr[0], width, cinfo->saw_Adobe_marker);
      data = bgr[0];
    }
    job->sink->row(job->sink->context, y, data);
    if (job->progress) job->progress->Step(y + 1, picture->storedHeight);
  }
  // Every row is out: a missing end marker after the last scan is no fault.
  jpeg_destroy_decompress(cinfo);
  return true;
}

bool Decode(PlugIo& io, int scale, bool headerOnly, JpegPicture* picture, const JpegRowSink* sink,
            PlugProgress* progress) {
  if (scale != 1 && scale != 2 && scale != 4 && scale != 8) return false;
  if (!io.Seek(0)) return false;
  DecodeJob job;
  std::memset(&job.cinfo, 0, sizeof(job.cinfo));
  job.io = &io;
  job.scale = scale;
  job.headerOnly = headerOnly;
  job.picture = picture;
  job.sink = sink;
  job.progress = progress;
  return RunDecode(&job);
}

// Stored rows of an orientation that keeps rows as rows, handed over as
// upright rows.
struct CallbackSink {
  const PlugReadCallbacks* callbacks;
  const JpegPicture* picture;
  uint8_t* mirrored;  // one row
  static void Row(void* context, int sy, const uint8_t* data) {
    auto* self = static_cast<CallbackSink*>(context);
    const JpegPicture& p = *self->picture;
    const int o = p.orientation;
    const int w = p.storedWidth;
    if (o == 2 || o == 3) {
      const int bpp = p.bits / 8;
      for (int x = 0; x < w; ++x) std::memcpy(self->mirrored + bpp * x, data + bpp * (w - 1 - x), bpp);
      data = self->mirrored;
    }
    const int y = o == 3 || o == 4 ? p.storedHeight - 1 - sy : sy;
    self->callbacks->putLine(y, 0, w - 1, data, 0);
  }
};

// Stored rows of a turned orientation, collecting the upright rows y0 to
// y0 + rows - 1: upright row y is stored column sx(y), and stored row sy
// gives upright column x(sy).
struct TurnSink {
  const JpegPicture* picture;
  uint8_t* band;  // rows upright rows
  int y0, rows;
  static void Row(void* context, int sy, const uint8_t* data) {
    auto* self = static_cast<TurnSink*>(context);
    const JpegPicture& p = *self->picture;
    const int bpp = p.bits / 8;
    // The upright column of the row: the stored row of upright (x, 0) is a
    // function of x that is its own inverse.
    int unused = 0, x = 0;
    OrientationSource(p.orientation, p.storedWidth, p.storedHeight, sy, 0, &unused, &x);
    for (int k = 0; k < self->rows; ++k) {
      int sx = 0;
      OrientationSource(p.orientation, p.storedWidth, p.storedHeight, 0, self->y0 + k, &sx, &unused);
      std::memcpy(self->band + (static_cast<size_t>(k) * p.width + x) * bpp, data + static_cast<size_t>(sx) * bpp,
                  bpp);
    }
  }
};

struct MemorySink {
  uint8_t* bgr;
  int width;
  int bits;
  static void Row(void* context, int y, const uint8_t* data) {
    auto* self = static_cast<MemorySink*>(context);
    uint8_t* out = self->bgr + static_cast<size_t>(y) * self->width * 3;
    if (self->bits == 24) {
      std::memcpy(out, data, static_cast<size_t>(self->width) * 3);
    } else {
      for (int x = 0; x < self->width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = data[x];
    }
  }
};

// Hands the picture over upright through putLine.
bool DeliverUpright(PlugIo& io, JpegPicture* picture, const PlugReadCallbacks* callbacks, PlugProgress* progress) {
  const int bpp = picture->bits / 8;
  if (!OrientationTransposed(picture->orientation)) {
    PlugBuffer mirrored(static_cast<size_t>(picture->storedWidth) * bpp);
    if (!mirrored.Data()) return false;
    CallbackSink target{callbacks, picture, mirrored.Data()};
    JpegRowSink sink;
    sink.row = CallbackSink::Row;
    sink.context = &target;
    return JpegDecode(io, 1, picture, sink, progress);
  }
  const int64_t rowBytes = static_cast<int64_t>(picture->width) * bpp;
  int rows = static_cast<int>(kJpegTurnBandBytes / rowBytes);
  if (rows < 1) rows = 1;
  if (rows > picture->height) rows = picture->height;
  PlugBuffer band(static_cast<size_t>(rowBytes) * rows);
  if (!band.Data()) return false;
  const int passes = (picture->height + rows - 1) / rows;
  int pass = 0;
  for (int y0 = 0; y0 < picture->height; y0 += rows, ++pass) {
    TurnSink target{picture, band.Data(), y0, y0 + rows <= picture->height ? rows : picture->height - y0};
    JpegRowSink sink;
    sink.row = TurnSink::Row;
    sink.context = &target;
    if (!JpegDecode(io, 1, picture, sink, nullptr)) return false;
    for (int k = 0; k < target.rows; ++k)
      callbacks->putLine(y0 + k, 0, picture->width - 1, band.Data() + static_cast<size_t>(k) * rowBytes, 0);
    if (progress) progress->Step(pass + 1, passes);
  }
  return true;
}
}  // namespace

bool JpegProbe(PlugIo& io, JpegPicture* picture) { return Decode(io, 1, true, picture, nullptr, nullptr); }

bool JpegDecode(PlugIo& io, int scale, JpegPicture* picture, const JpegRowSink& sink, PlugProgress* progress) {
  if (!sink.row) return false;
  return Decode(io, scale, false, picture, &sink, progress);
}

int JpegGetSize(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes) {
  JpegPicture picture;
  if (!JpegProbe(io, &picture)) return 0;
  PlugSetSingleImage(image, planes, picture.width, picture.height, picture.bits, false, picture.dpiX, picture.dpiY);
  return 1;
}

int JpegExec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
             PlugWindow window) {
  if (!callbacks || !callbacks->putLine) return 0;
  JpegPicture picture;
  if (!JpegProbe(io, &picture)) return 0;
  PlugSetSingleImage(image, planes, picture.width, picture.height, picture.bits, false, picture.dpiX, picture.dpiY);
  if (picture.bits == 8 && callbacks->setPalette) {
    PlugRgbQuad grey[256];
    PlugGreyPalette(grey, 256, false);
    callbacks->setPalette(grey, 0);
  }
  PlugProgress progress(window, PLUG_STATUS_READING);
  const bool ok = DeliverUpright(io, &picture, callbacks, &progress);
  progress.Done();
  return ok ? 1 : 0;
}

bool JpegDecodeToMemory(PlugIo& io, int scale, JpegPicture* picture, PlugBuffer* bgr) {
  JpegPicture probe;
  if (!Decode(io, scale, true, &probe, nullptr, nullptr)) return false;
  const size_t bytes = static_cast<size_t>(probe.width) * probe.height * 3;
  PlugBuffer stored;
  PlugBuffer* into = probe.orientation == 1 ? bgr : &stored;
  if (!into->Reset(bytes)) return false;
  MemorySink target{into->Data(), probe.storedWidth, probe.bits};
  JpegRowSink sink;
  sink.row = MemorySink::Row;
  sink.context = &target;
  *picture = probe;
  if (!JpegDecode(io, scale, picture, sink, nullptr)) return false;
  if (into == bgr) return true;
  if (!bgr->Reset(bytes)) return false;
  for (int y = 0; y < picture->height; ++y)
    for (int x = 0; x < picture->width; ++x) {
      int sx = 0, sy = 0;
      OrientationSource(picture->orientation, picture->storedWidth, picture->storedHeight, x, y, &sx, &sy);
      std::memcpy(bgr->Data() + (static_cast<size_t>(y) * picture->width + x) * 3,
                  stored.Data() + (static_cast<size_t>(sy) * picture->storedWidth + sx) * 3, 3);
    }
  return true;
}
