/*
 * Connects libjpeg to PlugIo through callbacks. The source and destination structs start with
 * libjpeg's own part, so a callback can cast the pointer it gets back to the whole struct and
 * reach the stream and buffer. Failures raised here or in libjpeg end in ErrorExit, which jumps to
 * the caller's setjmp point. The error manager must be installed before the record is created, the
 * rest afterwards, because they allocate from the record's pools.
 */
#include "plugins/codec/jpeg_glue.h"

#include "plugins/codec/plug_os.h"

namespace {
constexpr size_t kBufferBytes = 1 << 16;

void ReportMessage(j_common_ptr common) {
  char text[JMSG_LENGTH_MAX];
  (*common->err->format_message)(common, text);
  PlugDebugText(text);
}

void ErrorExit(j_common_ptr common) {
  ReportMessage(common);
  // The cast holds only while pub is the first member of PlugJpegError. The jump target must
  // already be set, since libjpeg does not expect this function to return.
  longjmp(reinterpret_cast<PlugJpegError*>(common->err)->jump, 1);
}

void EmitMessage(j_common_ptr common, int level) {
  // Entropy data that stop before the picture does (a cut file, with or
  // without an end marker) would leave the rest grey: that is a failure.
  if (level < 0 && (common->err->msg_code == JWRN_HIT_MARKER || common->err->msg_code == JWRN_JPEG_EOF))
    ErrorExit(common);
  if (level < 0) {
    // Warnings: counted by libjpeg, told to the debugger once each kind.
    if (common->err->num_warnings == 0) ReportMessage(common);
    common->err->num_warnings++;
  }
}

struct ScanLimit {
  jpeg_progress_mgr pub;
};

// libjpeg calls the progress monitor while it works through the input, so a file is stopped as
// soon as scan 1001 begins, not after all its scans are read.
void CheckScans(j_common_ptr common) {
  if (!common->is_decompressor) return;
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  if (cinfo->input_scan_number > kPlugJpegMaxScans) ERREXIT(cinfo, JERR_NOT_COMPILED);
}

struct IoSource {
  jpeg_source_mgr pub;
  PlugIo* io;
  JOCTET* buffer;
};

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<IoSource*>(cinfo->src);
  const size_t got = src->io->Read(src->buffer, kBufferBytes);
  // ERREXIT does not return, so an empty read never reaches the lines below. A short read is fine:
  // only the bytes received are counted.
  if (got == 0) ERREXIT(cinfo, JERR_INPUT_EOF);
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = got;
  return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<IoSource*>(cinfo->src);
  if (count <= 0) return;
  // Skips may reach past the buffer: with 30 bytes left, a skip of 100 drops those, refills and
  // goes on with 70. At the end of the stream FillInput jumps out, which ends the loop.
  while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
    count -= static_cast<long>(src->pub.bytes_in_buffer);
    FillInput(cinfo);
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

struct IoDestination {
  jpeg_destination_mgr pub;
  PlugIo* io;
  JOCTET* buffer;
};

void InitDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<IoDestination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kBufferBytes;
}

boolean EmptyOutput(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<IoDestination*>(cinfo->dest);
  // Writes the whole buffer without looking at free_in_buffer, as libjpeg calls this only when the
  // buffer is full.
  if (!dest->io->WriteExact(dest->buffer, kBufferBytes)) ERREXIT(cinfo, JERR_FILE_WRITE);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kBufferBytes;
  return TRUE;
}

// Writes the part-filled last buffer; jpeg_finish_compress calls this, so an aborted compression
// leaves those bytes unwritten.
void TermDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<IoDestination*>(cinfo->dest);
  const size_t left = kBufferBytes - dest->pub.free_in_buffer;
  if (left && !dest->io->WriteExact(dest->buffer, left)) ERREXIT(cinfo, JERR_FILE_WRITE);
}
}  // namespace

jpeg_error_mgr* PlugJpegErrors(PlugJpegError* error) {
  // Fills in every default handler, so it has to come before the three replacements.
  jpeg_std_error(&error->pub);
  error->pub.error_exit = ErrorExit;
  error->pub.emit_message = EmitMessage;
  error->pub.output_message = ReportMessage;
  return &error->pub;
}

void PlugJpegLimits(j_common_ptr common) {
  common->mem->max_memory_to_use = kPlugJpegMemoryCap;
  if (common->is_decompressor) {
    // The permanent pool lasts until the record is destroyed, so nothing here needs freeing by
    // hand.
    auto* limit = static_cast<ScanLimit*>((*common->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(ScanLimit)));
    limit->pub.progress_monitor = CheckScans;
    limit->pub.pass_counter = limit->pub.pass_limit = 0;
    limit->pub.completed_passes = limit->pub.total_passes = 0;
    common->progress = &limit->pub;
  }
}

void PlugJpegSource(j_decompress_ptr cinfo, PlugIo* io) {
  auto* src = static_cast<IoSource*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(IoSource)));
  src->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kBufferBytes));
  src->io = io;
  src->pub.init_source = InitSource;
  src->pub.fill_input_buffer = FillInput;
  src->pub.skip_input_data = SkipInput;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = TermSource;
  // An empty buffer makes libjpeg call FillInput before it reads its first byte.
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  cinfo->src = &src->pub;
}

void PlugJpegDestination(j_compress_ptr cinfo, PlugIo* io) {
  auto* dest = static_cast<IoDestination*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(IoDestination)));
  dest->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kBufferBytes));
  dest->io = io;
  dest->pub.init_destination = InitDestination;
  dest->pub.empty_output_buffer = EmptyOutput;
  dest->pub.term_destination = TermDestination;
  cinfo->dest = &dest->pub;
}
