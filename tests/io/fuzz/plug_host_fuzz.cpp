// Fuzz target of the plug-in host's checks and callbacks: a reader's
// report in an image record, and sequences of read and write callback
// calls with any layer, plane, channel, row and span into a small document,
// one image or a preview. A call may be refused; it must never write or
// read outside its target or the buffer the plug-in passed.
//
// Input: 8 header bytes (target, depth, width, height, layers, masks, save
// mode, flags), then 12-byte calls: kind, y, x0 (2), x1 (2), layer, plane,
// channel, value, and two spare bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/doc/layers.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/doc/canv_undo.h"
#include "core/vms/vms.h"
#include "io/plugin/plug_read_calls.h"
#include "io/plugin/plug_records.h"
#include "io/plugin/plug_shrink.h"
#include "io/plugin/plug_write_calls.h"

namespace {

const int kDepths[] = {1, 4, 8, 16, 24, 32, 0, 13};

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  int Byte() { return at < size ? data[at++] : 0; }
  int Signed() { return static_cast<int8_t>(Byte()); }
  int Short() {
    const int lo = Byte();
    return static_cast<int16_t>(lo | (Byte() << 8));
  }
};

// A report of up to four entries checked as the host checks a reader's.
void CheckReport(Reader& in) {
  std::vector<uint8_t> block(PLUG_IMAGE_INFO_BYTES(4), 0);
  auto* image = reinterpret_cast<PlugImageInfo*>(block.data());
  image->count = in.Signed();
  for (int i = 0; i < 4; ++i) {
    PlugImageEntry* e = PlugImageEntryAt(image, i);
    e->width = in.Short() * 3;
    e->height = in.Short() * 3;
    e->bits = kDepths[in.Byte() & 7];
  }
  PlugImageReportValid(image, 4);
}

// The data a plug-in passes for a span: exactly as many bytes as the span
// holds at that width, so that the sanitizer sees any read beyond them.
std::vector<uint8_t> SpanBytes(int x0, int x1, int bytesPerPixel, int value) {
  const int64_t pixels = static_cast<int64_t>(x1) - x0 + 1;
  if (pixels < 1 || pixels > PLUG_MAX_SIDE) return std::vector<uint8_t>(1, static_cast<uint8_t>(value));
  return std::vector<uint8_t>(static_cast<size_t>(pixels * bytesPerPixel), static_cast<uint8_t>(value));
}

void Calls(Reader& in, const PlugReadCallbacks* read, const PlugWriteCallbacks* write) {
  PlugRgbQuad palette[256] = {};
  while (in.at + 12 <= in.size) {
    const int kind = in.Byte() % 7;
    const int y = in.Signed(), x0 = in.Short(), x1 = in.Short(), layer = in.Signed(), plane = in.Signed(),
              channel = in.Signed(), value = in.Byte();
    in.Byte();
    in.Byte();
    switch (kind) {
      case 0: {
        std::vector<uint8_t> data = SpanBytes(x0, x1, 3, value);
        if (read) read->putLine(y, x0, x1, data.data(), layer);
        break;
      }
      case 1: {
        std::vector<uint8_t> data = SpanBytes(x0, x1, 1, value);
        if (read) read->putMask(y, x0, x1, data.data(), layer, plane);
        break;
      }
      case 2:
        if (read) read->setPalette(palette, layer);
        break;
      case 3: {
        std::vector<uint8_t> data = SpanBytes(x0, x1, 1, value);
        if (read) read->putChannel(y, channel, x0, x1, data.data(), layer);
        break;
      }
      case 4: {
        std::vector<uint8_t> out = SpanBytes(x0, x1, 3, 0);
        if (write) write->getLine(y, x0, x1, out.data(), layer);
        break;
      }
      case 5: {
        std::vector<uint8_t> out = SpanBytes(x0, x1, 1, 0);
        if (write) write->getPlane(y, x0, x1, out.data(), layer, plane);
        break;
      }
      default:
        if (write) write->getPalette(palette);
        break;
    }
  }
}

CanvData* MakeCanvas(int width, int height, int layers, int masks) {
  CanvData* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  const CanvLayerGeom base = {0, 0, width, height, 24};
  CanvDataInit(canvas, nullptr, &base, 1);
  canvas->planes[0][kPlaneColor].image = g_Vms.VmsCreate(width, height, 24, 255, 1);
  canvas->planes[0][kPlaneAlpha].image = g_Vms.VmsCreate(width, height, 8, 255, 1);
  for (int i = 1; i < layers; ++i) LayerAdd(canvas, i - 2, 1 - i, width / 2 + 1, height + i);
  for (int m = 0; m < masks; ++m) PlaneAdd(canvas, PlaneIndexOf(layers - 1, 0), 0, 100);
  return canvas;
}

void FreeCanvas(CanvData* canvas) {
  g_CanvUndo.CanvUndoReset(canvas);
  CanvFreeLayers(canvas);
  PlatGlobalFree(canvas);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  const int target = in.Byte() % 3;
  const int depth = kDepths[in.Byte() & 7];
  const int width = 1 + in.Byte() % 40, height = 1 + in.Byte() % 30;
  const int layers = 1 + in.Byte() % 3, masks = in.Byte() % 3, mode = in.Byte() & 1, flags = in.Byte();
  CheckReport(in);
  if (target == 0) {
    CanvData* canvas = MakeCanvas(width, height, layers, masks);
    canvas->curPlane = PlaneIndexOf(layers - 1, 0);
    const int depths[4] = {depth, kDepths[flags & 7], kDepths[(flags >> 3) & 7], depth};
    PlugSaveJob job;
    job.canvas = canvas;
    job.layered = (flags & 0x40) != 0;
    job.mode = mode;
    job.entries = mode ? 1 : CanvLayerCount(canvas);
    PlugImageEntry entry = {};
    PlugLayerEntry layer = {};
    const int rx = (flags & 0x80) ? 2 : -1;
    for (int i = 0; i < job.entries; ++i)
      PlugClipRegion(rx, 1, rx + width, height, canvas->planes[i][kPlaneColor], &entry, &layer, &job.region[i]);
    const size_t mark = in.at;
    {
      PlugReadScope scope(canvas, layers + (flags & 1), depths);
      Calls(in, scope.Callbacks(), nullptr);
    }
    in.at = mark;
    {
      PlugWriteScope scope(&job);
      Calls(in, nullptr, scope.Callbacks());
    }
    FreeCanvas(canvas);
  } else if (target == 1) {
    c_Vms* colour = g_Vms.VmsCreate(width, height, 24, 255, 1);
    c_Vms* alpha = g_Vms.VmsCreate(width, height, 8, 255, 1);
    const size_t mark = in.at;
    {
      PlugReadScope scope(colour, (flags & 1) ? alpha : nullptr, depth);
      Calls(in, scope.Callbacks(), nullptr);
    }
    in.at = mark;
    {
      PlugWriteScope scope(colour);
      Calls(in, nullptr, scope.Callbacks());
    }
    g_Vms.VmsFree(&colour);
    g_Vms.VmsFree(&alpha);
  } else {
    PlugShrink preview;
    if (preview.Start(width * (1 + (flags & 15)), height, 1 + (flags >> 4))) {
      {
        PlugReadScope scope(&preview, depth);
        Calls(in, scope.Callbacks(), nullptr);
      }
      PackedDib dib = preview.Finish();
      PackedDibFree(&dib);
    }
  }
  return 0;
}
