/*
 * Turns rows pulled from the source's callbacks into a PNG file. PngEncode writes the header
 * chunks, then fills each buffer from NextRow and hands it over with RowDone. The compressed bytes
 * come back through a callback on the calling thread into IdatWriter, which gathers them into
 * chunks. At the end the order matters: Finish brings out the last of the stream, Flush writes the
 * partly filled chunk, and IEND closes the file.
 */
#include "plugins/codec/png_write.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "plugins/codec/png_stripes.h"

namespace {

// Each chunk costs 12 bytes besides its data, which is negligible at this size.
constexpr size_t kIdatBytes = 65536;

// PNG integers are stored high byte first; shifting gives that on any machine, so 640 becomes 00
// 00 02 80.
void PutBig32(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v >> 24);
  at[1] = static_cast<uint8_t>(v >> 16);
  at[2] = static_cast<uint8_t>(v >> 8);
  at[3] = static_cast<uint8_t>(v);
}

// One chunk: its length, type, data and the CRC of type and data.
bool WriteChunk(PlugIo& io, const char* type, const uint8_t* data, size_t length) {
  uint8_t head[8];
  PutBig32(head, static_cast<uint32_t>(length));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  // With no data the pointer may be null, and zlib's crc32 answers a null buffer with its start
  // value, losing the CRC of the type.
  if (length) crc = crc32(crc, data, static_cast<uInt>(length));
  uint8_t tail[4];
  PutBig32(tail, static_cast<uint32_t>(crc));
  return io.WriteExact(head, sizeof(head)) && (!length || io.WriteExact(data, length)) &&
         io.WriteExact(tail, sizeof(tail));
}

// The zlib stream cut into IDAT chunks of kIdatBytes, the last shorter.
class IdatWriter {
 public:
  explicit IdatWriter(PlugIo& io) : m_io(io) { m_buffer.reserve(kIdatBytes); }
  // With 60000 bytes held, 10000 more are split: 5536 fill the chunk and 4464 start the next.
  bool Add(const uint8_t* data, size_t length) {
    while (length) {
      const size_t take = std::min(length, kIdatBytes - m_buffer.size());
      m_buffer.insert(m_buffer.end(), data, data + take);
      data += take;
      length -= take;
      // Flushing as soon as the buffer is full keeps take above zero; otherwise the loop would not
      // advance.
      if (m_buffer.size() == kIdatBytes && !Flush()) return false;
    }
    return true;
  }
  bool Flush() {
    // A stream that ends exactly on a chunk boundary gets no empty IDAT.
    if (m_buffer.empty()) return true;
    const bool ok = WriteChunk(m_io, "IDAT", m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return ok;
  }

 private:
  PlugIo& m_io;
  std::vector<uint8_t> m_buffer;
};

bool WriteHeader(PlugIo& io, const PlugRowSource& source, bool withAlpha) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!io.WriteExact(kSignature, sizeof(kSignature))) return false;
  // 8 bits a sample, colour (with alpha: 6), deflate, adaptive filters, not
  // interlaced.
  uint8_t ihdr[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, static_cast<uint8_t>(withAlpha ? 6 : 2), 0, 0, 0};
  PutBig32(ihdr, static_cast<uint32_t>(source.width));
  PutBig32(ihdr + 4, static_cast<uint32_t>(source.height));
  if (!WriteChunk(io, "IHDR", ihdr, sizeof(ihdr))) return false;
  if (source.dpiX > 0 && source.dpiY > 0) {
    uint8_t phys[9];
    PutBig32(phys, static_cast<uint32_t>(PlugDpiToPpm(source.dpiX)));
    PutBig32(phys + 4, static_cast<uint32_t>(PlugDpiToPpm(source.dpiY)));
    phys[8] = 1;  // per metre
    if (!WriteChunk(io, "pHYs", phys, sizeof(phys))) return false;
  }
  return true;
}

}  // namespace

bool PngEncode(PlugIo& io, const PlugRowSource& source, PlugProgress* progress) {
  if (!PlugSidesOk(source.width, source.height) || !source.row) return false;
  const bool withAlpha = source.alpha != nullptr;
  if (!WriteHeader(io, source, withAlpha)) return false;
  const int pixelBytes = withAlpha ? 4 : 3;
  const size_t width = static_cast<size_t>(source.width), rowBytes = width * pixelBytes;
  // Declared before stripes, whose callback refers to it, so that it is destroyed after stripes on
  // an early return too.
  IdatWriter idat(io);
  PngStripes stripes(rowBytes, pixelBytes, source.height, kPlugPngLevel,
                     [&idat](const uint8_t* data, size_t length) { return idat.Add(data, length); });
  std::vector<uint8_t> bgr(width * 3), alpha(withAlpha ? width : 0);
  for (int y = 0; y < source.height; ++y) {
    if (!source.row(source.context, y, bgr.data())) return false;
    if (withAlpha && !source.alpha(source.context, y, alpha.data())) return false;
    // The rows come blue first; the file keeps red first, the alpha last.
    uint8_t* out = stripes.NextRow();
    for (size_t x = 0; x < width; ++x, out += pixelBytes) {
      out[0] = bgr[x * 3 + 2];
      out[1] = bgr[x * 3 + 1];
      out[2] = bgr[x * 3];
      if (withAlpha) out[3] = alpha[x];
    }
    if (!stripes.RowDone()) return false;
    if (progress) progress->Step(y + 1, source.height);
  }
  return stripes.Finish() && idat.Flush() && WriteChunk(io, "IEND", nullptr, 0);
}
