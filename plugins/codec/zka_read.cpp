/*
 * Reads a layered picture in two passes. ZkaScan walks the chunks from the header to END, parses
 * the layer records and notes in a ZkaDocument where the thumbnail, Exif and plane payloads lie.
 * The entry points then fill the caller's tables from that document, and ZkaExec goes back to the
 * noted offsets to inflate the planes and pass their rows to the callbacks. The scan does not
 * check the CRCs of thumbnail, Exif and plane data; that happens when the data itself is read.
 */
#include "plugins/codec/zka_read.h"

#include <cstring>
#include <memory>
#include <new>

#include <zlib.h>

#include "plugins/codec/plug_os.h"
#include "plugins/codec/zka_format.h"

namespace {
// Feeds zlib in parts of at most 1 GB, since its length argument is a uInt and may be narrower
// than size_t.
uint32_t Crc(uint32_t crc, const uint8_t* data, size_t size) {
  while (size > 0) {
    const uInt part = size > (1u << 30) ? (1u << 30) : static_cast<uInt>(size);
    crc = static_cast<uint32_t>(crc32(crc, data, part));
    data += part;
    size -= part;
  }
  return crc;
}

// Decodes one layer record; p must hold at least kZkaLayerBytes bytes, as the last field ends at
// 428 + 48 = 476. The fields are copied before they are checked, so the layer's content counts
// only when the result is true. The stored index must equal the expected one, which forces the
// records into layer order.
bool ParseLayer(const uint8_t* p, int index, ZkaLayer* layer) {
  if (static_cast<int>(ZkaGet32(p)) != index) return false;
  layer->width = static_cast<int32_t>(ZkaGet32(p + 4));
  layer->height = static_cast<int32_t>(ZkaGet32(p + 8));
  layer->bits = static_cast<int32_t>(ZkaGet32(p + 12));
  layer->x = static_cast<int32_t>(ZkaGet32(p + 16));
  layer->y = static_cast<int32_t>(ZkaGet32(p + 20));
  layer->blend = static_cast<int32_t>(ZkaGet32(p + 24));
  layer->transparency = static_cast<int32_t>(ZkaGet32(p + 28));
  layer->flag = static_cast<int32_t>(ZkaGet32(p + 32));
  std::memcpy(layer->maskDisabled, p + 36, 8);
  std::memcpy(layer->maskUse5, p + 44, 8);
  std::memcpy(layer->name, p + 52, 256);
  for (int k = 0; k < 10; ++k) layer->present[k] = static_cast<int32_t>(ZkaGet32(p + 308 + 4 * k));
  std::memcpy(layer->planeNames, p + 348, 80);
  std::memcpy(layer->maskUse, p + 428, 48);
  if (!PlugSidesOk(layer->width, layer->height) || layer->bits != 24) return false;
  if (layer->blend < 0 || layer->blend > 9 || layer->transparency < 0 || layer->transparency > 255) return false;
  // Without a NUL inside the 256 bytes, later string use of the name would run past the array.
  if (!std::memchr(layer->name, 0, sizeof(layer->name))) return false;
  for (int k = 0; k < 10; ++k) {
    if (layer->present[k] != 0 && layer->present[k] != 1) return false;
    // Only planes 1..7 exist.
    if (k >= 7 && layer->present[k]) return false;
  }
  return true;
}

// Reads a payload and the CRC stored right behind it; the second read continues where the first
// one stopped. The buffer must have room for the given bytes, and it is already overwritten when a
// mismatch returns false.
bool ReadPayloadChecked(PlugIo& io, int64_t at, uint64_t bytes, uint8_t* out) {
  uint8_t stored[4];
  if (!io.ReadAt(at, out, static_cast<size_t>(bytes)) || !io.ReadExact(stored, 4)) return false;
  return Crc(0, out, static_cast<size_t>(bytes)) == ZkaGet32(stored);
}

// One plane chunk, decoded band by band into the callbacks.
class PlaneDecoder {
 public:
  PlaneDecoder(PlugIo& io, const ZkaLayer& layer, int layerIndex, int plane, const PlugReadCallbacks* callbacks,
               PlugProgress* progress, int64_t* rowsDone, int64_t rowsTotal)
      : m_io(io), m_layer(layer), m_index(layerIndex), m_plane(plane), m_callbacks(callbacks), m_progress(progress),
        m_rowsDone(rowsDone), m_rowsTotal(rowsTotal) {}

  // Decodes the payload at the given offset. After the head, all reads are sequential (band table,
  // bands, CRC), so nothing else may move the stream meanwhile. Rows go out band by band before
  // the final CRC comparison, so a false result can follow rows already delivered.
  bool Run(int64_t at, uint64_t bytes) {
    uint8_t head[kZkaPlaneHeadBytes];
    if (bytes < kZkaPlaneHeadBytes || !m_io.ReadAt(at, head, sizeof(head))) return false;
    const int w = m_layer.width, h = m_layer.height;
    const uint32_t bpp = m_plane == 0 ? 3 : 1;
    const uint32_t rows = ZkaGet32(head + 20), count = ZkaGet32(head + 24), filter = ZkaGet32(head + 28);
    // The head must agree with the layer record and with the plane the scan filed it under. A
    // height of 130 with 64 rows per band needs (130 + 63) / 64 = 3 bands, of 64, 64 and 2 rows.
    if (static_cast<int>(ZkaGet32(head)) != m_index || static_cast<int>(ZkaGet32(head + 4)) != m_plane ||
        static_cast<int>(ZkaGet32(head + 8)) != w || static_cast<int>(ZkaGet32(head + 12)) != h ||
        ZkaGet32(head + 16) != bpp || rows < 1 || rows > 256 || count != (h + rows - 1) / rows || filter > 1)
      return false;
    PlugBuffer table(static_cast<size_t>(count) * 4);
    if (!table.Data() || !m_io.ReadExact(table.Data(), table.Size())) return false;
    uint32_t crc = Crc(Crc(0, head, sizeof(head)), table.Data(), table.Size());
    const uint64_t rawMax = static_cast<uint64_t>(rows) * w * bpp;
    const uint64_t bound = ZkaBandBound(rawMax);
    uint64_t sum = kZkaPlaneHeadBytes + static_cast<uint64_t>(count) * 4;
    for (uint32_t b = 0; b < count; ++b) {
      const uint32_t length = ZkaGet32(table.Data() + 4 * b);
      // The limit also guarantees that a band fits the packed buffer, which is allocated with
      // exactly this bound.
      if (length == 0 || length > bound) return false;
      sum += length;
    }
    if (sum != bytes) return false;
    PlugBuffer packed(static_cast<size_t>(bound));
    PlugBuffer raw(static_cast<size_t>(rawMax));
    if (!packed.Data() || !raw.Data()) return false;
    const size_t rowBytes = static_cast<size_t>(w) * bpp;
    for (uint32_t b = 0; b < count; ++b) {
      const uint32_t length = ZkaGet32(table.Data() + 4 * b);
      if (!m_io.ReadExact(packed.Data(), length)) return false;
      crc = Crc(crc, packed.Data(), length);
      const int y0 = static_cast<int>(b * rows);
      const int bandRows = y0 + static_cast<int>(rows) <= h ? static_cast<int>(rows) : h - y0;
      const uLongf want = static_cast<uLongf>(rowBytes * bandRows);
      uLongf got = want;
      // A stream that inflates to more than want fails in uncompress, and a shorter one is caught
      // by comparing got.
      if (uncompress(raw.Data(), &got, packed.Data(), length) != Z_OK || got != want) return false;
      for (int r = 0; r < bandRows; ++r) {
        uint8_t* row = raw.Data() + rowBytes * r;
        // Undoes the difference filter from left to right, so the neighbour added is already
        // restored. With one byte per pixel, 10, 2, 251 becomes 10, 12, 7, since 12 + 251 wraps
        // modulo 256.
        if (filter == 1)
          for (size_t i = bpp; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
        Deliver(y0 + r, row);
      }
    }
    uint8_t stored[4];
    return m_io.ReadExact(stored, 4) && ZkaGet32(stored) == crc;
  }

 private:
  // Colour rows go to putLine, other planes to putMask under the plug-in's own plane number.
  // Without putMask the row is dropped but still counted, so progress reaches its total. The
  // counter belongs to the caller and runs on across decoders.
  void Deliver(int y, const uint8_t* row) {
    const int x1 = m_layer.width - 1;
    if (m_plane == 0)
      m_callbacks->putLine(y, 0, x1, row, m_index);
    else if (m_callbacks->putMask)
      m_callbacks->putMask(y, 0, x1, row, m_index, ZkaPluginPlane(m_plane));
    if (m_progress) m_progress->Step(++*m_rowsDone, m_rowsTotal);
  }

  PlugIo& m_io;
  const ZkaLayer& m_layer;
  int m_index, m_plane;
  const PlugReadCallbacks* m_callbacks;
  PlugProgress* m_progress;
  int64_t* m_rowsDone;
  int64_t m_rowsTotal;
};

// Either target may be null and is then skipped. Otherwise it must have room for one entry per
// layer. The remembered plane belongs to the whole document and is stored in entry 0.
void FillImage(const ZkaDocument& doc, PlugImageInfo* image, PlugPlaneEntry* planes) {
  if (image) {
    image->dpiX = doc.dpiX;
    image->dpiY = doc.dpiY;
    image->count = doc.layerCount;
    for (int i = 0; i < doc.layerCount; ++i) {
      PlugImageEntry* entry = PlugImageEntryAt(image, i);
      entry->width = doc.layers[i].width;
      entry->height = doc.layers[i].height;
      entry->bits = doc.layers[i].bits;
    }
    PlugImageEntryAt(image, 0)->rememberedPlane = doc.rememberedPlane;
  }
  if (planes) {
    for (int i = 0; i < doc.layerCount; ++i) {
      const ZkaLayer& layer = doc.layers[i];
      std::memcpy(planes[i].present, layer.present, sizeof(planes[i].present));
      std::memcpy(planes[i].names, layer.planeNames, sizeof(planes[i].names));
      std::memcpy(planes[i].maskUse, layer.maskUse, sizeof(planes[i].maskUse));
    }
  }
}

void FillLayers(const ZkaDocument& doc, PlugLayerEntry* layers) {
  if (!layers) return;
  for (int i = 0; i < doc.layerCount; ++i) {
    const ZkaLayer& layer = doc.layers[i];
    PlugLayerEntry& entry = layers[i];
    std::memcpy(entry.name, layer.name, sizeof(entry.name));
    entry.x = layer.x;
    entry.y = layer.y;
    entry.number = i;
    entry.blend = layer.blend;
    entry.transparency = layer.transparency;
    entry.flag = layer.flag;
    std::memcpy(entry.maskDisabled, layer.maskDisabled, 8);
    std::memcpy(entry.maskUse5, layer.maskUse5, 8);
  }
}

// The block is read and its CRC checked before the target is created, so a damaged block creates
// no file. A write that fails part way deletes what was written.
bool WriteExif(PlugIo& io, const ZkaDocument& doc, const char* path) {
  PlugBuffer block(static_cast<size_t>(doc.exifBytes));
  if (!block.Data() || !ReadPayloadChecked(io, doc.exifAt, static_cast<uint64_t>(doc.exifBytes), block.Data()))
    return false;
  PlugFileIo out;
  if (!out.Create(path)) return false;
  const bool ok = out.WriteExact(block.Data(), block.Size()) && out.Close();
  if (!ok) PlugDeleteFile(path);
  return ok;
}
}  // namespace

// Fills doc from the start, so old content is lost even on failure. Offsets begin at -1, which
// marks a chunk as absent and also serves to detect duplicates.
bool ZkaScan(PlugIo& io, ZkaDocument* doc) {
  std::memset(doc, 0, sizeof(*doc));
  doc->thumbAt = doc->exifAt = -1;
  for (auto& layer : doc->planeAt)
    for (auto& at : layer) at = -1;
  const int64_t size = io.Size();
  uint8_t head[kZkaHeaderMax];
  // The first 16 bytes give the header length; the header is then read again in full, because its
  // CRC sits in the last 4 bytes, wherever a longer header ends.
  if (size < kZkaHeaderBytes || !io.ReadAt(0, head, 16)) return false;
  if (std::memcmp(head, kZkaMagic, 8) != 0) return false;
  const uint32_t major = head[8] | (head[9] << 8);
  const uint32_t headerBytes = ZkaGet32(head + 12);
  if (major != kZkaMajor || headerBytes < kZkaHeaderBytes || headerBytes > kZkaHeaderMax || headerBytes > size)
    return false;
  if (!io.ReadAt(0, head, headerBytes) || Crc(0, head, headerBytes - 4) != ZkaGet32(head + headerBytes - 4))
    return false;
  const uint32_t layerCount = ZkaGet32(head + 16);
  if (layerCount < 1 || layerCount > kZkaMaxLayers) return false;
  doc->layerCount = static_cast<int>(layerCount);
  doc->dpiX = static_cast<int32_t>(ZkaGet32(head + 20));
  doc->dpiY = static_cast<int32_t>(ZkaGet32(head + 24));
  doc->currentLayer = static_cast<int32_t>(ZkaGet32(head + 28));
  doc->rememberedPlane = static_cast<int32_t>(ZkaGet32(head + 32));
  // Stored values above the signed 32-bit range turn negative in the cast and are refused here
  // too.
  if (doc->dpiX < 0 || doc->dpiY < 0) return false;

  PlugBuffer record(kZkaLayerMax);
  if (!record.Data()) return false;
  int layersSeen = 0;
  bool planesStarted = false, end = false;
  int64_t at = headerBytes;
  while (!end) {
    uint8_t chunk[kZkaChunkHeadBytes];
    if (at > size - static_cast<int64_t>(kZkaChunkHeadBytes) || !io.ReadAt(at, chunk, sizeof(chunk))) return false;
    const uint32_t type = ZkaGet32(chunk), flags = ZkaGet32(chunk + 4);
    const uint64_t bytes = ZkaGet64(chunk + 8);
    const int64_t payload = at + kZkaChunkHeadBytes;
    // The unsigned comparison comes first: it rejects huge lengths, so the cast to signed that
    // follows cannot overflow. The second test leaves room for the 4-byte CRC.
    if (bytes > static_cast<uint64_t>(size - payload) || static_cast<int64_t>(bytes) > size - payload - 4)
      return false;
    const bool layersDone = layersSeen == doc->layerCount;
    // Known chunks carry their own flag; no other flag bit is defined.
    const bool known = type == kZkaLayr || type == kZkaThmb || type == kZkaExif || type == kZkaPlan || type == kZkaEnd;
    const uint32_t wantFlags = type == kZkaThmb || type == kZkaExif ? kZkaSkippable : 0;
    if ((flags & ~kZkaSkippable) != 0 || (known && flags != wantFlags)) return false;
    if (type == kZkaLayr) {
      if (layersDone || bytes < kZkaLayerBytes || bytes > kZkaLayerMax) return false;
      if (!ReadPayloadChecked(io, payload, bytes, record.Data())) return false;
      if (!ParseLayer(record.Data(), layersSeen, &doc->layers[layersSeen])) return false;
      ++layersSeen;
    } else if (type == kZkaThmb) {
      if (!layersDone || planesStarted || doc->thumbAt >= 0 || bytes < 4 || bytes > kZkaThumbMax) return false;
      doc->thumbAt = payload;
      doc->thumbBytes = static_cast<int64_t>(bytes);
    } else if (type == kZkaExif) {
      if (!layersDone || planesStarted || doc->exifAt >= 0 || bytes < kZkaExifMin || bytes > kZkaExifMax) return false;
      doc->exifAt = payload;
      doc->exifBytes = static_cast<int64_t>(bytes);
    } else if (type == kZkaPlan) {
      uint8_t plane[8];
      if (!layersDone || bytes < kZkaPlaneHeadBytes || !io.ReadAt(payload, plane, sizeof(plane))) return false;
      const uint32_t layer = ZkaGet32(plane), k = ZkaGet32(plane + 4);
      if (layer >= layerCount || k >= kZkaPlanesPerLayer || doc->planeAt[layer][k] >= 0) return false;
      // Slot k - 1 describes plane k, so a mask chunk that its layer record does not announce is
      // refused.
      if (k > 0 && !doc->layers[layer].present[k - 1]) return false;
      doc->planeAt[layer][k] = payload;
      doc->planeBytes[layer][k] = bytes;
      planesStarted = true;
    } else if (type == kZkaEnd) {
      uint8_t crc[4];
      if (bytes != 0 || !io.ReadAt(payload, crc, 4) || ZkaGet32(crc) != 0) return false;
      end = true;
    } else if (!(flags & kZkaSkippable)) {
      return false;
    }
    // Steps over payload and CRC: after a 48-byte header, a 476-byte LAYR chunk ends at 48 + 16 +
    // 476 + 4 = 544. The position grows by at least 20 each round, so the loop ends.
    at = payload + static_cast<int64_t>(bytes) + 4;
  }
  if (layersSeen != doc->layerCount) return false;
  // Each layer needs its colour plane, and each plane announced as present must have had its
  // chunk.
  for (int i = 0; i < doc->layerCount; ++i) {
    if (doc->planeAt[i][0] < 0) return false;
    for (int k = 1; k < kZkaPlanesPerLayer; ++k)
      if (doc->layers[i].present[k - 1] && doc->planeAt[i][k] < 0) return false;
  }
  return true;
}

int ZkaGetSize(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes) {
  // The document takes over 70 KB, so it lives on the heap; nothrow turns a failed allocation into
  // a 0 result.
  std::unique_ptr<ZkaDocument> doc(new (std::nothrow) ZkaDocument);
  if (!doc || !ZkaScan(io, doc.get())) return 0;
  FillImage(*doc, image, planes);
  return 1;
}

// Fills the tables first, then decodes layer by layer with the colour plane before the others,
// whatever order the plane chunks have in the file. The first plane that fails stops the decoding
// and gives 0, though tables and earlier rows have been handed out by then.
int ZkaExec(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, PlugLayerEntry* layers,
            const PlugReadCallbacks* callbacks, PlugWindow window, const char* exifPath) {
  if (!callbacks || !callbacks->putLine) return 0;
  std::unique_ptr<ZkaDocument> doc(new (std::nothrow) ZkaDocument);
  if (!doc || !ZkaScan(io, doc.get())) return 0;
  FillImage(*doc, image, planes);
  FillLayers(*doc, layers);
  // A broken Exif block costs only the Exif data.
  if (exifPath && doc->exifAt >= 0) WriteExif(io, *doc, exifPath);
  // Progress counts rows over all planes: two layers 100 rows high, one of them with alpha, make
  // 300.
  int64_t total = 0, done = 0;
  for (int i = 0; i < doc->layerCount; ++i)
    for (int k = 0; k < kZkaPlanesPerLayer; ++k)
      if (doc->planeAt[i][k] >= 0) total += doc->layers[i].height;
  PlugProgress progress(window, PLUG_STATUS_READING);
  bool ok = true;
  for (int i = 0; ok && i < doc->layerCount; ++i) {
    for (int k = 0; ok && k < kZkaPlanesPerLayer; ++k) {
      if (doc->planeAt[i][k] < 0) continue;
      PlaneDecoder decoder(io, doc->layers[i], i, k, callbacks, &progress, &done, total);
      ok = decoder.Run(doc->planeAt[i][k], doc->planeBytes[i][k]);
    }
  }
  progress.Done();
  return ok ? 1 : 0;
}

// doc must come from a successful scan of the same stream, which also caps the size at
// kZkaThumbMax. The buffer's content counts only when the result is true.
bool ZkaReadThumb(PlugIo& io, const ZkaDocument& doc, PlugBuffer* jpeg) {
  if (doc.thumbAt < 0 || !jpeg->Reset(static_cast<size_t>(doc.thumbBytes))) return false;
  return ReadPayloadChecked(io, doc.thumbAt, static_cast<uint64_t>(doc.thumbBytes), jpeg->Data());
}
