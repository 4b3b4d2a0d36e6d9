// Fuzz target of the scanner input's strips: the input is what a scanner
// source reports, the image information, the buffer size it prefers, its
// units, resolution, pixel flavour and palette, then one report after
// another for each strip of rows it hands over. The program's session is
// played through them: the plan, the header with the palette, the strips
// taken into the block of the plan (the fake source writes no more than the
// buffer it is offered), the row order, and then the hand-over of the block
// to the canvas, which writes it as a bitmap file and reads it back. A
// source may be refused anywhere; a block that was taken must be a bitmap
// that passes the check with the image's size, and nothing may be read or
// written outside the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/dib/packed_dib.h"
#include "io/scan/scan_dib.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Little-endian values from the input; 0 past its end.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint32_t Take(int bytes) {
    uint32_t value = 0;
    for (int k = 0; k < bytes; ++k, ++m_at)
      if (m_at < m_size) value |= static_cast<uint32_t>(m_data[m_at]) << (8 * k);
    return value;
  }
  bool More() const { return m_at < m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

// The largest block played through here, so that a run stays fast.
constexpr uint64_t kBlockMost = 4u << 20;
constexpr int kStripsMost = 64;

// One strip report of the source for the buffer offered: each field is what
// a sound source gives unless the input's mask says to take it raw.
TW_IMAGEMEMXFER Report(Reader& in, const ScanPlan& plan, const ScanStrips& strips, uint32_t length) {
  const uint32_t mask = in.Take(1);
  auto field = [&](int bit, uint32_t sound) { return (mask >> bit) & 1 ? in.Take(4) : sound; };
  const uint32_t left = static_cast<uint32_t>(plan.height) - strips.rows;
  const uint32_t fit = length / plan.stride;
  TW_IMAGEMEMXFER strip = {};
  strip.Compression = static_cast<TW_UINT16>(field(0, TWCP_NONE));
  strip.BytesPerRow = field(1, plan.stride);
  strip.Columns = field(2, static_cast<uint32_t>(plan.width));
  strip.Rows = field(3, fit < left ? fit : left);
  strip.XOffset = field(4, 0);
  strip.YOffset = field(5, strips.rows);
  strip.BytesWritten = field(6, strip.Rows * plan.stride);
  return strip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  TW_IMAGEINFO info = {};
  info.ImageWidth = static_cast<TW_INT32>(in.Take(2));
  info.ImageLength = static_cast<TW_INT32>(in.Take(2));
  info.BitsPerPixel = static_cast<TW_INT16>(in.Take(1));
  info.PixelType = static_cast<TW_INT16>(in.Take(1));
  info.Compression = static_cast<TW_UINT16>(in.Take(1));
  info.Planar = static_cast<TW_BOOL>(in.Take(1));
  const uint32_t preferred = in.Take(3);
  const int units = static_cast<int>(in.Take(1));
  info.XResolution.Whole = static_cast<TW_INT16>(in.Take(2));
  info.XResolution.Frac = static_cast<TW_UINT16>(in.Take(2));
  info.YResolution = info.XResolution;
  const int vanilla = static_cast<int>(in.Take(1) & 1);
  TW_PALETTE8 palette8 = {};
  palette8.NumColors = static_cast<TW_UINT16>(in.Take(2));
  for (int i = 0; i < 256; ++i) palette8.Colors[i] = {static_cast<TW_UINT8>(i), static_cast<TW_UINT8>(i * 3),
                                                      static_cast<TW_UINT8>(i * 5), static_cast<TW_UINT8>(i * 7)};

  ScanPlan plan;
  if (ScanInfoColourMode(info) != kScanInfoOk || ScanPlanMake(info, preferred, &plan) != kScanInfoOk) return 0;
  if (plan.dataSize > kBlockMost) return 0;
  const uint64_t blockSize = plan.dataSize + kScanHeadBytes;
  std::vector<uint8_t> block(blockSize, 0);
  uint8_t* base = block.data();

  // The header and the palette, as the session fills them.
  auto* header = reinterpret_cast<BmpInfoHeader*>(base);
  ScanFillHeader(plan, header);
  header->biXPelsPerMeter = ScanPelsPerMeter(units, info.XResolution);
  header->biYPelsPerMeter = ScanPelsPerMeter(units, info.YResolution);
  const int entries = ScanFillPalette(plan, vanilla, plan.pixelType == TWPT_PALETTE ? &palette8 : nullptr,
                                      base + sizeof(BmpInfoHeader));
  Check(entries >= 0 && entries <= (plan.bits <= 8 ? 1 << plan.bits : 0));
  header->biClrUsed = static_cast<uint32_t>(entries);
  uint8_t* rows = base + sizeof(BmpInfoHeader) + static_cast<uint32_t>(entries) * 4;

  // The strips: each report either is taken and the next buffer offered, or
  // ends the image.
  ScanStrips strips = {};
  int received = 0;
  for (int n = 0; n < kStripsMost; ++n) {
    const uint32_t length = ScanNextLength(plan, strips);
    Check(rows + strips.written + length <= base + blockSize);
    const uint32_t rc = in.More() ? in.Take(1) % 3 : 1;  // 0 a strip, 1 the last one, 2 a failure
    if (rc == 2) break;
    const TW_IMAGEMEMXFER strip = Report(in, plan, strips, length);
    const uint32_t filled = strip.BytesWritten < length ? strip.BytesWritten : length;
    uint8_t* at = rows + strips.written;
    std::memset(at, static_cast<int>(0x40 + n), filled);
    if (rc == 0 && length > 0 && ScanStripTake(plan, strip, length, 0, &strips, at)) continue;
    received = rc == 1 && ScanStripTake(plan, strip, length, 1, &strips, at) && ScanStripsComplete(plan, strips);
    break;
  }
  if (!received) return 0;
  Check(strips.written == plan.rowsBytes);
  Check(ScanFixRows(plan, rows) == 1);

  // The hand-over: the canvas takes only a block whose rows are inside it.
  PackedDibLayout layout;
  Check(PackedDibCheck(base, blockSize, &layout) == 1);
  Check(layout.width == plan.width && layout.height == plan.height && layout.bits == plan.bits);
  const std::string& folder = FuzzFolder();
  if (folder.empty()) return 0;
  const std::string path = folder + "twain.tmp";
  Check(PackedDibSaveBmp(path.c_str(), base, blockSize) == 1);
  uint64_t loadedSize = 0;
  PackedDib loaded = PackedDibLoadBmp(path.c_str(), &loadedSize);
  Check(loaded != nullptr);
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(loaded, loadedSize, &w, &h, &bits);
  Check(w == plan.width && h == plan.height);
  PackedDibFree(&loaded);
  return 0;
}
