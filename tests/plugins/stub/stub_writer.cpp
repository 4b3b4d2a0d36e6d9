// A test-only writer that does what its text file says (stub_text.h):
//   extensions TEXT / description TEXT   what WriteFileInfo reports
//   palette 0|1 / rgb24 0|1              its capability flags (0 and 1)
//   init 0|1 / exec 0|1                  results of WriteFileInit / Exec
//   call getline Y X0 X1 LAYER | getplane Y X0 X1 LAYER PLANE | getpalette
//                                        raw calls first, results logged
//   nomemory                             Exec says it ran out of memory
//   write                                the first entry as a 24-bit BMP at
//                                        the path (palette saves through
//                                        the palette)
//   log                                  NAME.log records every call: the
//                                        records, a checksum of every entry's
//                                        rows and present planes, the
//                                        palette, and the side files
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "io/plugin/plug_abi.h"
#include "plugins/codec/bmp_write.h"
#include "plugins/codec/plug_export.h"
#include "plugins/codec/plug_glue.h"
#include "plugins/codec/plug_io.h"
#include "plugins/codec/plug_os.h"
#include "tests/plugins/stub/stub_text.h"

namespace {
// Passing the previous result back in as sum continues one checksum over many rows. It wraps at 32
// bits and depends on order: bytes 1, 2 from 0 give 33, bytes 2, 1 give 63.
uint32_t Sum(uint32_t sum, const uint8_t* data, size_t size) {
  for (size_t i = 0; i < size; ++i) sum = sum * 31 + data[i];
  return sum;
}

// Adapts the program's line callback to the row source of the BMP writer, turning 8-bit indices
// into colours on the way. It borrows callbacks, so it may not outlive the Exec call that made it.
struct PaletteRows {
  const PlugWriteCallbacks* callbacks;
  int width;
  bool palette;
  PlugRgbQuad colours[256];
  // Static because the row source takes a plain function pointer; the object comes back through
  // context. A result of 0 reports a row that could not be fetched.
  static int Row(void* context, int y, uint8_t* bgr) {
    auto* self = static_cast<PaletteRows*>(context);
    if (!self->palette) return self->callbacks->getLine(y, 0, self->width - 1, bgr, 0);
    std::vector<uint8_t> index(static_cast<size_t>(self->width));
    if (!self->callbacks->getLine(y, 0, self->width - 1, index.data(), 0)) return 0;
    for (int x = self->width - 1; x >= 0; --x) {
      // A one-byte index stays within the 256 colours, so it needs no range check.
      const PlugRgbQuad& c = self->colours[index[x]];
      bgr[3 * x] = c.blue;
      bgr[3 * x + 1] = c.green;
      bgr[3 * x + 2] = c.red;
    }
    return 1;
  }
};
}  // namespace

#if !defined(STUB_NO_INFO)
// Without instructions it reports "stub" and "Stub", no palette and 24-bit colour. STUB_NO_INFO
// leaves this export out, which gives the variant without file information.
PLUG_EXPORT int PLUG_CALL WriteFileInfo(PlugWindow, PlugFormatInfo* info) {
  StubText t;
  t.Load();
  t.Log("info");
  return PlugSetFormat(info, t.Text("extensions", "stub").c_str(), t.Text("description", "Stub").c_str(),
                       t.Int("palette", 0), t.Int("rgb24", 1));
}
#endif

PLUG_EXPORT int PLUG_CALL WriteFileInit(PlugWindow, const char* path, int interactive) {
  StubText t;
  t.Load();
  t.Log("init %s %d", path ? path : "(null)", interactive);
  return t.Int("init", 1);
}

// The order is fixed: raw calls, logged records and rows, palette, optional BMP, then the result.
// A null image or callback table ends the call with 0 before anything is logged.
PLUG_EXPORT int PLUG_CALL WriteFileExec(PlugWindow, const char* path, PlugImageInfo* image, PlugPlaneEntry* planes,
                                        PlugLayerEntry* layers, const PlugWriteCallbacks* cb) {
  StubText t;
  t.Load();
  if (!image || !cb) return 0;
  t.Log("exec %s count=%d dpi=%d,%d current=%d remembered=%d", path ? path : "(null)", image->count, image->dpiX,
        image->dpiY, image->currentLayer, PlugImageEntryAt(image, 0)->rememberedPlane);
  // One buffer serves every callback here: three bytes for each pixel of the widest permitted row,
  // with two pixels to spare.
  std::vector<uint8_t> data(3 * (PLUG_MAX_SIDE + 2));
  PlugRgbQuad palette[256] = {};
  for (const StubLine& l : t.lines) {
    if (l.key != "call" || l.words.empty()) continue;
    int result = 0;
    // "getline 2 0 9 1" asks for row 2, columns 0 to 9, of layer 1. Missing numbers count as 0,
    // and an unknown call name is logged with result 0.
    if (l.words[0] == "getline") result = cb->getLine(l.Int(1), l.Int(2), l.Int(3), data.data(), l.Int(4));
    else if (l.words[0] == "getplane") result = cb->getPlane(l.Int(1), l.Int(2), l.Int(3), data.data(), l.Int(4), l.Int(5));
    else if (l.words[0] == "getpalette") result = cb->getPalette(palette);
    t.Log("call %s -> %d", l.rest.c_str(), result);
  }
  const bool log = t.Has("log");
  // Without "log" no row is pulled here. The second limit keeps a wrong count from walking past
  // the largest record array.
  for (int i = 0; log && i < image->count && i < PLUG_ENTRIES_LARGE; ++i) {
    const PlugImageEntry& e = *PlugImageEntryAt(image, i);
    t.Log("entry %d %d %d %d", i, e.width, e.height, e.bits);
    if (layers) {
      const PlugLayerEntry& l = layers[i];
      t.Log("layer %d name=%s x=%d y=%d number=%d written=%d blend=%d transparency=%d flag=%d", i, l.name, l.x, l.y,
            l.number, l.written, l.blend, l.transparency, l.flag);
    }
    // Rows of a larger entry would not fit in data, so its pixels are left alone after its records
    // are logged.
    if (e.width < 1 || e.height < 1 || e.width > PLUG_MAX_SIDE || e.height > PLUG_MAX_SIDE) continue;
    const size_t rowBytes = static_cast<size_t>(e.width) * (e.bits == 8 ? 1 : 3);
    uint32_t sum = 0;
    int delivered = 0;
    for (int y = 0; y < e.height; ++y) {
      // The callback results are added up, so delivered equals the height when each row returns 1.
      delivered += cb->getLine(y, 0, e.width - 1, data.data(), i);
      sum = Sum(sum, data.data(), rowBytes);
    }
    t.Log("rows %d delivered=%d sum=%08x", i, delivered, sum);
    for (int k = 0; planes && k < 7; ++k) {
      if (!planes[i].present[k]) continue;
      // The first two planes trade places: present[0] belongs to plane 1 and present[1] to plane
      // 0; from index 2 on both numbers agree.
      const int plane = k == 0 ? 1 : (k == 1 ? 0 : k);  // plane k + 1 in plug-in numbering
      uint32_t planeSum = 0;
      int got = 0;
      for (int y = 0; y < e.height; ++y) {
        got += cb->getPlane(y, 0, e.width - 1, data.data(), i, plane);
        planeSum = Sum(planeSum, data.data(), static_cast<size_t>(e.width));
      }
      t.Log("plane %d %d delivered=%d sum=%08x", i, plane, got, planeSum);
    }
  }
  // Fetched even without a log, because the BMP below needs the colours.
  const int paletteResult = cb->getPalette(palette);
  t.Log("palette -> %d sum=%08x", paletteResult, Sum(0, reinterpret_cast<uint8_t*>(palette), sizeof(palette)));
  t.Log("tmb.jpg %lld", static_cast<long long>(PlugFileSize((t.folder + "tmb.jpg").c_str())));
  t.Log("exif.buf %lld", static_cast<long long>(PlugFileSize((t.folder + "exif.buf").c_str())));
  if (t.Has("write") && path) {
    const PlugImageEntry& e = *PlugImageEntryAt(image, 0);
    // An 8-bit entry goes through the palette; other depths pass their rows straight on. rows must
    // stay alive until BmpWrite24 returns, since source.context points to it.
    PaletteRows rows{cb, e.width, e.bits == 8, {}};
    std::memcpy(rows.colours, palette, sizeof(palette));
    PlugRowSource source;
    source.width = e.width;
    source.height = e.height;
    source.dpiX = image->dpiX;
    source.dpiY = image->dpiY;
    source.row = PaletteRows::Row;
    source.context = &rows;
    PlugFileIo out;
    bool ok = out.Create(path) && BmpWrite24(out, source, nullptr);
    // Close stands first so that it runs after a failed write too, and its own failure also makes
    // the save fail.
    ok = out.Close() && ok;
    if (!ok) return 0;
  }
  const int result = t.Int("exec", 1);
  // This does not change the returned value: a text that wants a failing Exec as well needs "exec
  // 0".
  if (t.Has("nomemory")) PlugSayNoMemory();
  return result;
}
