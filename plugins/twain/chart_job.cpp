// One scan of the chart source: see chart_job.h.
#include "plugins/twain/chart_job.h"

#include <cstdlib>
#include <cstring>

#include "plugins/twain/chart.h"

namespace {

constexpr uint32_t kPreferredBytes = 64 * 1024;

struct Named {
  const char* name;
  int value;
};

constexpr Named kTypes[] = {{"bw", kChartBw}, {"gray", kChartGray}, {"rgb", kChartRgb}, {"palette", kChartPalette}};
constexpr Named kFaults[] = {{"none", kChartFaultNone},         {"short", kChartFaultShort},
                             {"overlong", kChartFaultOverlong}, {"stride", kChartFaultStride},
                             {"offset", kChartFaultOffset},     {"empty", kChartFaultEmpty},
                             {"huge", kChartFaultHuge},         {"negative", kChartFaultNegative},
                             {"depth16", kChartFaultDepth16},   {"close", kChartFaultClose}};

constexpr Named kRowLayouts[] = {{"padded", kChartRowsPadded}, {"packed", kChartRowsPacked}, {"wide", kChartRowsWide}};

// Exact, case-sensitive match; on failure *value keeps what it had.
template <size_t N>
bool Lookup(const Named (&table)[N], const char* text, int* value) {
  for (const Named& n : table) {
    if (std::strcmp(n.name, text) == 0) {
      *value = n.value;
      return true;
    }
  }
  return false;
}

bool Number(const char* text, int32_t* value) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  // Refuses empty text, trailing characters and negatives. The upper limit keeps the value within
  // 32 bits, and strtol's result for an overflow lies above it, so that is refused too.
  if (end == text || *end || n < 0 || n > 1000000000L) return false;
  *value = static_cast<int32_t>(n);
  return true;
}

// Stores a number as soon as it parses; sides and resolution are range-checked later by
// ChartModeParse, while images is checked here because ChartSettingsValid does not see it.
bool Pair(const char* key, const char* value, ChartMode* mode) {
  int32_t n = 0;
  if (std::strcmp(key, "width") == 0) return Number(value, &mode->settings.width);
  if (std::strcmp(key, "height") == 0) return Number(value, &mode->settings.height);
  if (std::strcmp(key, "resolution") == 0) return Number(value, &mode->settings.resolution);
  if (std::strcmp(key, "type") == 0) return Lookup(kTypes, value, &mode->settings.type);
  if (std::strcmp(key, "fault") == 0) return Lookup(kFaults, value, &mode->fault);
  if (std::strcmp(key, "preferred") == 0) {
    if (!Number(value, &n)) return false;
    mode->preferred = static_cast<uint32_t>(n);
    return true;
  }
  if (std::strcmp(key, "images") == 0) return Number(value, &mode->images) && mode->images >= 1;
  if (std::strcmp(key, "rows") == 0) return Lookup(kRowLayouts, value, &mode->rowBytes);
  return false;
}

}  // namespace

int ChartSettingsValid(const ChartSettings& s) {
  return s.width >= 1 && s.width <= kChartMaxSide && s.height >= 1 && s.height <= kChartMaxSide &&
                 s.resolution >= 1 && s.resolution <= kChartMaxResolution && s.type >= kChartBw &&
                 s.type <= kChartPalette
             ? 1
             : 0;
}

int ChartModeParse(const char* text, ChartMode* mode) {
  *mode = ChartMode{};
  // Defaults go in first, so pairs may leave keys out: "type=gray" alone gives 640 by 480 at 150
  // dots per inch.
  mode->settings = kChartDefaults;
  mode->images = 1;
  if (!text || !*text) return 1;
  char copy[512];
  // The copy is cut up in place, so the text must fit with its final zero: 511 characters at most.
  if (std::strlen(text) >= sizeof(copy)) return 0;
  std::strcpy(copy, text);
  // A comma at the very end is accepted, since the empty rest ends the loop, but an empty item
  // between two commas has no equals sign and fails. A repeated key overwrites the earlier value.
  for (char* item = copy; item && *item;) {
    char* next = std::strchr(item, ',');
    if (next) *next++ = 0;
    char* equals = std::strchr(item, '=');
    if (!equals) return 0;
    *equals = 0;
    if (!Pair(item, equals + 1, mode)) return 0;
    item = next;
  }
  mode->hasSettings = 1;
  return ChartSettingsValid(mode->settings);
}

// The job keeps its own copy of the settings, and clearing it resets the row count, the strip
// count and closeAsked, so each image starts at row 0.
void ChartJobStart(ChartJob* job, const ChartSettings& settings, const ChartMode& mode) {
  *job = ChartJob{};
  job->settings = settings;
  job->fault = mode.fault;
  job->preferred = mode.preferred;
  job->rowBytes = mode.rowBytes;
}

void ChartJobInfo(const ChartJob& job, TW_IMAGEINFO* info) {
  const ChartSettings& s = job.settings;
  std::memset(info, 0, sizeof(*info));
  info->XResolution.Whole = static_cast<TW_INT16>(s.resolution);
  info->YResolution.Whole = static_cast<TW_INT16>(s.resolution);
  info->ImageWidth = s.width;
  info->ImageLength = s.height;
  info->SamplesPerPixel = s.type == kChartRgb ? 3 : 1;
  for (int i = 0; i < info->SamplesPerPixel; ++i) info->BitsPerSample[i] = s.type == kChartBw ? 1 : 8;
  info->BitsPerPixel = static_cast<TW_INT16>(ChartBits(s.type));
  info->Planar = 0;
  info->PixelType = static_cast<TW_INT16>(s.type);
  info->Compression = TWCP_NONE;
  // These faults alter the announcement only; ChartJobStrip goes on working from the real
  // settings.
  if (job.fault == kChartFaultHuge) info->ImageWidth = info->ImageLength = 100000;
  if (job.fault == kChartFaultNegative) info->ImageWidth = -s.width;
  if (job.fault == kChartFaultDepth16) info->BitsPerPixel = 16;
}

void ChartJobSetup(const ChartJob& job, TW_SETUPMEMXFER* setup) {
  const uint32_t stride = ChartStride(job.settings.type, job.settings.width);
  // A 640-pixel RGB row has 1920 bytes, so 34 rows or 65280 bytes are preferred. A size from the
  // test mode passes unrounded, even below one row.
  uint32_t preferred = job.preferred ? job.preferred : kPreferredBytes / stride * stride;
  // A row longer than kPreferredBytes rounds to 0 and gets a buffer of one row instead.
  if (preferred < stride && !job.preferred) preferred = stride;
  setup->MinBufSize = stride;
  setup->MaxBufSize = 0xffffffffu;
  setup->Preferred = preferred;
}

TW_UINT16 ChartJobStrip(ChartJob* job, TW_IMAGEMEMXFER* strip) {
  const ChartSettings& s = job->settings;
  const uint32_t stride = ChartStride(s.type, s.width);
  // A short transfer ends after half the rows, however large the buffers.
  const uint32_t total = job->fault == kChartFaultShort ? static_cast<uint32_t>(s.height) / 2
                                                        : static_cast<uint32_t>(s.height);
  // rows is capped at left below, so rowsSent never passes total and this cannot wrap.
  const uint32_t left = total - job->rowsSent;
  uint8_t* out = static_cast<uint8_t*>(strip->Memory.TheMem);
  if (!out || !(strip->Memory.Flags & TWMF_POINTER)) return TWRC_FAILURE;
  if (job->closeAsked) return TWRC_FAILURE;
  // The bytes of each row in the strip: padded as a bitmap's, only the
  // pixels' bytes, or more than the padding.
  const uint32_t used = static_cast<uint32_t>((static_cast<uint64_t>(ChartBits(s.type)) * s.width + 7) / 8);
  const uint32_t rowBytes = job->rowBytes == kChartRowsPacked ? used
                            : job->rowBytes == kChartRowsWide ? stride + 4
                                                              : stride;
  uint32_t rows = strip->Memory.Length / rowBytes;
  if (rows > left) rows = left;
  // The empty fault returns success without rows and so never reaches the end; otherwise no rows
  // means that the buffer is too small or that nothing is left to send.
  if (job->fault == kChartFaultEmpty) rows = 0;
  else if (rows == 0) return TWRC_FAILURE;
  // ChartRow writes a full padded row, which can overrun a packed one, so each row is made here
  // and copied over in the needed length.
  uint8_t* row = static_cast<uint8_t*>(std::malloc(stride));
  if (!row) return TWRC_FAILURE;
  for (uint32_t i = 0; i < rows; ++i) {
    ChartRow(s.type, s.width, s.height, static_cast<int>(job->rowsSent + i), row);
    uint8_t* at = out + static_cast<size_t>(i) * rowBytes;
    std::memcpy(at, row, rowBytes < stride ? rowBytes : stride);
    if (rowBytes > stride) std::memset(at + stride, 0xA5, rowBytes - stride);  // bytes the program must drop
  }
  std::free(row);
  const uint32_t stripStride = rowBytes;
  strip->Compression = TWCP_NONE;
  strip->BytesPerRow = stripStride;
  strip->Columns = static_cast<TW_UINT32>(s.width);
  strip->Rows = rows;
  strip->XOffset = 0;
  strip->YOffset = job->rowsSent;
  strip->BytesWritten = rows * stripStride;
  // The pixels are already in place; these faults falsify only the report on them. strips still
  // counts the earlier strips, so 1 picks the second strip.
  switch (job->fault) {
    case kChartFaultOverlong:
      strip->BytesWritten = strip->Memory.Length + stride;
      break;
    case kChartFaultStride:
      strip->BytesPerRow = stride + 4;
      break;
    case kChartFaultOffset:
      if (job->strips == 1) strip->YOffset += 1;
      break;
    default:
      break;
  }
  job->rowsSent += rows;
  ++job->strips;
  if (job->fault == kChartFaultEmpty) return TWRC_SUCCESS;
  // strips has been counted up by now, so the second strip fails although its rows were written.
  // An image that fits in one strip ends normally.
  if (job->fault == kChartFaultClose && job->strips == 2) {
    job->closeAsked = 1;
    return TWRC_FAILURE;
  }
  return job->rowsSent == total ? TWRC_XFERDONE : TWRC_SUCCESS;
}
