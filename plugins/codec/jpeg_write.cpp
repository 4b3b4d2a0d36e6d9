/*
 * Compresses rows pulled one by one from a PlugRowSource into a JPEG stream on a PlugIo.
 * JpegEncode checks the source and fills a job; RunEncode then takes libjpeg through creation,
 * destination, parameters, start, scanlines and finish, in that order. A failure returns false
 * with whatever was already written left in the stream, so discarding it falls to the caller.
 */
#include "plugins/codec/jpeg_write.h"

#include <cstring>

#include "plugins/codec/jpeg_glue.h"

namespace {
struct EncodeJob {
  jpeg_compress_struct cinfo;
  PlugJpegError error;
  PlugIo* io;
  const PlugRowSource* source;
  int quality;
  PlugProgress* progress;
};

// Runs with setjmp: only plain data here, the row from libjpeg's pool.
bool RunEncode(EncodeJob* job) {
  j_compress_ptr cinfo = &job->cinfo;
  cinfo->err = PlugJpegErrors(&job->error);
  // The error handler is in place before jpeg_create_compress, which can already fail. A jump back
  // here leaves through the same destroy call as the other exits.
  if (setjmp(job->error.jump)) {
    jpeg_destroy_compress(cinfo);
    return false;
  }
  jpeg_create_compress(cinfo);
  PlugJpegLimits(reinterpret_cast<j_common_ptr>(cinfo));
  PlugJpegDestination(cinfo, job->io);
  const PlugRowSource& source = *job->source;
  cinfo->image_width = static_cast<JDIMENSION>(source.width);
  cinfo->image_height = static_cast<JDIMENSION>(source.height);
  cinfo->input_components = 3;
  cinfo->in_color_space = JCS_EXT_BGR;
  // Picks its defaults from in_color_space, so that is set first; it also resets sampling and
  // density, so those are overridden after it.
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, job->quality, TRUE);
  for (int c = 0; c < cinfo->num_components; ++c) {
    cinfo->comp_info[c].h_samp_factor = 1;
    cinfo->comp_info[c].v_samp_factor = 1;
  }
  // The density fields hold 16 bits: 70000 would be cut to 4464, so such a resolution counts as
  // unknown. Unit 1 means dots per inch; unit 0 with 1:1 states only square pixels.
  if (source.dpiX > 0 && source.dpiY > 0 && source.dpiX <= 65535 && source.dpiY <= 65535) {
    cinfo->density_unit = 1;
    cinfo->X_density = static_cast<UINT16>(source.dpiX);
    cinfo->Y_density = static_cast<UINT16>(source.dpiY);
  } else {
    cinfo->density_unit = 0;
    cinfo->X_density = 1;
    cinfo->Y_density = 1;
  }
  jpeg_start_compress(cinfo, TRUE);
  // The row belongs to libjpeg's image pool, which goes with the compressor, so no exit has to
  // free it.
  JSAMPARRAY rows = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(source.width * 3), 1);
  while (cinfo->next_scanline < cinfo->image_height) {
    const int y = static_cast<int>(cinfo->next_scanline);
    if (!source.row(source.context, y, rows[0])) {
      jpeg_destroy_compress(cinfo);
      return false;
    }
    jpeg_write_scanlines(cinfo, rows, 1);
    if (job->progress) job->progress->Step(y + 1, source.height);
  }
  jpeg_finish_compress(cinfo);
  jpeg_destroy_compress(cinfo);
  return true;
}
}  // namespace

bool JpegEncode(PlugIo& io, const PlugRowSource& source, int quality, PlugProgress* progress) {
  if (!PlugSidesOk(source.width, source.height) || !source.row) return false;
  EncodeJob job;
  std::memset(&job.cinfo, 0, sizeof(job.cinfo));
  job.io = &io;
  job.source = &source;
  job.quality = quality;
  job.progress = progress;
  return RunEncode(&job);
}
