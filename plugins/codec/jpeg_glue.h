// What the JPEG reader and writer share around libjpeg: an error manager
// whose error_exit jumps back to the plug-in (libjpeg's own ends the
// process) and whose messages go to the debug channel instead of stderr,
// the memory cap, and source and destination managers over PlugIo.
//
// Every function that calls setjmp on PlugJpegError::jump keeps only plain
// data in its frame and in the frames that a longjmp from libjpeg crosses;
// its callers own the buffers and free them afterwards.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include "plugins/codec/plug_io.h"

struct PlugJpegError {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

// Most memory libjpeg may take for one picture (its large arrays: the whole
// coefficient image of a progressive file); beyond it the decode fails.
constexpr long kPlugJpegMemoryCap = 384L << 20;
// Most scans a progressive file may have before it is refused.
constexpr int kPlugJpegMaxScans = 1000;

// Installs the error manager into a compress or decompress record (before
// jpeg_create_*).
jpeg_error_mgr* PlugJpegErrors(PlugJpegError* error);
// After jpeg_create_*: the memory cap and, for decompression, the scan limit.
void PlugJpegLimits(j_common_ptr common);

// Source reading the whole stream from io. A stream that ends, or whose
// entropy data end, before the picture does is an error (libjpeg would fill
// the rest with grey and only warn).
void PlugJpegSource(j_decompress_ptr cinfo, PlugIo* io);
// Destination writing into io; a failed write is an error.
void PlugJpegDestination(j_compress_ptr cinfo, PlugIo* io);
