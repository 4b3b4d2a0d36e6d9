/*
 * Writes a layered picture front to back: header, layer records, optional thumbnail and Exif, the
 * planes, then the END chunk, which is the order ZkaScan insists on. Small chunks go through
 * WriteChunk with their payload complete in memory. A plane is compressed band by band as its rows
 * are pulled from the callbacks, so its lengths are known only afterwards and PlaneWriter seeks
 * back to fill them in. The stream must therefore be seekable. A failure returns false and leaves
 * a partial file in the stream.
 */
#include "plugins/codec/zka_write.h"

#include <cstring>

#include <zlib.h>

#include "plugins/codec/plug_records.h"
#include "plugins/codec/zka_format.h"

namespace {
// Hands the whole size to zlib in one call, so it must fit in a uInt.
uint32_t Crc(uint32_t crc, const uint8_t* data, size_t size) {
  return static_cast<uint32_t>(crc32(crc, data, static_cast<uInt>(size)));
}

// With zero bytes the payload may be null: the payload write is skipped and the CRC is stored as
// 0, which is what the reader demands of END.
bool WriteChunk(PlugIo& io, uint32_t type, uint32_t flags, const uint8_t* payload, size_t bytes) {
  uint8_t head[kZkaChunkHeadBytes], tail[4];
  ZkaPut32(head, type);
  ZkaPut32(head + 4, flags);
  ZkaPut64(head + 8, bytes);
  ZkaPut32(tail, bytes ? Crc(0, payload, bytes) : 0);
  return io.WriteExact(head, sizeof(head)) && (!bytes || io.WriteExact(payload, bytes)) && io.WriteExact(tail, 4);
}

// Builds a record that ParseLayer will accept. The buffer is cleared first, so fields whose source
// table is null stay 0, and so does the name's last byte. Blend and transparency outside their
// range become 0, because the reader refuses the file otherwise.
void LayerRecord(int index, const PlugImageEntry& entry, const PlugPlaneEntry* plane, const PlugLayerEntry* layer,
                 uint8_t* out) {
  std::memset(out, 0, kZkaLayerBytes);
  ZkaPut32(out, static_cast<uint32_t>(index));
  ZkaPut32(out + 4, static_cast<uint32_t>(entry.width));
  ZkaPut32(out + 8, static_cast<uint32_t>(entry.height));
  ZkaPut32(out + 12, 24);
  if (layer) {
    ZkaPut32(out + 16, static_cast<uint32_t>(layer->x));
    ZkaPut32(out + 20, static_cast<uint32_t>(layer->y));
    ZkaPut32(out + 24, static_cast<uint32_t>(layer->blend >= 0 && layer->blend <= 9 ? layer->blend : 0));
    ZkaPut32(out + 28, static_cast<uint32_t>(layer->transparency >= 0 && layer->transparency <= 255
                                                 ? layer->transparency
                                                 : 0));
    ZkaPut32(out + 32, static_cast<uint32_t>(layer->flag));
    std::memcpy(out + 36, layer->maskDisabled, 8);
    std::memcpy(out + 44, layer->maskUse5, 8);
    std::memcpy(out + 52, layer->name, 255);  // the last byte stays the terminator
  }
  if (plane) {
    // Any nonzero flag is stored as 1, and slots 7 to 9 stay 0; the reader refuses other values.
    for (int k = 0; k < 7; ++k) ZkaPut32(out + 308 + 4 * k, plane->present[k] ? 1 : 0);
    std::memcpy(out + 348, plane->names, 80);
    std::memcpy(out + 428, plane->maskUse, 48);
  }
}

// Writes one plane chunk: head and band table first as placeholders, then
// the deflated bands, then the table, the length and the CRC put in place.
class PlaneWriter {
 public:
  PlaneWriter(PlugIo& io, const PlugWriteCallbacks* callbacks, int layer, int plane, int width, int height)
      : m_io(io), m_callbacks(callbacks), m_layer(layer), m_plane(plane), m_width(width), m_height(height) {}

  // Leaves the stream just behind the finished chunk, ready for the next one. rowsDone is shared
  // by all planes of the picture and advances with each row pulled.
  bool Run(PlugProgress* progress, int64_t* rowsDone, int64_t rowsTotal) {
    const uint32_t bpp = m_plane == 0 ? 3 : 1;
    // Rounds up: 130 rows give (130 + 63) / 64 = 3 bands, the last one holding 2 rows.
    const uint32_t count = static_cast<uint32_t>((m_height + kZkaBandRows - 1) / kZkaBandRows);
    const size_t rowBytes = static_cast<size_t>(m_width) * bpp;
    const size_t rawMax = rowBytes * kZkaBandRows;
    const uint64_t bound = ZkaBandBound(rawMax);
    PlugBuffer raw(rawMax), packed(static_cast<size_t>(bound)), row(rowBytes), table(count * 4);
    if (!raw.Data() || !packed.Data() || !row.Data() || !table.Data()) return false;
    uint8_t head[kZkaPlaneHeadBytes] = {};
    ZkaPut32(head, static_cast<uint32_t>(m_layer));
    ZkaPut32(head + 4, static_cast<uint32_t>(m_plane));
    ZkaPut32(head + 8, static_cast<uint32_t>(m_width));
    ZkaPut32(head + 12, static_cast<uint32_t>(m_height));
    ZkaPut32(head + 16, bpp);
    ZkaPut32(head + 20, kZkaBandRows);
    ZkaPut32(head + 24, count);
    ZkaPut32(head + 28, 1);
    // Remembered so that the chunk head and the table can be overwritten once the band lengths are
    // known. The plane head is already final here.
    const int64_t start = m_io.Tell();
    uint8_t chunk[kZkaChunkHeadBytes] = {};
    if (start < 0 || !m_io.WriteExact(chunk, sizeof(chunk)) || !m_io.WriteExact(head, sizeof(head)) ||
        !m_io.WriteExact(table.Data(), table.Size()))
      return false;
    uint32_t bandsCrc = 0;
    uint64_t bandsBytes = 0;
    for (uint32_t b = 0; b < count; ++b) {
      const int y0 = static_cast<int>(b) * kZkaBandRows;
      const int rows = y0 + kZkaBandRows <= m_height ? kZkaBandRows : m_height - y0;
      for (int r = 0; r < rows; ++r) {
        uint8_t* out = raw.Data() + rowBytes * r;
        if (!Pull(y0 + r, row.Data())) return false;
        // Each byte minus the byte one pixel to its left.
        std::memcpy(out, row.Data(), bpp);
        // Subtracts within the untouched row buffer and writes to another, so the left neighbour
        // is still the original value. With one byte per pixel, 10, 12, 7 is stored as 10, 2, 251,
        // the last one wrapping modulo 256.
        for (size_t i = bpp; i < rowBytes; ++i) out[i] = static_cast<uint8_t>(row.Data()[i] - row.Data()[i - bpp]);
        if (progress) progress->Step(++*rowsDone, rowsTotal);
      }
      // On entry length is the room in packed, on return the size used, so it must be set anew for
      // each band.
      uLongf length = static_cast<uLongf>(bound);
      if (compress2(packed.Data(), &length, raw.Data(), static_cast<uLong>(rowBytes * rows), 6) != Z_OK) return false;
      if (!m_io.WriteExact(packed.Data(), length)) return false;
      ZkaPut32(table.Data() + 4 * b, static_cast<uint32_t>(length));
      bandsCrc = Crc(bandsCrc, packed.Data(), length);
      bandsBytes += length;
    }
    const uint64_t payload = kZkaPlaneHeadBytes + table.Size() + bandsBytes;
    const uint32_t headCrc = Crc(Crc(0, head, sizeof(head)), table.Data(), table.Size());
    uint8_t tail[4];
    // The CRC covers head, table and bands in file order, but the table is complete only after the
    // bands have been written. The two parts are therefore summed separately and joined by
    // crc32_combine, which needs the byte length of the second part. This avoids reading the bands
    // back.
    ZkaPut32(tail, static_cast<uint32_t>(crc32_combine(headCrc, bandsCrc, static_cast<z_off_t>(bandsBytes))));
    if (!m_io.WriteExact(tail, 4)) return false;
    const int64_t end = m_io.Tell();
    ZkaPut32(chunk, kZkaPlan);
    ZkaPut64(chunk + 8, payload);
    // The table lies 16 + 32 = 48 bytes after the chunk's start. The last seek returns to the end;
    // without it the next chunk would overwrite this plane's bands.
    return m_io.Seek(start) && m_io.WriteExact(chunk, sizeof(chunk)) &&
           m_io.Seek(start + kZkaChunkHeadBytes + kZkaPlaneHeadBytes) &&
           m_io.WriteExact(table.Data(), table.Size()) && m_io.Seek(end);
  }

 private:
  // Only a colour row can fail. For other planes the result of getPlane is ignored, and without
  // that callback the row is filled with 255.
  bool Pull(int y, uint8_t* out) {
    if (m_plane == 0) return m_callbacks->getLine(y, 0, m_width - 1, out, m_layer) != 0;
    // A plane the program cannot give comes back filled; its bytes are kept.
    if (m_callbacks->getPlane) {
      m_callbacks->getPlane(y, 0, m_width - 1, out, m_layer, ZkaPluginPlane(m_plane));
      return true;
    }
    std::memset(out, 255, static_cast<size_t>(m_width));
    return true;
  }

  PlugIo& m_io;
  const PlugWriteCallbacks* m_callbacks;
  int m_layer, m_plane, m_width, m_height;
};
}  // namespace

// Checks the count and the size of all layers before the first byte is written, so these refusals
// leave the stream untouched. planes and layers may be null; otherwise they need one entry per
// layer.
bool ZkaWrite(PlugIo& io, const PlugImageInfo* image, const PlugPlaneEntry* planes, const PlugLayerEntry* layers,
              const PlugWriteCallbacks* callbacks, const ZkaExtras& extras, PlugWindow window) {
  if (!image || !callbacks || !callbacks->getLine) return false;
  const int count = image->count;
  if (count < 1 || count > kZkaMaxLayers) return false;
  // The cast is there because PlugImageEntryAt is called with a non-const pointer; the image is
  // only read here.
  auto* info = const_cast<PlugImageInfo*>(image);
  int64_t rowsTotal = 0;
  for (int i = 0; i < count; ++i) {
    const PlugImageEntry& entry = *PlugImageEntryAt(info, i);
    if (!PlugSidesOk(entry.width, entry.height)) return false;
    int planesOfLayer = 1;
    // Must count the same planes that the writing loop below selects, or progress would not end at
    // its total.
    for (int k = 0; planes && k < 7; ++k) planesOfLayer += planes[i].present[k] ? 1 : 0;
    rowsTotal += static_cast<int64_t>(entry.height) * planesOfLayer;
  }
  uint8_t header[kZkaHeaderBytes] = {};
  std::memcpy(header, kZkaMagic, 8);
  header[8] = kZkaMajor & 0xFF;
  header[9] = kZkaMajor >> 8;
  header[10] = kZkaMinor & 0xFF;
  header[11] = kZkaMinor >> 8;
  ZkaPut32(header + 12, kZkaHeaderBytes);
  ZkaPut32(header + 16, static_cast<uint32_t>(count));
  // The reader refuses negative resolutions, so they are stored as 0, meaning none.
  ZkaPut32(header + 20, static_cast<uint32_t>(image->dpiX > 0 ? image->dpiX : 0));
  ZkaPut32(header + 24, static_cast<uint32_t>(image->dpiY > 0 ? image->dpiY : 0));
  ZkaPut32(header + 28, static_cast<uint32_t>(image->currentLayer));
  ZkaPut32(header + 32, static_cast<uint32_t>(PlugImageEntryAt(info, 0)->rememberedPlane));
  ZkaPut32(header + kZkaHeaderBytes - 4, Crc(0, header, kZkaHeaderBytes - 4));
  if (!io.WriteExact(header, sizeof(header))) return false;
  for (int i = 0; i < count; ++i) {
    uint8_t record[kZkaLayerBytes];
    LayerRecord(i, *PlugImageEntryAt(info, i), planes ? &planes[i] : nullptr, layers ? &layers[i] : nullptr, record);
    if (!WriteChunk(io, kZkaLayr, 0, record, sizeof(record))) return false;
  }
  // A thumbnail outside the size limits is left out and the save goes on; a failed write ends it.
  // The Exif block below is treated the same way.
  if (extras.thumb && extras.thumbBytes >= 4 && extras.thumbBytes <= kZkaThumbMax &&
      !WriteChunk(io, kZkaThmb, kZkaSkippable, extras.thumb, extras.thumbBytes))
    return false;
  if (extras.exif && extras.exifBytes >= kZkaExifMin && extras.exifBytes <= kZkaExifMax &&
      !WriteChunk(io, kZkaExif, kZkaSkippable, extras.exif, extras.exifBytes))
    return false;
  PlugProgress progress(window, PLUG_STATUS_WRITING);
  int64_t rowsDone = 0;
  for (int i = 0; i < count; ++i) {
    const PlugImageEntry& entry = *PlugImageEntryAt(info, i);
    for (int k = 0; k < kZkaPlanesPerLayer; ++k) {
      // Plane 0 is written without a flag; plane k needs slot k - 1, matching the flags stored in
      // the layer record.
      if (k > 0 && (!planes || !planes[i].present[k - 1])) continue;
      PlaneWriter writer(io, callbacks, i, k, entry.width, entry.height);
      if (!writer.Run(&progress, &rowsDone, rowsTotal)) return false;
    }
  }
  progress.Done();
  return WriteChunk(io, kZkaEnd, 0, nullptr, 0);
}
