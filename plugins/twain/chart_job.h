// One scan of the chart source: its settings, the image information it
// announces and the strips of its buffered memory transfer. Free of the
// platform, so that both builds test it.
//
// The source also has a test mode, for testing what a program does with a
// misbehaving scanner: a text of comma-separated key=value pairs (the
// environment variable LUMIVO_TWAIN_TEST) sets the scan without asking and
// can make the source misbehave in one way (fault=...).
#pragma once

#include <cstdint>

#include "io/scan/twain_abi.h"

struct ChartSettings {
  int32_t width;       // pixels
  int32_t height;
  int32_t resolution;  // dots per inch
  int32_t type;        // ChartType
};

// The sides and resolutions the user interface accepts.
constexpr int32_t kChartMaxSide = 10000;
constexpr int32_t kChartMaxResolution = 4800;
constexpr ChartSettings kChartDefaults = {640, 480, 150, 2};

// 1 when the settings are within the limits above.
int ChartSettingsValid(const ChartSettings& s);

enum ChartFault {
  kChartFaultNone = 0,
  kChartFaultShort,     // "short": the transfer ends after half the rows
  kChartFaultOverlong,  // "overlong": a strip claims more bytes than its buffer holds
  kChartFaultStride,    // "stride": strips whose rows are not the image's rows
  kChartFaultOffset,    // "offset": a strip placed at the wrong row
  kChartFaultEmpty,     // "empty": strips without rows, without end
  kChartFaultHuge,      // "huge": the image announced is 100000 pixels square
  kChartFaultNegative,  // "negative": the image announced has a negative width
  kChartFaultDepth16,   // "depth16": 16 bits per pixel announced
  kChartFaultClose,     // "close": the source fails after the first strip and asks to be closed
};

struct ChartMode {
  int hasSettings;      // the text set the scan: no user interface is needed
  ChartSettings settings;
  int fault;            // ChartFault
  uint32_t preferred;   // the preferred buffer size, 0: the source's own
  int images;           // images per scan, at least 1
  int rowBytes;         // ChartRowBytes: how the strips' rows are laid out
};

// The row layouts of the strips ("rows=" in the test mode).
enum ChartRowBytes {
  kChartRowsPadded = 0,  // "padded": a multiple of 4 bytes, as a bitmap's
  kChartRowsPacked,      // "packed": the row's bytes, no padding (24 bits, width 1001: 3003)
  kChartRowsWide,        // "wide": 4 bytes more than the padded row
};

// Reads the test-mode text ("width=40,height=30,resolution=300,type=rgb,
// fault=short,preferred=256,images=2,rows=packed"; type is bw, gray, rgb or
// palette, rows padded, packed or wide).
// 0 for an unknown key or value; empty text gives no test mode.
int ChartModeParse(const char* text, ChartMode* mode);

// One image in transfer.
struct ChartJob {
  ChartSettings settings;
  int fault;
  uint32_t preferred;
  int rowBytes;  // ChartRowBytes
  uint32_t rowsSent;
  int strips;
  int closeAsked;  // the source has failed and wants to be closed
};

void ChartJobStart(ChartJob* job, const ChartSettings& settings, const ChartMode& mode);
void ChartJobInfo(const ChartJob& job, TW_IMAGEINFO* info);
void ChartJobSetup(const ChartJob& job, TW_SETUPMEMXFER* setup);
// The next strip into strip->Memory (TWMF_POINTER, Length bytes): whole
// rows, as many as fit. TWRC_SUCCESS while rows remain, TWRC_XFERDONE with
// the last, TWRC_FAILURE for a buffer that holds no row.
TW_UINT16 ChartJobStrip(ChartJob* job, TW_IMAGEMEMXFER* strip);
