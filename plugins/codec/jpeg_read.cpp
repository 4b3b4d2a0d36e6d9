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

// Stored rows of a turned orientation, gathered into a band of stored rows:
// stored row sy is upright column x(sy), and upright row y is stored column
// sx(y), so a band of stored rows is a band of upright columns, handed over
// as one span of every upright row once the band is full. One decode of the
// file thus delivers the whole picture.
struct TurnSink {
  static constexpr int kRowsAtOnce = 16;  // upright rows gathered together
  const PlugReadCallbacks* callbacks;
  const JpegPicture* picture;
  uint8_t* band;   // bandRows stored rows
  uint8_t* spans;  // kRowsAtOnce spans of bandRows pixels
  int bandRows;
  int first = 0;   // the stored row of the band's first row
  static void Row(void* context, int sy, const uint8_t* data) {
    auto* self = static_cast<TurnSink*>(context);
    const JpegPicture& p = *self->picture;
    const size_t rowBytes = static_cast<size_t>(p.storedWidth) * (p.bits / 8);
    std::memcpy(self->band + static_cast<size_t>(sy - self->first) * rowBytes, data, rowBytes);
    const int count = sy - self->first + 1;
    if (count == self->bandRows || sy == p.storedHeight - 1) {
      self->Deliver(count);
      self->first = sy + 1;
    }
  }
  // Hands over the band's count stored rows as upright columns.
  void Deliver(int count) {
    const JpegPicture& p = *picture;
    const int o = p.orientation;
    const int bpp = p.bits / 8;
    const size_t rowBytes = static_cast<size_t>(p.storedWidth) * bpp;
    // Stored rows run to the right for 5 and 8, to the left for 6 and 7;
    // upright rows run along the stored rows for 5 and 6, against them for
    // 7 and 8.
    const bool rightward = o == 5 || o == 8;
    const bool along = o == 5 || o == 6;
    const int last = first + count - 1;
    const int x0 = rightward ? first : p.storedHeight - 1 - last;
    const size_t spanBytes = static_cast<size_t>(count) * bpp;
    for (int y0 = 0; y0 < p.height; y0 += kRowsAtOnce) {
      const int rows = y0 + kRowsAtOnce <= p.height ? kRowsAtOnce : p.height - y0;
      // The stored columns of upright rows y0.. lie side by side: from sx
      // on to the right (along) or to the left.
      const int sx = along ? y0 : p.storedWidth - 1 - y0;
      const int step = along ? bpp : -bpp;
      for (int k = 0; k < count; ++k) {
        const uint8_t* from = band + static_cast<size_t>(k) * rowBytes + static_cast<size_t>(sx) * bpp;
        uint8_t* to = spans + static_cast<size_t>(rightward ? k : count - 1 - k) * bpp;
        if (bpp == 1) {
          for (int j = 0; j < rows; ++j, from += step, to += spanBytes) *to = *from;
        } else {
          for (int j = 0; j < rows; ++j, from += step, to += spanBytes) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
          }
        }
      }
      for (int j = 0; j < rows; ++j) callbacks->putLine(y0 + j, x0, x0 + count - 1, spans + j * spanBytes, 0);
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
bool DeliverUpright(PlugIo& io, JpegPicture* picture, const PlugReadCallbacks* callbacks, PlugProgress* progress,
                    int64_t bandBytes) {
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
  // The band and its spans, within bandBytes: each stored row of the band
  // takes its own bytes and a pixel of each span.
  const int64_t rowBytes = static_cast<int64_t>(picture->storedWidth) * bpp;
  int64_t rows = bandBytes / (rowBytes + TurnSink::kRowsAtOnce * bpp);
  if (rows < 1) rows = 1;
  if (rows > picture->storedHeight) rows = picture->storedHeight;
  PlugBuffer band(static_cast<size_t>(rowBytes * rows));
  PlugBuffer spans(static_cast<size_t>(TurnSink::kRowsAtOnce * bpp * rows));
  if (!band.Data() || !spans.Data()) return false;
  TurnSink target{callbacks, picture, band.Data(), spans.Data(), static_cast<int>(rows)};
  JpegRowSink sink;
  sink.row = TurnSink::Row;
  sink.context = &target;
  return JpegDecode(io, 1, picture, sink, progress);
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
  return JpegExecInBands(io, image, planes, callbacks, window, kJpegTurnBandBytes);
}

int JpegExecInBands(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
                    PlugWindow window, int64_t bandBytes) {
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
  const bool ok = DeliverUpright(io, &picture, callbacks, &progress, bandBytes);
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
