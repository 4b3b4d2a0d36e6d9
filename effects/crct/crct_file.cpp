// The .CRC file of the tone curve.
#include <cstring>

#include "core/plat/plat.h"
#include "effects/crct/crct_data.h"

CrctData g_CrctData;

namespace {

int32_t ReadInt(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

int CrcParse(const uint8_t* bytes, size_t size, CrctData* record) {
  if (!bytes || !record || size < kCrcCurveBytes || size > kCrcFileBytes) return 0;
  const int32_t count = ReadInt(bytes + offsetof(CrctData, pointCount));
  if (!InRange(count, kCrctPointCountMin, kCrctPointCountMax)) return 0;
  if (!InRange(ReadInt(bytes + offsetof(CrctData, method)), kCrctBezier, kCrctStraight)) return 0;
  if (!InRange(ReadInt(bytes + offsetof(CrctData, channelMode)), kCrctRed, kCrctRgb)) return 0;
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 2; ++k)
      if (!InRange(ReadInt(bytes + (i * 2 + k) * 4), 0, 255)) return 0;
  // Checked on the bytes, so a refused file changes nothing; the record is
  // the file image, so its first 708 bytes are taken as they stand.
  std::memcpy(record, bytes, kCrcCurveBytes);
  return 1;
}

int CrcRead(const char* path, CrctData* record) {
  if (!path || !record) return 0;
  const PlatFile file = PlatFileOpenRead(path);
  if (file == kPlatNoFile) return 0;
  uint8_t bytes[kCrcFileBytes + 1];
  // One byte more than a file may hold tells a longer file apart.
  const uint32_t got = PlatFileReadAt(file, 0, bytes, sizeof(bytes));
  PlatFileClose(file);
  return CrcParse(bytes, got, record);
}

int CrcWrite(const char* path, const CrctData* record) {
  if (!path || !record) return 0;
  uint8_t bytes[kCrcFileBytes] = {};
  std::memcpy(bytes, record, kCrcCurveBytes);
  PlatFileDelete(path);
  const PlatFile file = PlatFileCreate(path);
  if (file == kPlatNoFile) return 0;
  const uint32_t put = PlatFileWriteAt(file, 0, bytes, sizeof(bytes));
  PlatFileClose(file);
  return put == sizeof(bytes) ? 1 : 0;
}
