#include "plugins/codec/jpeg_read.h"

#include <algorithm>
#include <cstring>

#include "plugins/codec/exif_orient.h"
#include "plugins/codec/jpeg_glue.h"
#include "plugins/codec/plug_thread.h"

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
  // A picture probed before must decode at the size and depth it had: the
  // sink's buffers were made for them (the file may have changed since).
  if (!job->headerOnly && picture->storedWidth > 0 &&
      (picture->storedWidth != static_cast<int>(cinfo->output_width) ||
       picture->storedHeight != static_cast<int>(cinfo->output_height) || picture->bits != (grey ? 8 : 24))) {
    jpeg_destroy_decompress(cinfo);
    return false;
  }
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
  const JpegRowSink& sink = *job->sink;
  while (cinfo->output_scanline < cinfo->output_height) {
    const int y = static_cast<int>(cinfo->output_scanline);
    JSAMPROW place = sink.place ? sink.place(sink.context, y) : nullptr;
    JSAMPROW into = place && !cmyk ? place : rows[0];
    jpeg_read_scanlines(cinfo, &into, 1);
    const uint8_t* data = into;
    if (cmyk) {
      JSAMPROW out = place ? place : bgr[0];
      CmykToBgr(into, out, width, cinfo->saw_Adobe_marker);
      data = out;
    }
    sink.row(sink.context, y, data);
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

// The turn of a picture whose stored rows are upright columns, in one
// decode: stored row sy is upright column x(sy) and upright row y is stored
// column sx(y), so a band of stored rows is a band of upright columns, which
// goes out as one span of every upright row. With a thread to spare, the
// decoder runs on it and fills one band while the calling thread hands the
// other over (the host answers row calls on the calling thread only);
// without one, the calling thread decodes and hands over a single band.
struct TurnPipe {
  static constexpr int kRowsAtOnce = 16;  // upright rows gathered together
  TurnPipe(const JpegPicture* p, const PlugReadCallbacks* calls, PlugProgress* steps, uint8_t* first, uint8_t* second,
           uint8_t* spanRows, int rows)
      : picture(p), callbacks(calls), progress(steps), band{first, second}, spans(spanRows), bandRows(rows) {}
  const JpegPicture* picture;  // as probed; read by both threads
  const PlugReadCallbacks* callbacks;
  PlugProgress* progress;
  uint8_t* band[2];
  uint8_t* spans;  // kRowsAtOnce spans of bandRows pixels
  int bandRows;
  bool threaded = true;
  // The decoder's: the band it fills and the stored row of its first row.
  int filling = 0;
  int fillFirst = 0;
  // Between the threads, under the lock: each band's rows once it is full,
  // and whether the decoder has ended.
  PlugLock lock;
  PlugCondition changed;
  int first[2] = {};
  int count[2] = {};
  bool full[2] = {};
  bool ended = false;
  // The calling thread's: stored rows handed over.
  int delivered = 0;

  size_t RowBytes() const { return static_cast<size_t>(picture->storedWidth) * (picture->bits / 8); }
  // Where the decoder puts stored row sy: its row of the band being filled.
  static uint8_t* Place(void* context, int sy) {
    auto* self = static_cast<TurnPipe*>(context);
    return self->band[self->filling] + static_cast<size_t>(sy - self->fillFirst) * self->RowBytes();
  }
  static void Row(void* context, int sy, const uint8_t* data) {
    auto* self = static_cast<TurnPipe*>(context);
    uint8_t* slot = Place(context, sy);
    if (data != slot) std::memcpy(slot, data, self->RowBytes());
    const int rows = sy - self->fillFirst + 1;
    if (rows < self->bandRows && sy < self->picture->storedHeight - 1) return;
    self->Filled(rows);
    self->fillFirst = sy + 1;
  }
  // On the decoder's side, the band being filled is full: handed over at
  // once without a thread; else marked for the calling thread, and the
  // decoder goes on in the other band once that one has been handed over.
  void Filled(int rows) {
    if (!threaded) {
      HandOver(band[0], fillFirst, rows);
      return;
    }
    PlugHold hold(lock);
    first[filling] = fillFirst;
    count[filling] = rows;
    full[filling] = true;
    changed.WakeAll();
    filling ^= 1;
    while (full[filling]) changed.Wait(lock);
  }
  void Ended() {
    PlugHold hold(lock);
    ended = true;
    changed.WakeAll();
  }
  // On the calling thread: hands the bands over in the order they fill,
  // until the decoder has ended and none is left.
  void HandOverAsFilled() {
    for (int next = 0;; next ^= 1) {
      {
        PlugHold hold(lock);
        while (!full[next] && !ended) changed.Wait(lock);
        if (!full[next]) return;
      }
      HandOver(band[next], first[next], count[next]);
      PlugHold hold(lock);
      full[next] = false;
      changed.WakeAll();
    }
  }
  // Hands over rows stored rows from stored row from on as upright columns.
  void HandOver(const uint8_t* rows, int from, int n) {
    const JpegPicture& p = *picture;
    const int o = p.orientation;
    const int bpp = p.bits / 8;
    const size_t rowBytes = RowBytes();
    // Stored rows run to the right for 5 and 8, to the left for 6 and 7;
    // upright rows run along the stored rows for 5 and 6, against them for
    // 7 and 8.
    const bool rightward = o == 5 || o == 8;
    const bool along = o == 5 || o == 6;
    const int x0 = rightward ? from : p.storedHeight - from - n;
    const size_t spanBytes = static_cast<size_t>(n) * bpp;
    for (int y0 = 0; y0 < p.height; y0 += kRowsAtOnce) {
      const int count = y0 + kRowsAtOnce <= p.height ? kRowsAtOnce : p.height - y0;
      // The stored columns of upright rows y0.. lie side by side: from sx
      // on to the right (along) or to the left.
      const int sx = along ? y0 : p.storedWidth - 1 - y0;
      const int step = along ? bpp : -bpp;
      for (int k = 0; k < n; ++k) {
        const uint8_t* in = rows + static_cast<size_t>(k) * rowBytes + static_cast<size_t>(sx) * bpp;
        uint8_t* out = spans + static_cast<size_t>(rightward ? k : n - 1 - k) * bpp;
        if (bpp == 1) {
          for (int j = 0; j < count; ++j, in += step, out += spanBytes) *out = *in;
        } else {
          for (int j = 0; j < count; ++j, in += step, out += spanBytes) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
          }
        }
      }
      for (int j = 0; j < count; ++j) callbacks->putLine(y0 + j, x0, x0 + n - 1, spans + j * spanBytes, 0);
    }
    delivered += n;
    if (progress) progress->Step(delivered, p.storedHeight);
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
                    int64_t bandBytes, bool decoderThread) {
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
  // Two bands and their spans within what bandBytes leaves beside the
  // decoding thread: each stored row of a band takes its own bytes and half
  // a pixel of each span.
  const int64_t rowBytes = static_cast<int64_t>(picture->storedWidth) * bpp;
  int64_t rows = (bandBytes - kJpegDecoderThreadBytes) / (2 * rowBytes + TurnPipe::kRowsAtOnce * bpp);
  // At most a quarter of the picture, so that the hand-over starts soon
  // and the decoder keeps ahead of it, unless that is less than
  // kJpegTurnLeastBandBytes: a small picture is one band, handed over once
  // it is decoded.
  const int64_t quarter = (picture->storedHeight + 3) / 4;
  const int64_t least = kJpegTurnLeastBandBytes / rowBytes;
  rows = std::min(rows, std::max(quarter, least));
  if (rows < 1) rows = 1;
  const bool fits = rows >= picture->storedHeight;
  if (fits) rows = picture->storedHeight;
  PlugBuffer front(static_cast<size_t>(rowBytes * rows)), back(fits ? 0 : static_cast<size_t>(rowBytes * rows));
  PlugBuffer spans(static_cast<size_t>(TurnPipe::kRowsAtOnce * bpp * rows));
  if (!front.Data() || (!fits && !back.Data()) || !spans.Data()) return false;
  TurnPipe pipe(picture, callbacks, progress, front.Data(), back.Data(), spans.Data(), static_cast<int>(rows));
  JpegRowSink sink;
  sink.row = TurnPipe::Row;
  sink.place = TurnPipe::Place;
  sink.context = &pipe;
  // The decoder fills in its own record, so that the probed one stays as
  // it is while both threads read it.
  JpegPicture decoded = *picture;
  bool ok = false;
  auto decode = [&] { ok = JpegDecode(io, 1, &decoded, sink, nullptr); };
  PlugThread decoder;
  if (decoderThread && !fits && decoder.Start(
                           [&] {
                             decode();
                             pipe.Ended();
                           },
                           kJpegDecoderStackBytes)) {
    pipe.HandOverAsFilled();
    decoder.Join();
  } else {
    pipe.threaded = false;
    decode();
  }
  return ok;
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
  return JpegExecInBands(io, image, planes, callbacks, window, kJpegTurnBandBytes, true);
}

int JpegExecInBands(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
                    PlugWindow window, int64_t bandBytes, bool decoderThread) {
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
  const bool ok = DeliverUpright(io, &picture, callbacks, &progress, bandBytes, decoderThread);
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
