// Fuzz target of the BMP readers: the input is written as a file and handed
// to every reader of the program, and whatever a reader accepts is put
// through the conversions that follow it in the program. A reader may refuse
// the file; it must never read or write outside its memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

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

const char* InputPath() {
  static char path[kPlatMaxPath];
  if (!path[0]) {
    char folder[200];
    if (!PlatTempFolder(folder, sizeof(folder))) folder[0] = 0;
    std::snprintf(path, sizeof(path), "%slumivo-bmp-fuzz-%d.bmp", folder, static_cast<int>(getpid()));
  }
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BmpLayout layout;
  BmpParse(data, static_cast<uint32_t>(size < kBmpHeadBytes ? size : kBmpHeadBytes), size, 0, &layout);

  const char* path = InputPath();
  PlatFileDelete(path);
  PlatFile file = PlatFileCreate(path);
  if (file == kPlatNoFile) return 0;
  const bool written = PlatFileWriteAt(file, 0, data, static_cast<uint32_t>(size)) == size;
  PlatFileClose(file);
  if (!written) return 0;

  PackedDib packed = PackedDibLoadBmp(path);
  if (packed) {
    PackedDib small = PackedDibResize(packed, 3, 2);
    PackedDibFree(&small);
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
