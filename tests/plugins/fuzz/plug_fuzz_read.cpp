/*
 * Runs one fuzz input through a reader's size call and, when that succeeds, its read call, and
 * aborts when the two disagree. FuzzRead checks the entries the size call filled in and copies
 * them into g_reported. The row callbacks get no context pointer, so they find their limits there.
 * Each one checks its span or layer before it touches the data, and the copy must be finished
 * before the read call starts.
 */
#include "tests/plugins/fuzz/plug_fuzz_read.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/plugins/test_records.h"

namespace {
struct Reported {
  int count = 0;
  PlugImageEntry entries[PLUG_ENTRIES_SMALL];
  uint32_t sink = 0;
};
Reported g_reported;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "reader called %s outside what it reported\n", what);
    std::abort();
  }
}

const PlugImageEntry& Span(int layer, int y, int x0, int x1, const char* what) {
  Check(layer >= 0 && layer < g_reported.count, what);
  const PlugImageEntry& e = g_reported.entries[layer];
  // Both ends of a span count, so x1 may be at most width - 1 and a span holds at least one pixel.
  Check(y >= 0 && y < e.height && x0 >= 0 && x0 <= x1 && x1 < e.width, what);
  return e;
}

// Reads every byte given, so that a short buffer shows.
void Touch(const uint8_t* data, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) g_reported.sink += data[i];
}

int PLUG_CALL PutLine(int y, int x0, int x1, const uint8_t* data, int layer) {
  const PlugImageEntry& e = Span(layer, y, x0, x1, "PutLine");
  const size_t n = static_cast<size_t>(x1 - x0 + 1);
  // Up to 8 bits the pixels come packed: 9 pixels at 1 bit take (9 + 7) / 8 = 2 bytes. 24 and 32
  // bits alike are read as 3 bytes a pixel.
  Touch(data, e.bits <= 8 ? (n * e.bits + 7) / 8 : n * 3);
  return 0;
}

int PLUG_CALL PutMask(int y, int x0, int x1, const uint8_t* data, int layer, int plane) {
  Span(layer, y, x0, x1, "PutMask");
  Check(plane >= 0 && plane <= PLUG_PLANE_LAST, "PutMask plane");
  Touch(data, static_cast<size_t>(x1 - x0 + 1));
  return 0;
}

int PLUG_CALL SetPalette(const PlugRgbQuad* palette, int layer) {
  Check(layer >= 0 && layer < g_reported.count, "SetPalette");
  const int bits = g_reported.entries[layer].bits;
  // Four bytes an entry: 64 for 4 bits, and none for 24 or 32, where the pointer is not read.
  Touch(reinterpret_cast<const uint8_t*>(palette), (bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0) * 4);
  return bits;
}

int PLUG_CALL PutChannel(int y, int channel, int x0, int x1, const uint8_t* data, int layer) {
  Span(layer, y, x0, x1, "PutChannel");
  Check(channel >= 0 && channel <= 3, "PutChannel channel");
  Touch(data, static_cast<size_t>(x1 - x0 + 1));
  return 0;
}
}  // namespace

void FuzzRead(const uint8_t* data, size_t size, FuzzSizeFn sizeCall, FuzzExecFn execCall) {
  TestRecords records;
  PlugImageInfo* info = records.Image();
  PlugPlaneEntry* planeRec = records.Planes();
  PlugLayerEntry* layerRec = records.Layers();
  PlugMemoryIo io(data, size);
  info->count = 1;
  if (!sizeCall(io, info, planeRec)) return;
  // Has to come before the loop below, since g_reported.entries has room for PLUG_ENTRIES_SMALL
  // and no more.
  Check(info->count >= 1 && info->count <= PLUG_ENTRIES_SMALL, "entry count");
  g_reported.count = info->count;
  for (int i = 0; i < info->count; ++i) {
    const PlugImageEntry& e = *PlugImageEntryAt(info, i);
    Check(e.width >= 1 && e.height >= 1 && e.width <= PLUG_MAX_SIDE && e.height <= PLUG_MAX_SIDE, "entry size");
    Check(e.bits == 1 || e.bits == 4 || e.bits == 8 || e.bits == 24 || e.bits == 32, "entry depth");
    g_reported.entries[i] = e;
    // Pictures that would take long to fill are only sized.
    if (static_cast<int64_t>(e.width) * e.height > (4 << 20)) return;
  }
  const PlugReadCallbacks callbacks{PutLine, PutMask, SetPalette, PutChannel};
  execCall(io, info, planeRec, layerRec, &callbacks);
}
