// Decoding JPEG files with libjpeg-turbo: greyscale files as 8-bit rows of a
// grey palette, colour (YCbCr, RGB, CMYK and YCCK) as 24-bit rows of blue,
// green and red; optionally scaled down (1/2, 1/4, 1/8) for previews. The
// Exif Orientation of the file is applied: the picture is handed over
// upright, in one decode. A turned one (Orientation 5 to 8) stores upright
// rows as columns: its stored rows are gathered in bands, two of them and
// the decoding thread within kJpegTurnBandBytes, and each band goes out as
// a span of every upright row.
#pragma once

#include <cstdint>

#include "io/plugin/plug_abi.h"
#include "plugins/codec/plug_io.h"
#include "plugins/codec/plug_records.h"

constexpr int64_t kJpegTurnBandBytes = 64ll << 20;
// A band holds at most a quarter of the picture, and at least this much
// where the band bytes allow (a smaller picture is one band).
constexpr int64_t kJpegTurnLeastBandBytes = 4ll << 20;
// A turned picture is decoded on a thread of its own with a stack of
// kJpegDecoderStackBytes, while the calling thread hands the bands over;
// the band bytes set kJpegDecoderThreadBytes aside for that thread (its
// stack and what the system keeps for a thread).
constexpr unsigned kJpegDecoderStackBytes = 256u << 10;
constexpr int64_t kJpegDecoderThreadBytes = 4ll << 20;

struct JpegPicture {
  int width = 0;   // upright, after scaling
  int height = 0;
  int storedWidth = 0;  // as stored, after scaling
  int storedHeight = 0;
  int orientation = 1;  // the file's Exif Orientation, 1 to 8
  int bits = 0;    // 8 (grey) or 24
  int dpiX = 0;
  int dpiY = 0;
};

// Receives decoded rows as stored: storedWidth bytes (8 bits) or
// storedWidth × 3 bytes (24 bits), y counting stored rows. A sink that
// keeps the rows may name where each is to be decoded (place), so that row
// gets its own memory as data; null decodes into a row of the decoder's.
struct JpegRowSink {
  void (*row)(void* context, int y, const uint8_t* data) = nullptr;
  uint8_t* (*place)(void* context, int y) = nullptr;
  void* context = nullptr;
};

// Reads the headers: size, depth, resolution and orientation; sides checked.
bool JpegProbe(PlugIo& io, JpegPicture* picture);
// Decodes the whole picture at 1/scale (1, 2, 4 or 8) into the sink, rows
// as stored. A stream cut short, a corrupt one or one beyond the memory cap
// fails.
bool JpegDecode(PlugIo& io, int scale, JpegPicture* picture, const JpegRowSink& sink, PlugProgress* progress);

// ReadFileGetSize and ReadFileExec of the JPEG reader.
int JpegGetSize(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes);
int JpegExec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
             PlugWindow window);
// The same with band bytes of bandBytes for a turned picture (tests make
// them small, so that a small picture takes many bands), decoded on a
// thread of its own or, without decoderThread, on the calling thread as
// when no thread can be had.
int JpegExecInBands(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, const PlugReadCallbacks* callbacks,
                    PlugWindow window, int64_t bandBytes, bool decoderThread);

// A decoded picture held in memory as 24-bit upright rows (top first), for
// the quick previews; false when it cannot be decoded or held.
bool JpegDecodeToMemory(PlugIo& io, int scale, JpegPicture* picture, PlugBuffer* bgr);
