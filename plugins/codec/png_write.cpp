#include "plugins/codec/png_write.h"

#include <cstdlib>
#include <cstring>

#include "plugins/codec/png_glue.h"

namespace {
struct EncodeJob {
  PlugIo* io;
  const PlugRowSource* source;
  PlugProgress* progress;
  png_structp png;
  png_infop info;
  uint8_t* row;    // blue, green, red (and alpha)
  uint8_t* alpha;  // one row of the alpha plane
};

void WriteData(png_structp png, png_bytep data, size_t length) {
  auto* io = static_cast<PlugIo*>(png_get_io_ptr(png));
  if (!io->WriteExact(data, length)) png_error(png, "cannot write the file");
}

void FlushData(png_structp) {}

// Runs with setjmp: only plain data in this frame.
bool RunEncode(EncodeJob* job) {
  job->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PlugPngError, PlugPngWarning);
  if (!job->png) return false;
  job->info = png_create_info_struct(job->png);
  if (!job->info) return false;
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_structp png = job->png;
  png_infop info = job->info;
  const PlugRowSource& source = *job->source;
  png_set_write_fn(png, job->io, WriteData, FlushData);
  png_set_compression_level(png, kPlugPngLevel);
  const bool withAlpha = source.alpha != nullptr;
  png_set_IHDR(png, info, static_cast<png_uint_32>(source.width), static_cast<png_uint_32>(source.height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (source.dpiX > 0 && source.dpiY > 0)
    png_set_pHYs(png, info, static_cast<png_uint_32>(PlugDpiToPpm(source.dpiX)),
                 static_cast<png_uint_32>(PlugDpiToPpm(source.dpiY)), PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_set_bgr(png);
  const size_t w = static_cast<size_t>(source.width);
  job->row = static_cast<uint8_t*>(std::malloc(w * (withAlpha ? 4 : 3)));
  job->alpha = static_cast<uint8_t*>(std::malloc(w));
  if (!job->row || !job->alpha) return false;
  for (int y = 0; y < source.height; ++y) {
    if (!source.row(source.context, y, job->row)) return false;
    if (withAlpha) {
      if (!source.alpha(source.context, y, job->alpha)) return false;
      // Spread the colour to four bytes a pixel from the right end.
      for (size_t x = w; x-- > 0;) {
        job->row[4 * x + 3] = job->alpha[x];
        job->row[4 * x + 2] = job->row[3 * x + 2];
        job->row[4 * x + 1] = job->row[3 * x + 1];
        job->row[4 * x] = job->row[3 * x];
      }
    }
    png_write_row(png, job->row);
    if (job->progress) job->progress->Step(y + 1, source.height);
  }
  png_write_end(png, info);
  return true;
}
}  // namespace

bool PngEncode(PlugIo& io, const PlugRowSource& source, PlugProgress* progress) {
  if (!PlugSidesOk(source.width, source.height) || !source.row) return false;
  EncodeJob job;
  std::memset(&job, 0, sizeof(job));
  job.io = &io;
  job.source = &source;
  job.progress = progress;
  const bool ok = RunEncode(&job);
  if (job.png) png_destroy_write_struct(&job.png, job.info ? &job.info : nullptr);
  std::free(job.row);
  std::free(job.alpha);
  return ok;
}
