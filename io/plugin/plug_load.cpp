// Reading files through the reader plug-ins: the information call, the
// load into a document or into one image, and the single-image load.
#include <algorithm>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/doc/layers.h"
#include "core/doc/new_canv_req.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "io/exif/exif.h"
#include "io/exif/photo_meta.h"
#include "io/exif/photo_meta_png.h"
#include "io/exif/photo_res.h"
#include "io/plugin/plug_exif.h"
#include "io/plugin/plug_host.h"
#include "io/plugin/plug_load.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_paths.h"
#include "io/plugin/plug_read_calls.h"
#include "io/plugin/plug_records.h"
#include "io/plugin/plug_side_file.h"
#include "io/plugin/plugin.h"

namespace {

// The hook's answer is derived from the pointer alone: a null block means that the file has none.
int ReadExif(const char* path, uint8_t** block, int32_t* size) {
  *block = ExifReadFromFile(path, size);
  return *block ? 1 : 0;
}

int ReadThumbnail(const char* path, uint8_t** bytes, int32_t* size) {
  *bytes = ExifLoadThumbnail(path, size);
  return *bytes ? 1 : 0;
}

}  // namespace

// The initialisers are positional, so their order must follow the fields of PlugExifHooks.
PlugExifHooks g_PlugExif = {ReadExif, ExifInsertIntoFile, ReadThumbnail, ExifBlobAlloc, ExifBlobFree};

// The records are local and the reader's answer is copied out only after it passes the check, so a
// return of 0 leaves the caller's report as it was. The library is released on return, after the
// records.
int PlugAskImageInfo(HWND window, const char* path, const char* dllPath, int mode, PlugImageReport* report) {
  PlugModule module(dllPath);
  auto getSize = module.Get<ReadFileGetSizeFn>("ReadFileGetSize");
  if (!getSize) return 0;
  auto init = module.Get<ReadFileInitFn>("ReadFileInit");
  const int entries = PlugEntriesFor(path);
  PlugRecords records;
  if (!records.Alloc(entries, false)) return 0;
  PlatWaitCursor wait;
  const PlugWindow plugWindow = reinterpret_cast<PlugWindow>(window);
  if (init) init(plugWindow, path, mode);
  // Set before the call, so a reader that leaves the count alone reports one image.
  records.image->count = 1;
  // The count written by the reader bounds the loop below, so the check against the allocated
  // entries has to come first.
  if (!getSize(plugWindow, path, records.image, records.planes) || !PlugImageReportValid(records.image, entries))
    return 0;
  report->count = records.image->count;
  for (int i = 0; i < report->count; ++i) {
    const PlugImageEntry* e = records.Entry(i);
    report->widths[i] = e->width;
    report->heights[i] = e->height;
    report->depths[i] = e->bits;
    report->planeCounts[i] = PlugPresentCount(records.planes[i]);
    // The number arrays take every reported entry, while the attributes stop at kLayerMax; later
    // entries lose only their names and flags.
    if (report->attrs && i < kLayerMax) {
      NewCanvLayerAttr& attr = report->attrs[i];
      for (int k = 0; k < kPlanesPerLayer; ++k) {
        std::memcpy(attr.plane[k].name, records.planes[i].names[k], sizeof(attr.plane[k].name));
        std::memcpy(attr.plane[k].flags, records.planes[i].maskUse[k], sizeof(attr.plane[k].flags));
      }
    }
  }
  return 1;
}

// For a caller that has already chosen the library. Each array needs room for
// kPlugInfoArrayEntries values; width and height repeat entry 0. On failure the three single
// outputs stay unchanged.
int PlugGetImageInfoWith(HWND window, const char* path, const char* dllPath, int* width, int* height, int* widths,
                         int* heights, int* depths, int* planeCounts, int* count, int mode) {
  PlugImageReport report = {widths, heights, depths, planeCounts, nullptr, 0};
  if (!dllPath || !PlugAskImageInfo(window, path, dllPath, mode, &report)) return 0;
  *width = widths[0];
  *height = heights[0];
  *count = report.count;
  return 1;
}

int PlugGetImageInfo(const char* path, int* width, int* height, int* widths, int* heights, int* depths,
                     int* planeCounts, int* count, int mode) {
  const char* dll = PlugReaderPath(PlugFindReader(path));
  if (!dll) return 0;
  // Only mode 1 lets the report overwrite the plane attributes of the shared new-canvas request;
  // in other modes they stay as they were.
  PlugImageReport report = {widths, heights, depths, planeCounts, mode == 1 ? g_NewCanvReq.planeAttr : nullptr, 0};
  if (!PlugAskImageInfo(g_hStatusBar, path, dll, mode, &report)) return 0;
  *width = widths[0];
  *height = heights[0];
  *count = report.count;
  return 1;
}

namespace {

// The four arrays of one information call.
struct InfoArrays {
  // One allocation holds four runs of equal length, freed together by the destructor.
  int32_t* block = nullptr;
  ~InfoArrays() { PlatGlobalFreePtr(&block); }
  bool Alloc() {
    block = static_cast<int32_t*>(PlatGlobalAlloc(4 * kPlugInfoArrayEntries * sizeof(int32_t)));
    return block != nullptr;
  }
  // Cuts the block into widths, heights, depths and plane counts, starting at 0, 1, 2 and 3 times
  // kPlugInfoArrayEntries. The report only points into the block, so it must not outlive this
  // object.
  PlugImageReport Report() {
    return {block, block + kPlugInfoArrayEntries, block + 2 * kPlugInfoArrayEntries, block + 3 * kPlugInfoArrayEntries,
            nullptr, 0};
  }
};

// A reader's 0 or negative value gives way to the user's setting, and that to 96: dpi 0 with a
// setting of 300 gives 300, with a setting of 0 it gives 96.
int ResolutionOrDefault(int dpi) {
  if (dpi > 0) return dpi;
  return g_EnvData.newImageResolution > 0 ? g_EnvData.newImageResolution : 96;
}

// The layer positions and attributes that the reader left in its layer
// records, taken within the ranges a document holds.
void TakeLayerAttrs(CanvData* canvas, int count, const PlugLayerEntry* layers, bool family) {
  for (int i = 0; i < count; ++i) {
    PlaneData* planes = canvas->planes[i];
    const PlugLayerEntry& entry = layers[i];
    PlaneData& colour = planes[kPlaneColor];
    // Only family files bring these flags; for other files the planes keep what the canvas already
    // had.
    if (family)
      for (int k = 0; k < kPlanesPerLayer; ++k) {
        planes[k].maskDisabled = entry.maskDisabled[k];
        planes[k].reserved[0] = entry.maskUse5[k];
      }
    // The base layer stays at the canvas origin.
    const int32_t side = PLUG_MAX_SIDE;
    colour.x = i == 0 ? 0 : std::max(-side, std::min(entry.x, side));
    colour.y = i == 0 ? 0 : std::max(-side, std::min(entry.y, side));
    colour.transparency = std::max(0, std::min(entry.transparency, 255));
    // An unknown blend number becomes normal blending, so the document never holds one outside 0
    // to kBlendModeCount - 1.
    colour.blendMode = entry.blend >= 0 && entry.blend < kBlendModeCount ? entry.blend : BlendNormal;
    colour.layerFlag = entry.flag;
    char name[sizeof(entry.name)];
    std::memcpy(name, entry.name, sizeof(name));
    // A name that fills its field has no terminator. Forcing one may cut a two-byte character in
    // half, hence the trim after it.
    name[sizeof(name) - 1] = 0;
    DbcsTrimDangling(name);
    PlaneSetName(&colour, name);
    colour.dispKind = kDispComposite;
    // The other planes of a layer take the colour plane's place and size, so this must follow the
    // clamping of x and y above.
    for (int p = 1; p < kPlanesPerLayer; ++p) {
      planes[p].dispKind = kDispPlaneRed;
      planes[p].x = colour.x;
      planes[p].y = colour.y;
      planes[p].width = colour.width;
      planes[p].height = colour.height;
    }
  }
}

// The canvas takes over the block and releases the one it held. Pointer and size are kept in step:
// a null pointer goes with size 0.
void SetExifBlock(CanvData* canvas, uint8_t* block, int32_t size) {
  if (canvas->exifBlock && g_PlugExif.blobFree) g_PlugExif.blobFree(canvas->exifBlock);
  canvas->exifBlock = block && size > 0 ? block : nullptr;
  canvas->exifSize = canvas->exifBlock ? size : 0;
}

// The colour profile and the XMP packet of a JPEG, TIFF or PNG file, which
// the canvas keeps as it keeps the Exif block.
void TakePhotoMeta(CanvData* canvas, const char* path) {
  if (PhotoMetaKindOfPath(path) == kPhotoMetaNone) return;
  uint8_t *profile = nullptr, *xmp = nullptr;
  int32_t profileSize = 0, xmpSize = 0;
  PhotoMetaReadFromFile(path, &profile, &profileSize, &xmp, &xmpSize);
  // The old blocks go even when the file has no profile or XMP packet, so nothing from an earlier
  // picture stays with the canvas.
  ExifBlobFree(canvas->profileBlock);
  ExifBlobFree(canvas->xmpBlock);
  canvas->profileBlock = profile;
  canvas->profileSize = profile ? profileSize : 0;
  canvas->xmpBlock = xmp;
  canvas->xmpSize = xmp ? xmpSize : 0;
}

// The texts and colour-space chunks of a PNG file, which the canvas keeps
// for a PNG save.
void TakePngChunks(CanvData* canvas, const char* path) {
  if (PhotoMetaKindOfPath(path) != kPhotoMetaPng) return;
  uint8_t* chunks = nullptr;
  int32_t size = 0;
  PhotoPngChunksReadFromFile(path, &chunks, &size);
  ExifBlobFree(canvas->pngChunks);
  canvas->pngChunks = chunks;
  canvas->pngChunksSize = chunks ? size : 0;
}

// Photoshop's image resources with the IPTC record of a JPEG or TIFF file,
// kept the same way.
void TakePhotoResources(CanvData* canvas, const char* path) {
  if (PhotoMetaKindOfPath(path) == kPhotoMetaNone) return;
  uint8_t* block = nullptr;
  int32_t size = 0;
  PhotoResReadFromFile(path, &block, &size);
  ExifBlobFree(canvas->resourceBlock);
  canvas->resourceBlock = block;
  canvas->resourceSize = block ? size : 0;
}

// Fills a canvas whose layers already exist. Their sizes and names go into the records, the reader
// runs, and the metadata and layer attributes are then taken into the canvas. These later steps
// run whatever the reader returned, and its result is passed on unchanged.
int LoadDocument(CanvData* canvas, const char* path, const char* dll, ReadFileExecFn exec, PlugRecords& records,
                 InfoArrays& info, int* mask) {
  PlugImageReport report = info.Report();
  if (!PlugAskImageInfo(g_hStatusBar, path, dll, 1, &report)) return 0;
  // The smaller number wins: a canvas of three layers with records for one entry reads one layer,
  // and the loops stay inside both.
  const int count = std::min(CanvLayerCount(canvas), records.Entries());
  int depths[kLayerMax] = {};
  for (int i = 0; i < count; ++i) {
    const PlaneData& colour = canvas->planes[i][kPlaneColor];
    depths[i] = i < report.count ? report.depths[i] : 0;
    PlugImageEntry* e = records.Entry(i);
    e->width = colour.width;
    e->height = colour.height;
    e->bits = colour.bits;
    PlugLayerEntry& layer = records.layers[i];
    // Defaults that TakeLayerAttrs reads back after the call, so a reader that ignores the layer
    // records leaves normal blending, flag 1 and the canvas's own names.
    layer.blend = BlendNormal;
    layer.flag = 1;
    DbcsCopy(layer.name, sizeof(layer.name), colour.name);
  }
  records.image->count = count;
  records.image->currentLayer = 0;
  // A reader that sets no resolution thereby leaves the canvas its present one, which is read back
  // from dpiX at the end.
  records.image->dpiX = records.image->dpiY = canvas->resolution;

  char exifSide[kPathMax];
  const bool family = PlugIsFamilyExt(path);
  const bool side = family && PlugProgramFile(exifSide, sizeof(exifSide), g_AppState.programFolder, "file_r", "exif.buf");
  // Only what this read leaves behind may become the document's Exif block.
  if (side) PlatFileDelete(exifSide);

  int result;
  {
    // The callbacks belong to this scope, so the reader must run inside the block and the mask
    // flag be fetched before it closes.
    PlugReadScope scope(canvas, count, depths);
    if (!scope.Ready()) return 0;
    result = exec(reinterpret_cast<PlugWindow>(g_hStatusBar), path, records.image, records.planes, records.layers,
                  scope.Callbacks());
    *mask = scope.MaskFlag();
  }

  if (PlugExifKind(path) != 0 && g_PlugExif.readFromFile) {
    uint8_t* block = nullptr;
    int32_t size = 0;
    if (g_PlugExif.readFromFile(path, &block, &size)) SetExifBlock(canvas, block, size);
  }
  // Runs after the direct read above, so a block from the side file replaces one found in the
  // picture file. A missing or unfit side file leaves the earlier block in place.
  if (side) {
    int32_t size = 0;
    uint8_t* block =
        PlugReadSideFile(exifSide, kPlugExifSideMin, kPlugExifSideMax, g_PlugExif.blobAlloc, g_PlugExif.blobFree, &size);
    if (block) SetExifBlock(canvas, block, size);
    PlatFileDelete(exifSide);
  }
  TakePhotoMeta(canvas, path);
  TakePngChunks(canvas, path);
  TakePhotoResources(canvas, path);
  TakeLayerAttrs(canvas, count, records.layers, family);
  canvas->rememberedPlane = records.Entry(0)->rememberedPlane;
  canvas->resolution = ResolutionOrDefault(records.image->dpiX);
  return result;
}

// Reads the first entry into images that the caller made. It asks for the file's information
// again, so a file whose size changed since then is refused before any pixels are written.
int LoadImage(c_Vms* colour, c_Vms* alpha, const char* path, const char* dll, ReadFileExecFn exec,
              PlugRecords& records, InfoArrays& info, int* mask) {
  PlugImageReport report = info.Report();
  if (!PlugAskImageInfo(g_hStatusBar, path, dll, 0, &report)) return 0;
  PlugImageEntry* e = records.Entry(0);
  e->width = report.widths[0];
  e->height = report.heights[0];
  e->bits = report.depths[0];
  records.image->count = 1;
  records.image->currentLayer = 0;
  records.image->dpiX = records.image->dpiY = 96;
  // The images must be those of the file's first entry.
  if (colour->width != e->width || colour->height != e->height) return 0;
  PlugReadScope scope(colour, alpha, e->bits);
  if (!scope.Ready()) return 0;
  const int result = exec(reinterpret_cast<PlugWindow>(g_hStatusBar), path, records.image, records.planes,
                          records.layers, scope.Callbacks());
  *mask = scope.MaskFlag();
  return result;
}

}  // namespace

// Mode decides what target is: a CanvData for 1, a c_Vms for any other value. The alpha image is
// used only in the second case.
int PlugLoadFile(void* target, const char* path, int mode, c_Vms* alpha, int* maskFlag) {
  if (maskFlag) *maskFlag = 0;
  char ext[kPathMax];
  // The extension itself is not used further; the call only refuses a path without one.
  if (!target || !path || !PlugFileExists(path) || !PlugPathExt(path, ext, sizeof(ext))) return 0;
  const char* dll = PlugReaderPath(PlugFindReader(path));
  if (!dll) return 0;
  // Held across the information call, which loads the same library again. The system counts loads,
  // so the inner release does not unload it, and what ReadFileInit set up is still there for
  // ReadFileExec.
  PlugModule module(dll);
  if (!module.Loaded()) return 0;
  PlatWaitCursor wait;
  auto exec = module.Get<ReadFileExecFn>("ReadFileExec");
  if (!exec) {
    PlugHostMessage(dll, "error");
    return 0;
  }
  InfoArrays info;
  if (!info.Alloc()) {
    PlugHostMessage("critical error1", PlugAppTitle());
    return 0;
  }
  PlugRecords records;
  if (!records.Alloc(PlugEntriesFor(path), true)) return 0;
  int result = 0;
  int mask = 0;
  if (mode == 1)
    result = LoadDocument(static_cast<CanvData*>(target), path, dll, exec, records, info, &mask);
  else
    result = LoadImage(static_cast<c_Vms*>(target), alpha, path, dll, exec, records, info, &mask);
  if (maskFlag) *maskFlag = mask;
  return result;
}

// The size is asked first because LoadImage accepts only images that match the file's first entry.
// On 1 the caller owns both images; on 0 both outputs are null.
int PlugLoadImage(const char* path, c_Vms** colour, c_Vms** alpha) {
  *colour = nullptr;
  *alpha = nullptr;
  InfoArrays info;
  if (!info.Alloc()) return 0;
  int width = 0, height = 0, count = 0;
  PlugImageReport report = info.Report();
  if (!PlugGetImageInfo(path, &width, &height, report.widths, report.heights, report.depths, report.planeCounts,
                        &count, 0))
    return 0;
  c_Vms* c = g_Vms.VmsCreate(width, height, 24, 255, 1);
  c_Vms* a = c ? g_Vms.VmsCreate(width, height, 8, 255, 1) : nullptr;
  if (!c || !a) {
    g_Vms.VmsFree(&c);
    g_Vms.VmsFree(&a);
    return 0;
  }
  // A grey ramp with four bytes per palette entry: entry 128 starts at byte 512 and gets 128 three
  // times; its fourth byte is left alone.
  for (int i = 0; i < 256; ++i) std::memset(a->palette + 4 * i, i, 3);
  if (!PlugLoadFile(c, path, 0, a, nullptr)) {
    g_Vms.VmsFree(&c);
    g_Vms.VmsFree(&a);
    return 0;
  }
  *colour = c;
  *alpha = a;
  return 1;
}
