#include "plugins/codec/jpeg_read.h"

#include <cstring>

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
  picture->width = static_cast<int>(cinfo->output_width);
  picture->height = static_cast<int>(cinfo->output_height);
  picture->bits = grey ? 8 : 24;
  picture->dpiX = DensityToDpi(cinfo->density_unit, cinfo->X_density);
  picture->dpiY = DensityToDpi(cinfo->density_unit, cinfo->Y_density);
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
    if (job->progress) job->progress->Step(y + 1, picture->height);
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

struct CallbackSink {
  const PlugReadCallbacks* callbacks;
  int width;
  static void Row(void* context, int y, const uint8_t* data) {
    auto* self = static_cast<CallbackSink*>(context);
    self->callbacks->putLine(y, 0, self->width - 1, data, 0);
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
  CallbackSink target{callbacks, picture.width};
  JpegRowSink sink;
  sink.row = CallbackSink::Row;
  sink.context = &target;
  PlugProgress progress(window, PLUG_STATUS_READING);
  const bool ok = JpegDecode(io, 1, &picture, sink, &progress);
  progress.Done();
  return ok ? 1 : 0;
}

bool JpegDecodeToMemory(PlugIo& io, int scale, JpegPicture* picture, PlugBuffer* bgr) {
  JpegPicture probe;
  if (!Decode(io, scale, true, &probe, nullptr, nullptr)) return false;
  if (!bgr->Reset(static_cast<size_t>(probe.width) * probe.height * 3)) return false;
  MemorySink target{bgr->Data(), probe.width, probe.bits};
  JpegRowSink sink;
  sink.row = MemorySink::Row;
  sink.context = &target;
  *picture = probe;
  return JpegDecode(io, scale, picture, sink, nullptr);
}
