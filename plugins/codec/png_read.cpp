#include "plugins/codec/png_read.h"

#include <cstdlib>
#include <cstring>

#include "plugins/codec/plug_records.h"
#include "plugins/codec/png_glue.h"

namespace {
// How decoded rows reach the program.
enum class Layout {
  Indexed,       // palette or grey indexes as libpng gives them (1, 4 or 8 bits)
  IndexedAlpha,  // indexes plus alpha looked up in the tRNS table
  GreyAlpha,     // grey and alpha bytes
  Bgr,
  Bgra
};

struct Picture {
  int width = 0, height = 0;
  int bits = 0;  // reported depth
  bool alpha = false;
  int dpiX = 0, dpiY = 0;
  Layout layout = Layout::Bgr;
  int rowBits = 0;  // bits per pixel of the decoded rows
  PlugRgbQuad palette[256] = {};
  uint8_t trns[256] = {};
};

// State of one decode, owned by the caller's frame; the buffers are freed
// there, also after a longjmp out of libpng.
struct DecodeJob {
  PlugIo* io;
  bool headerOnly;
  Picture* picture;
  const PlugReadCallbacks* callbacks;
  PlugProgress* progress;
  png_structp png;
  png_infop info;
  uint8_t* image;   // interlaced pictures: all rows
  uint8_t* row;     // one decoded row
  uint8_t* colour;  // split colour row
  uint8_t* alpha;   // split alpha row
};

void ReadData(png_structp png, png_bytep data, size_t length) {
  auto* io = static_cast<PlugIo*>(png_get_io_ptr(png));
  if (!io->ReadExact(data, length)) png_error(png, "file ends early");
}

void Deliver(DecodeJob* job, int y, const uint8_t* data) {
  const Picture& p = *job->picture;
  const PlugReadCallbacks* cb = job->callbacks;
  const int w = p.width;
  const bool mask = cb->putMask != nullptr;
  switch (p.layout) {
    case Layout::Indexed:
      cb->putLine(y, 0, w - 1, data, 0);
      break;
    case Layout::IndexedAlpha:
      cb->putLine(y, 0, w - 1, data, 0);
      if (mask) {
        const int bits = p.rowBits;
        for (int x = 0; x < w; ++x) {
          const int bit = x * bits;
          const int index = (data[bit >> 3] >> (8 - bits - (bit & 7))) & ((1 << bits) - 1);
          job->alpha[x] = p.trns[index];
        }
        cb->putMask(y, 0, w - 1, job->alpha, 0, PLUG_PLANE_ALPHA);
      }
      break;
    case Layout::GreyAlpha:
      for (int x = 0; x < w; ++x) {
        job->colour[x] = data[2 * x];
        job->alpha[x] = data[2 * x + 1];
      }
      cb->putLine(y, 0, w - 1, job->colour, 0);
      if (mask) cb->putMask(y, 0, w - 1, job->alpha, 0, PLUG_PLANE_ALPHA);
      break;
    case Layout::Bgr:
      cb->putLine(y, 0, w - 1, data, 0);
      break;
    case Layout::Bgra:
      for (int x = 0; x < w; ++x) {
        std::memcpy(job->colour + 3 * x, data + 4 * x, 3);
        job->alpha[x] = data[4 * x + 3];
      }
      cb->putLine(y, 0, w - 1, job->colour, 0);
      if (mask) cb->putMask(y, 0, w - 1, job->alpha, 0, PLUG_PLANE_ALPHA);
      break;
  }
}

// Chooses the transforms and the row layout after the header.
void Configure(png_structp png, png_infop info, Picture* p) {
  const int depth = png_get_bit_depth(png, info);
  const int type = png_get_color_type(png, info);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_scale_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) {
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count && i < 256; ++i) {
      p->palette[i].red = colours[i].red;
      p->palette[i].green = colours[i].green;
      p->palette[i].blue = colours[i].blue;
    }
    std::memset(p->trns, 255, sizeof(p->trns));
    if (trns) {
      png_bytep alpha = nullptr;
      int alphaCount = 0;
      png_get_tRNS(png, info, &alpha, &alphaCount, nullptr);
      for (int i = 0; i < alphaCount && i < 256; ++i) p->trns[i] = alpha[i];
    }
    if (depth == 2) png_set_packing(png);
    p->rowBits = depth == 2 ? 8 : depth;
    p->bits = p->rowBits;
    p->alpha = trns;
    p->layout = trns ? Layout::IndexedAlpha : Layout::Indexed;
    return;
  }
  if (type == PNG_COLOR_TYPE_GRAY && !trns) {
    if (depth == 2) png_set_packing(png);
    p->rowBits = depth == 2 || depth == 16 ? 8 : depth;
    p->bits = p->rowBits;
    const int levels = depth == 2 ? 4 : (1 << (p->rowBits > 8 ? 8 : p->rowBits));
    PlugGreyPalette(p->palette, levels, false);
    p->layout = Layout::Indexed;
    return;
  }
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
    if (trns) png_set_tRNS_to_alpha(png);
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    p->rowBits = 16;
    p->bits = 8;
    p->alpha = true;
    PlugGreyPalette(p->palette, 256, false);
    p->layout = Layout::GreyAlpha;
    return;
  }
  png_set_bgr(png);
  if (trns) png_set_tRNS_to_alpha(png);
  const bool alpha = trns || type == PNG_COLOR_TYPE_RGB_ALPHA;
  p->rowBits = alpha ? 32 : 24;
  p->bits = p->rowBits;
  p->alpha = alpha;
  p->layout = alpha ? Layout::Bgra : Layout::Bgr;
}

// Runs with setjmp: only plain data in this frame.
bool RunDecode(DecodeJob* job) {
  job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PlugPngError, PlugPngWarning);
  if (!job->png) return false;
  job->info = png_create_info_struct(job->png);
  if (!job->info) return false;
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_structp png = job->png;
  png_infop info = job->info;
  png_set_read_fn(png, job->io, ReadData);
  png_set_user_limits(png, PLUG_MAX_SIDE, PLUG_MAX_SIDE);
  png_set_chunk_malloc_max(png, kPngChunkCap);
  // At most 128 texts, suggested palettes and unknown chunks kept by libpng
  // for the reader (0 would mean no limit at all).
  png_set_chunk_cache_max(png, 128);
  // libpng only warns about a chunk longer than the cap and then makes room
  // for it, so the reader skips unread every chunk it does not use (texts,
  // profiles, Exif, suggested palettes, unknown ones): a chunk is then
  // passed over without memory whatever length it claims. It uses the
  // header, the palette, its transparency, the pixel density and the data.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  static const png_byte kUsed[] = {'p', 'H', 'Y', 's', 0};
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kUsed, 1);
  png_read_info(png, info);
  Picture* p = job->picture;
  p->width = static_cast<int>(png_get_image_width(png, info));
  p->height = static_cast<int>(png_get_image_height(png, info));
  if (!PlugSidesOk(p->width, p->height)) return false;
  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) {
    p->dpiX = PlugPpmToDpi(resX > 0x7FFFFFFF ? 0 : resX);
    p->dpiY = PlugPpmToDpi(resY > 0x7FFFFFFF ? 0 : resY);
  }
  Configure(png, info, p);
  if (job->headerOnly) return true;

  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  if (rowBytes < static_cast<size_t>((static_cast<int64_t>(p->width) * p->rowBits + 7) / 8)) return false;
  job->row = static_cast<uint8_t*>(std::malloc(rowBytes));
  job->colour = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(p->width) * 3));
  job->alpha = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(p->width)));
  if (!job->row || !job->colour || !job->alpha) return false;
  if (job->callbacks->setPalette && p->bits <= 8)
    job->callbacks->setPalette(p->palette, 0);
  if (passes > 1) {
    const int64_t total = static_cast<int64_t>(rowBytes) * p->height;
    if (total > kPngInterlaceCap) return false;
    job->image = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(total), 1));
    if (!job->image) return false;
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < p->height; ++y) png_read_row(png, job->image + rowBytes * y, nullptr);
      if (job->progress) job->progress->Step(pass + 1, passes);
    }
    for (int y = 0; y < p->height; ++y) Deliver(job, y, job->image + rowBytes * y);
  } else {
    for (int y = 0; y < p->height; ++y) {
      png_read_row(png, job->row, nullptr);
      Deliver(job, y, job->row);
      if (job->progress) job->progress->Step(y + 1, p->height);
    }
  }
  return true;
}

bool Decode(PlugIo& io, bool headerOnly, Picture* picture, const PlugReadCallbacks* callbacks,
            PlugProgress* progress) {
  if (!io.Seek(0)) return false;
  DecodeJob job;
  std::memset(&job, 0, sizeof(job));
  job.io = &io;
  job.headerOnly = headerOnly;
  job.picture = picture;
  job.callbacks = callbacks;
  job.progress = progress;
  const bool ok = RunDecode(&job);
  if (job.png) png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
  std::free(job.image);
  std::free(job.row);
  std::free(job.colour);
  std::free(job.alpha);
  return ok;
}
}  // namespace

int PngGetSize(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes) {
  Picture p;
  if (!Decode(io, true, &p, nullptr, nullptr)) return 0;
  PlugSetSingleImage(image, planes, p.width, p.height, p.bits, p.alpha, p.dpiX, p.dpiY);
  return 1;
}

int PngExec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
            PlugWindow window) {
  if (!callbacks || !callbacks->putLine) return 0;
  Picture p;
  PlugProgress progress(window, PLUG_STATUS_READING);
  const bool ok = Decode(io, false, &p, callbacks, &progress);
  progress.Done();
  if (!ok) return 0;
  PlugSetSingleImage(image, planes, p.width, p.height, p.bits, p.alpha, p.dpiX, p.dpiY);
  return 1;
}
