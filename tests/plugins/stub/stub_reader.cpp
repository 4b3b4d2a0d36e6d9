// A test-only reader that does what its text file says (stub_text.h):
//   extensions TEXT / description TEXT   what ReadFileInfo reports
//   size 0|1 / exec 0|1                  results of ReadFileGetSize / Exec
//   entry W H BITS [SLOT...]             one entry (repeatable), with the
//                                        present flags of the slots listed
//   dpi X Y / remembered N               resolution, remembered plane index
//   layer I X Y BLEND TRANSPARENCY FLAG NAME   a layer record, by Exec
//   rows N                               deliver only the first N rows
//   colour R G B                         every pixel (else x, y, 40 × entry)
//   mask PLANE VALUE                     PutMask of each delivered row
//   channel C VALUE                      PutChannel after each PutLine
//   call putline Y X0 X1 LAYER | putmask Y X0 X1 LAYER PLANE |
//        setpalette LAYER | putchannel Y C X0 X1 LAYER
//                                        raw calls first, results logged
//   exif N                               Exec writes an N-byte exif.buf
//   fast W H                             ReadFileFastImage writes a W × H BMP
//   log                                  NAME.log records every call
// Without a text it reports one 4 × 3 24-bit entry and delivers it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "io/plugin/plug_abi.h"
#include "plugins/codec/plug_export.h"
#include "plugins/codec/plug_glue.h"
#include "plugins/codec/plug_io.h"
#include "tests/plugins/stub/stub_text.h"

namespace {
struct Entry {
  int width = 4, height = 3, bits = 24;
  std::vector<int> slots;
};

std::vector<Entry> Entries(const StubText& t) {
  std::vector<Entry> entries;
  for (const StubLine& l : t.lines) {
    if (l.key != "entry") continue;
    Entry e;
    e.width = l.Int(0);
    e.height = l.Int(1);
    e.bits = l.Int(2);
    for (size_t i = 3; i < l.words.size(); ++i) e.slots.push_back(l.Int(i));
    entries.push_back(e);
  }
  if (entries.empty()) entries.push_back(Entry());
  return entries;
}

void Fill(const StubText& t, PlugImageInfo* image, PlugPlaneEntry* planes) {
  const std::vector<Entry> entries = Entries(t);
  image->count = static_cast<int>(entries.size());
  if (const StubLine* dpi = t.Find("dpi")) {
    image->dpiX = dpi->Int(0);
    image->dpiY = dpi->Int(1);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    PlugImageEntry* e = PlugImageEntryAt(image, static_cast<int>(i));
    e->width = entries[i].width;
    e->height = entries[i].height;
    e->bits = entries[i].bits;
    if (planes)
      for (int slot : entries[i].slots)
        if (slot >= 0 && slot < 10) planes[i].present[slot] = 1;
  }
  if (t.Has("remembered")) PlugImageEntryAt(image, 0)->rememberedPlane = t.Int("remembered", 0);
}

// Row bytes of an entry's depth.
size_t RowBytes(const Entry& e) {
  if (e.bits <= 8) return (static_cast<size_t>(e.width) * e.bits + 7) / 8;
  return static_cast<size_t>(e.width) * 3;
}

void RawCalls(const StubText& t, const PlugReadCallbacks* cb) {
  std::vector<uint8_t> data(3 * (PLUG_MAX_SIDE + 2), 0x80);
  PlugRgbQuad palette[256] = {};
  for (const StubLine& l : t.lines) {
    if (l.key != "call" || l.words.empty()) continue;
    const std::string& what = l.words[0];
    int result = 0;
    if (what == "putline") result = cb->putLine(l.Int(1), l.Int(2), l.Int(3), data.data(), l.Int(4));
    else if (what == "putmask") result = cb->putMask(l.Int(1), l.Int(2), l.Int(3), data.data(), l.Int(4), l.Int(5));
    else if (what == "setpalette") result = cb->setPalette(palette, l.Int(1));
    else if (what == "putchannel")
      result = cb->putChannel(l.Int(1), l.Int(2), l.Int(3), l.Int(4), data.data(), l.Int(5));
    t.Log("call %s -> %d", l.rest.c_str(), result);
  }
}

void Deliver(const StubText& t, const std::vector<Entry>& entries, const PlugReadCallbacks* cb) {
  const StubLine* colour = t.Find("colour");
  const StubLine* mask = t.Find("mask");
  const StubLine* channel = t.Find("channel");
  const int rows = t.Int("rows", -1);
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const int layer = static_cast<int>(i);
    if (e.bits <= 8 && cb->setPalette) {
      PlugRgbQuad palette[256];
      for (int k = 0; k < 256; ++k) palette[k] = {static_cast<uint8_t>(k), static_cast<uint8_t>(255 - k), static_cast<uint8_t>(k / 2), 0};
      t.Log("setpalette %d -> %d", layer, cb->setPalette(palette, layer));
    }
    std::vector<uint8_t> row(RowBytes(e) + 1), plane(static_cast<size_t>(e.width), 0), channelRow(plane.size());
    for (int y = 0; y < e.height && (rows < 0 || y < rows); ++y) {
      for (int x = 0; x < e.width; ++x) {
        if (e.bits <= 8) {
          const int index = (x + y) % (1 << e.bits);
          const int bit = x * e.bits;
          if (e.bits == 8) row[x] = static_cast<uint8_t>(index);
          else row[bit / 8] = static_cast<uint8_t>((row[bit / 8] & ~(((1 << e.bits) - 1) << (8 - e.bits - bit % 8))) |
                                                   (index << (8 - e.bits - bit % 8)));
        } else {
          row[3 * x] = static_cast<uint8_t>(colour ? colour->Int(2) : 40 * layer);
          row[3 * x + 1] = static_cast<uint8_t>(colour ? colour->Int(1) : y);
          row[3 * x + 2] = static_cast<uint8_t>(colour ? colour->Int(0) : x);
        }
      }
      const int line = cb->putLine(y, 0, e.width - 1, row.data(), layer);
      if (y == 0) t.Log("putline %d -> %d", layer, line);
      if (mask && cb->putMask) {
        std::memset(plane.data(), mask->Int(1), plane.size());
        const int result = cb->putMask(y, 0, e.width - 1, plane.data(), layer, mask->Int(0));
        if (y == 0) t.Log("putmask %d %d -> %d", layer, mask->Int(0), result);
      }
      if (channel && cb->putChannel) {
        std::memset(channelRow.data(), channel->Int(1), channelRow.size());
        const int result = cb->putChannel(y, channel->Int(0), 0, e.width - 1, channelRow.data(), layer);
        if (y == 0) t.Log("putchannel %d %d -> %d", layer, channel->Int(0), result);
      }
    }
  }
}
}  // namespace

#if !defined(STUB_NO_INFO)
PLUG_EXPORT int PLUG_CALL ReadFileInfo(PlugWindow, PlugFormatInfo* info) {
  StubText t;
  t.Load();
  t.Log("info");
  return PlugSetFormat(info, t.Text("extensions", "stub").c_str(), t.Text("description", "Stub").c_str(), 0, 0);
}
#endif

PLUG_EXPORT int PLUG_CALL ReadFileInit(PlugWindow, const char* path, int mode) {
  StubText t;
  t.Load();
  t.Log("init %s %d", path ? path : "(null)", mode);
  return 1;
}

PLUG_EXPORT int PLUG_CALL ReadFileGetSize(PlugWindow, const char* path, PlugImageInfo* image, PlugPlaneEntry* planes) {
  StubText t;
  t.Load();
  t.Log("getsize %s count=%d", path ? path : "(null)", image ? image->count : -1);
  if (!image || !t.Int("size", 1)) return 0;
  Fill(t, image, planes);
  return 1;
}

PLUG_EXPORT int PLUG_CALL ReadFileExec(PlugWindow, const char* path, PlugImageInfo* image, PlugPlaneEntry* planes,
                                       PlugLayerEntry* layers, const PlugReadCallbacks* callbacks) {
  StubText t;
  t.Load();
  t.Log("exec %s count=%d dpi=%d,%d planes=%s layers=%s", path ? path : "(null)", image ? image->count : -1,
        image ? image->dpiX : 0, image ? image->dpiY : 0, planes ? "yes" : "null", layers ? "yes" : "null");
  if (!image || !callbacks) return 0;
  Fill(t, image, planes);
  for (const StubLine& l : t.lines) {
    if (l.key != "layer" || !layers || l.words.size() < 6) continue;
    PlugLayerEntry& e = layers[l.Int(0)];
    e.x = l.Int(1);
    e.y = l.Int(2);
    e.blend = l.Int(3);
    e.transparency = l.Int(4);
    e.flag = l.Int(5);
    std::memset(e.name, 0, sizeof(e.name));
    if (l.words.size() > 6) std::strncpy(e.name, l.words[6].c_str(), sizeof(e.name) - 1);
  }
  RawCalls(t, callbacks);
  Deliver(t, Entries(t), callbacks);
  if (const StubLine* exif = t.Find("exif")) {
    std::vector<uint8_t> block(static_cast<size_t>(exif->Int(0)));
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
    PlugFileIo out;
    if (out.Create((t.folder + "exif.buf").c_str())) out.WriteExact(block.data(), block.size());
  }
  return t.Int("exec", 1);
}

PLUG_EXPORT int PLUG_CALL ReadFileFastImage(PlugWindow, const char* path, PlugImageInfo*, PlugPlaneEntry*,
                                            char* bmpPath) {
  StubText t;
  t.Load();
  t.Log("fast %s", path ? path : "(null)");
  const StubLine* fast = t.Find("fast");
  if (!fast || fast->Int(0) < 1 || fast->Int(1) < 1) return 0;
  const int w = fast->Int(0), h = fast->Int(1);
  std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3, 0x60);
  return PlugWritePreview(w, h, bgr.data(), bmpPath);
}
