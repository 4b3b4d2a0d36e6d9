// The zka/lmv file: the program's own layered picture format.
//
// All integers little-endian; CRC-32 is zlib's. A file is a fixed header
// followed by chunks.
//
// Header (kZkaHeaderBytes in version 1.0; a later minor version may make it
// longer, and readers skip what they do not know):
//    0   8  magic 89 'L' 'M' 'V' 0D 0A 1A 0A
//    8   2  major version (1; any other is refused)
//   10   2  minor version (0; later minors only add fields and chunks)
//   12   4  header length in bytes (at least 48)
//   16   4  layer count, 1..128
//   20   4  horizontal resolution, dots per inch (0: none)
//   24   4  vertical resolution
//   28   4  current layer when saved
//   32   4  remembered plane index (handed back to the program unchanged)
//   36   8  reserved, 0
//   len-4 4 CRC-32 of every header byte before it
//
// Chunk: type (4 ASCII bytes), flags (4; bit 0 = may be skipped by a reader
// that does not know the type, set exactly for THMB and EXIF below; no other
// bit is defined), payload length (8), the payload, and the CRC-32 of the
// payload (4; 0 for an empty one). Chunks in a file, in this order:
//   LAYR  once per layer, layers 0..n-1 in order (kZkaLayerBytes in 1.0,
//         longer payloads allowed):
//            0 layer index, 4 width, 8 height, 12 bits per pixel (24),
//           16 x, 20 y (offset in the canvas), 24 blend mode 0..9,
//           28 transparency 0..255, 32 layer flag, 36 mask-disabled bytes [8],
//           44 fifth mask-use bytes [8], 52 name [256] NUL-terminated,
//          308 plane present flags [10] (0 or 1; slot k = plane k + 1),
//          348 plane names [8][10], 428 mask-use bytes [12][4]
//   THMB  skippable: a JPEG thumbnail of the picture (at most 4 MiB)
//   EXIF  skippable: the Exif block, 328 bytes to 1 MiB
//   PLAN  one per plane that exists: the colour plane of every layer and
//         each plane whose present flag is set:
//            0 layer index, 4 plane (0 colour, 1 alpha, 2..7 masks),
//            8 width, 12 height (the layer's), 16 bytes per pixel (3 for the
//           colour plane: blue, green, red; 1 otherwise), 20 rows per band
//           (64), 24 band count (ceil(height / rows)), 28 filter (0 none,
//           1 each byte minus the byte one pixel to its left), 32 the
//           compressed length of each band [count], then the bands: zlib
//           streams, each inflating to exactly rows × width × bytes
//   END   empty; the last chunk
// Every length is checked against the file and against what it must hold;
// a file that breaks any rule is refused.
#pragma once

#include <cstdint>

constexpr uint8_t kZkaMagic[8] = {0x89, 'L', 'M', 'V', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint16_t kZkaMajor = 1;
constexpr uint16_t kZkaMinor = 0;
constexpr uint32_t kZkaHeaderBytes = 48;
constexpr uint32_t kZkaHeaderMax = 4096;
constexpr int kZkaMaxLayers = 128;
constexpr uint32_t kZkaChunkHeadBytes = 16;
constexpr uint32_t kZkaLayerBytes = 476;
constexpr uint32_t kZkaLayerMax = 65536;
constexpr uint32_t kZkaPlaneHeadBytes = 32;
constexpr int kZkaBandRows = 64;
constexpr uint32_t kZkaThumbMax = 4u << 20;
constexpr uint32_t kZkaExifMin = 328;
constexpr uint32_t kZkaExifMax = 1u << 20;
constexpr uint32_t kZkaSkippable = 1;
constexpr int kZkaPlanesPerLayer = 8;

constexpr uint32_t ZkaType(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}
constexpr uint32_t kZkaLayr = ZkaType('L', 'A', 'Y', 'R');
constexpr uint32_t kZkaThmb = ZkaType('T', 'H', 'M', 'B');
constexpr uint32_t kZkaExif = ZkaType('E', 'X', 'I', 'F');
constexpr uint32_t kZkaPlan = ZkaType('P', 'L', 'A', 'N');
constexpr uint32_t kZkaEnd = ZkaType('E', 'N', 'D', ' ');

// The plug-in plane number of a layer's plane k (1..7): plane 1 (alpha) is
// plug-in plane 1, plane 2 (the first mask) plug-in plane 0, plane k >= 3
// plug-in plane k - 1.
inline int ZkaPluginPlane(int k) { return k == 1 ? 1 : (k == 2 ? 0 : k - 1); }

// Little-endian fields.
inline uint32_t ZkaGet32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t ZkaGet64(const uint8_t* p) { return ZkaGet32(p) | (static_cast<uint64_t>(ZkaGet32(p + 4)) << 32); }
inline void ZkaPut32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
inline void ZkaPut64(uint8_t* p, uint64_t v) {
  ZkaPut32(p, static_cast<uint32_t>(v));
  ZkaPut32(p + 4, static_cast<uint32_t>(v >> 32));
}

// The most a band of raw bytes may take compressed (zlib's bound).
inline uint64_t ZkaBandBound(uint64_t raw) { return raw + (raw >> 12) + (raw >> 14) + (raw >> 25) + 13; }
