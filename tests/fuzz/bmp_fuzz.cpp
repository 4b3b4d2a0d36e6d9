// Fuzz target of the BMP readers: the input is written as a file and handed
// to every reader of the program, and whatever a reader accepts is put
// through the conversions that follow it in the program. The same bytes, and
// the bytes after a file header, are also handed over as packed bitmaps in
// memory with their length, as the clipboard, a scanner or a plug-in hands
// them over. A reader may refuse its input; it must never read or write
// outside its memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "core/dib/bmp_load.h"
#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/dib/dib_rec24.h"
#include "core/dib/packed_dib.h"

namespace {
// A paged-image machinery with a small page cache of its own.
c_VmsMgr& Vms() {
  static c_VmsMgr* mgr = [] {
    VmsConfig config;
    config.slotCount = 32;
    config.swap.allocUnit = 512;
    return new c_VmsMgr(config);
  }();
  return *mgr;
}

c_Dib& Dib() {
  static c_Dib* dib = new c_Dib(Vms());
  return *dib;
}

// A file of the temporary folder for this process.
const char* TempPath(char (&path)[kPlatMaxPath], const char* kind) {
  if (!path[0]) {
    char folder[200];
    if (!PlatTempFolder(folder, sizeof(folder))) folder[0] = 0;
    std::snprintf(path, sizeof(path), "%slumivo-bmp-fuzz-%s-%d.bmp", folder, kind, static_cast<int>(getpid()));
  }
  return path;
}
const char* InputPath() {
  static char path[kPlatMaxPath];
  return TempPath(path, "in");
}
const char* OutputPath() {
  static char path[kPlatMaxPath];
  return TempPath(path, "out");
}
// Keeps a packed bitmap made by a call only to free it.
void Drop(PackedDib made) { PackedDibFree(&made); }

// Every in-memory entry point on one block. The block is a copy of exactly
// its length, so that reading past it is caught.
void FeedBlock(const uint8_t* data, size_t size) {
  std::vector<uint8_t> block(data, data + size);
  uint8_t* dib = block.data();
  PackedDibLayout layout;
  PackedDibCheck(dib, size, &layout);
  int w = 0, h = 0, bits = 0;
  PackedDibGetDims(dib, size, &w, &h, &bits);
  PackedDibGetDpi(dib, size, &w, &h);
  PackedDibPaletteBytes(dib, size);
  PackedDibTotalSize(dib, size);
  Drop(PackedDibTo32(dib, size));
  Drop(PackedDibResize(dib, size, 3, 2));
  Drop(PackedDibResize8(dib, size, 2, 3));
  Drop(PackedDibResizeSmooth(dib, size, 4, 3));
  Drop(PackedDibFitBox(dib, size, 5, 4));
  uint64_t smallSize = 0;
  PackedDib small = PackedDibCreate(2, 2, 32, &smallSize);
  PackedDibShrinkAverage(small, smallSize, dib, size);
  PackedDibShrinkAverage(dib, size, small, smallSize);
  PackedDibResizeBilinear(dib, size, small, smallSize);
  Drop(small);
  uint8_t row[16];
  PackedDibGetRun32(dib, size, 0, 0, 3, row);
  PackedDibPutRun8(dib, size, 1, -2, 5, row);
  int r, g, b;
  PackedDibGetRgb(dib, size, 1, 1, &r, &g, &b);
  PackedDibGetPixel8(dib, size, 0, 1, &r);
  c_Vms* image = Dib().ConvertToVms(dib, size);
  Vms().VmsFree(&image);
  if (PackedDibSaveBmp(OutputPath(), dib, size)) PlatFileDelete(OutputPath());
  PackedDib copy = size ? static_cast<PackedDib>(PlatGlobalAlloc(size)) : nullptr;
  if (copy) {
    std::memcpy(copy, dib, size);
    uint64_t copySize = size;
    PackedDibHalve(&copy, &copySize);
    PackedDibFree(&copy);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FeedBlock(data, size);
  if (size > 14) FeedBlock(data + 14, size - 14);

  BmpLayout layout;
  BmpParse(data, static_cast<uint32_t>(size < kBmpHeadBytes ? size : kBmpHeadBytes), size, 0, &layout);

  const char* path = InputPath();
  PlatFileDelete(path);
  PlatFile file = PlatFileCreate(path);
  if (file == kPlatNoFile) return 0;
  const bool written = PlatFileWriteAt(file, 0, data, static_cast<uint32_t>(size)) == size;
  PlatFileClose(file);
  if (!written) return 0;

  uint64_t packedSize = 0;
  PackedDib packed = PackedDibLoadBmp(path, &packedSize);
  if (packed) {
    Drop(PackedDibResize(packed, packedSize, 3, 2));
    PackedDibFree(&packed);
  }
  DibRec* rec = g_DibRec.LoadBmp(path);
  if (rec) {
    DibRec* wide = g_DibRec.ConvertTo32(rec);
    g_DibRec.Free(&wide);
    c_Vms* image = Dib().DibRecToVms(rec);
    Vms().VmsFree(&image);
    g_DibRec.Free(&rec);
  }
  DibRec* rec24 = g_DibRec24.LoadBmp(path);
  g_DibRec24.Free(&rec24);

  c_Vms* image = Dib().LoadBmp(path);
  if (image) {
    c_Vms* turned = Dib().Rotate(image, 30.0);
    Vms().VmsFree(&turned);
    c_Vms* box = Dib().FitIntoBox(image, 5, 4);
    Vms().VmsFree(&box);
    Vms().VmsFree(&image);
  }
  c_Vms* colour = Vms().VmsCreate(7, 5, 32, 0, 1);
  Dib().LoadBmpInto(colour, path);
  Vms().VmsFree(&colour);
  c_Vms* grey = Vms().VmsCreate(7, 5, 8, 0, 1);
  Dib().LoadBmpGrey(grey, path, 1);
  Vms().VmsFree(&grey);
  int w, h, bits;
  Dib().ReadBmpInfo(path, 1, &w, &h, &bits);
  PlatFileDelete(path);
  return 0;
}
