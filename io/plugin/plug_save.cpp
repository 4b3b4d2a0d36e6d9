// Saving through the writer plug-ins: a document through the writer of the
// path's extension, one image through a named writer, and what goes with a
// save (the thumbnail and Exif side files of a layered save, the Exif block
// written back into a saved JPEG, TIFF or PNG file, the colour profile and
// XMP packet into a saved JPEG, TIFF or PNG file, and a PNG file's texts and
// colour-space chunks into a saved PNG file).
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/dib/dib.h"
#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/port/doc_ui.h"
#include "core/port/status_msg.h"
#include "core/vms/vms.h"
#include "io/exif/exif.h"
#include "io/exif/photo_meta.h"
#include "io/exif/photo_meta_png.h"
#include "io/exif/photo_res.h"
#include "io/plugin/plug_exif.h"
#include "io/plugin/plug_host.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_paths.h"
#include "io/plugin/plug_records.h"
#include "io/plugin/plug_row_render.h"
#include "io/plugin/plug_scratch.h"
#include "io/plugin/plug_side_file.h"
#include "io/plugin/plug_write_calls.h"
#include "io/plugin/plugin.h"
#include "res/ids.h"

namespace {

constexpr int kThumbSide = 256;
constexpr int kExifThumbWidth = 160, kExifThumbHeight = 120;

// The writer's three exports.
struct Writer {
  WriteFileInfoFn info;
  WriteFileInitFn init;
  WriteFileExecFn exec;
  explicit Writer(const PlugModule& module)
      : info(module.Get<WriteFileInfoFn>("WriteFileInfo")),
        init(module.Get<WriteFileInitFn>("WriteFileInit")),
        exec(module.Get<WriteFileExecFn>("WriteFileExec")) {}
  bool Complete() const { return info && init && exec; }
};

PlugWindow StatusWindow() { return reinterpret_cast<PlugWindow>(g_hStatusBar); }

// A 24-bit image of the base layer's proportions, at most 256 on its
// longer side, sampled from the rendered canvas rows.
c_Vms* MakeThumb(CanvData* canvas) {
  const PlaneData& base = canvas->planes[0][kPlaneColor];
  const int w = base.width, h = base.height;
  const double scale = std::min(static_cast<double>(kThumbSide) / w, static_cast<double>(kThumbSide) / h);
  const int tw = std::max(2, std::min(kThumbSide, static_cast<int>(scale * w)));
  const int th = std::max(2, std::min(kThumbSide, static_cast<int>(scale * h)));
  c_Vms* thumb = g_Vms.VmsCreate(tw, th, 24, 255, 1);
  if (!thumb) return nullptr;
  PlugRowRender render;
  uint8_t row[kThumbSide * 4];
  for (int i = 0; i < th; ++i) {
    const uint8_t* source = render.Row(canvas, static_cast<int>(static_cast<int64_t>(i) * (h - 1) / (th - 1)), 0, w - 1);
    if (!source) {
      g_Vms.VmsFree(&thumb);
      return nullptr;
    }
    for (int j = 0; j < tw; ++j)
      std::memcpy(row + 4 * j, source + 4 * (static_cast<int64_t>(j) * (w - 1) / (tw - 1)), 4);
    g_Vms.VmsWriteRow(thumb, i, 0, tw - 1, row);
  }
  return thumb;
}

// The thumbnail side file of a layered save, written by exfile.dll.
void WriteThumb(CanvData* canvas, const char* path) {
  PlatFileDelete(path);
  c_Vms* thumb = MakeThumb(canvas);
  if (!thumb) return;
  char dll[kPathMax];
  if (PlugProgramModule(dll, sizeof(dll), g_AppState.programFolder, "", "exfile")) PlugWriteVms(thumb, path, dll);
  g_Vms.VmsFree(&thumb);
}

// The part of the canvas that a save wrote: all of it, or the saved
// rectangle of a one-image save.
struct SavedArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The JPEG bytes of a 160 x 120 thumbnail of the saved area as the canvas
// shows it, in a new block of global memory; null when any step fails. The
// JPEG file is a scratch file of the save in the target's folder, so that a
// killed save's goes with its others.
uint8_t* ExifThumbJpeg(CanvData* canvas, const SavedArea& area, const char* folder, int32_t* size) {
  *size = 0;
  c_Vms* flat = g_Vms.VmsCreate(area.width, area.height, 24, 255, 1);
  if (!flat) return nullptr;
  PlugRowRender render;
  for (int y = 0; y < area.height; ++y) {
    const uint8_t* row = render.Row(canvas, area.y + y, area.x, area.x + area.width - 1);
    if (!row) {
      g_Vms.VmsFree(&flat);
      return nullptr;
    }
    g_Vms.VmsWriteRow(flat, y, 0, area.width - 1, row);
  }
  c_Vms* thumb = g_Dib.FitIntoBox(flat, kExifThumbWidth, kExifThumbHeight);
  g_Vms.VmsFree(&flat);
  if (!thumb) return nullptr;
  char file[kPathMax], dll[kPathMax];
  uint8_t* bytes = nullptr;
  if (PlugCreateSaveScratch(folder, file, sizeof(file))) {
    if (PlugProgramModule(dll, sizeof(dll), g_AppState.programFolder, "file_w", "s_jpg") && PlugWriteVms(thumb, file, dll))
      bytes = PlugReadSideFile(
          file, 1, 0x7FFFFFFF, [](int32_t n) { return static_cast<uint8_t*>(PlatGlobalAlloc(static_cast<uint64_t>(n))); },
          [](uint8_t* block) { PlatGlobalFree(block); }, size);
    PlatFileDelete(file);
  }
  g_Vms.VmsFree(&thumb);
  return bytes;
}

// The document's Exif block with a new thumbnail of the saved area (none
// when it cannot be made) and the area's size, written into a saved JPEG
// (kind 1) or TIFF (kind 2) file in the folder. False when the rewrite
// failed: the save has failed.
bool ReinsertExif(const char* path, const char* folder, CanvData* canvas, const SavedArea& area, int kind) {
  if (!g_PlugExif.insertIntoFile) return true;
  int32_t size = 0;
  uint8_t* jpeg = ExifThumbJpeg(canvas, area, folder, &size);
  const int done = g_PlugExif.insertIntoFile(path, jpeg, jpeg ? size : 0, area.width, area.height,
                                             canvas->exifBlock, canvas->exifSize, kind);
  if (jpeg) PlatGlobalFree(jpeg);
  return done != 0;
}

// The texts and colour-space chunks that the canvas kept of the PNG file it
// came from, and its Exif block (with a new thumbnail of the saved area and
// the area's size) as an eXIf chunk, written into a saved PNG file of the
// folder. False when the Exif data cannot be made or the rewrite failed:
// the save has failed.
bool InsertPngChunks(const char* path, const char* folder, CanvData* canvas, const SavedArea& area) {
  std::vector<uint8_t> exif;
  if (canvas->exifBlock && canvas->exifSize > 0) {
    int32_t size = 0;
    uint8_t* jpeg = ExifThumbJpeg(canvas, area, folder, &size);
    const int made =
        ExifPngData(canvas->exifBlock, canvas->exifSize, jpeg, jpeg ? size : 0, area.width, area.height, &exif);
    if (jpeg) PlatGlobalFree(jpeg);
    if (!made) return false;
  }
  return PhotoPngInsertIntoFile(path, canvas->pngChunks, canvas->pngChunksSize, exif.data(),
                                static_cast<int32_t>(exif.size())) != 0;
}

// The folder part of a path with its separator ("" for a bare name).
void FolderOf(const char* path, char* out, size_t capacity) {
  size_t end = 0;
  for (const char* p = path; *p; p = DbcsNext(p))
    if (*p == '\\' || *p == '/' || *p == ':') end = static_cast<size_t>(p - path) + 1;
  const size_t n = std::min(end, capacity - 1);
  std::memcpy(out, path, n);
  out[n] = 0;
}

bool HasBytes(const char* path) {
  PlatFile file = PlatFileOpenRead(path);
  if (file == kPlatNoFile) return false;
  const uint64_t length = PlatFileGetLength(file);
  PlatFileClose(file);
  return length > 0;
}

// Fills the records of a save: every layer (mode 0) or the base layer's
// rectangle (mode 1).
void FillRecords(CanvData* canvas, int x0, int y0, int x1, int y1, int mode, bool palette, PlugRecords& records,
                 PlugSaveJob& job) {
  auto bitsOf = [&](const PlaneData& colour) { return palette ? 8 : colour.bits >= 24 ? 24 : colour.bits; };
  auto planesOf = [](const PlaneData* planes, PlugPlaneEntry& entry) {
    for (int k = 0; k < 7; ++k) {
      const PlaneData& plane = planes[k + 1];
      entry.present[k] = plane.image ? 1 : 0;
      std::memcpy(entry.names[k], plane.name, sizeof(entry.names[k]));
      entry.maskUse[k][0] = plane.protectSet;
      entry.maskUse[k][1] = plane.protectClear;
      entry.maskUse[k][2] = plane.mulAlpha;
      entry.maskUse[k][3] = plane.mulAlpha2;
    }
  };
  auto layerOf = [](const PlaneData& colour, int number, PlugLayerEntry& entry) {
    DbcsCopy(entry.name, sizeof(entry.name), colour.name);
    entry.number = number;
    entry.written = 1;
    entry.blend = colour.blendMode;
    entry.flag = colour.layerFlag;
    entry.transparency = colour.transparency;
  };
  if (mode == 1) {
    const PlaneData* base = canvas->planes[0];
    PlugClipRegion(x0, y0, x1, y1, base[kPlaneColor], records.Entry(0), &records.layers[0], &job.region[0]);
    records.Entry(0)->bits = bitsOf(base[kPlaneColor]);
    layerOf(base[kPlaneColor], 0, records.layers[0]);
    planesOf(base, records.planes[0]);
    job.entries = records.image->count = 1;
    return;
  }
  records.Entry(0)->rememberedPlane = canvas->rememberedPlane;
  const int count = std::min(CanvLayerCount(canvas), records.Entries());
  for (int i = 0; i < count; ++i) {
    const PlaneData* planes = canvas->planes[i];
    PlugClipRegion(x0, y0, x1, y1, planes[kPlaneColor], records.Entry(i), &records.layers[i], &job.region[i]);
    records.Entry(i)->bits = bitsOf(planes[kPlaneColor]);
    layerOf(planes[kPlaneColor], i, records.layers[i]);
    planesOf(planes, records.planes[i]);
    for (int k = 0; k < kPlanesPerLayer; ++k) {
      records.layers[i].maskDisabled[k] = static_cast<int8_t>(planes[k].maskDisabled & 0xFF);
      records.layers[i].maskUse5[k] = planes[k].reserved[0];
    }
  }
  job.entries = records.image->count = count;
}

// True when some pixel of the 8-bit plane is not fully opaque.
bool HasTransparency(c_Vms* alpha) {
  if (!alpha || alpha->bits != 8 || alpha->width <= 0) return false;
  std::vector<uint8_t> row(static_cast<size_t>(alpha->width));
  for (int y = 0; y < alpha->height; ++y) {
    g_Vms.VmsReadRow(alpha, y, 0, alpha->width - 1, row.data());
    for (uint8_t a : row)
      if (a != 255) return true;
  }
  return false;
}

enum class Outcome { kSaved, kDeclined, kFailed, kNoMemory };

// Writes the document into tempPath through the writer; the records are
// filled here. *area: what the file holds of the canvas.
Outcome RunWriter(CanvData* canvas, int x0, int y0, int x1, int y1, const char* path, const char* tempPath, int mode,
                  const char* dll, SavedArea* area) {
  PlugModule module(dll);
  const Writer writer(module);
  if (!writer.Complete()) return Outcome::kFailed;
  PlatWaitCursor wait;
  PlugFormatInfo info = {};
  writer.info(StatusWindow(), &info);
  PlugSaveJob job;
  job.canvas = canvas;
  job.layered = PlugIsLayeredExt(path);
  job.mode = mode;
  struct Reduced {
    PackedDib dib = nullptr;
    ~Reduced() { PackedDibFree(&dib); }
  } reduced;
  if (!info.rgb24 && info.palette) {
    reduced.dib = PlugReduceTo8(canvas, x0, y0, x1, y1, &job.reducedBytes);
    if (!reduced.dib) return Outcome::kFailed;
    job.reduced = reduced.dib;
  }
  PlugRecords records;
  if (!records.Alloc(PlugEntriesFor(path), true)) {
    PlugHostMessage(!records.image ? "critical error1" : !records.planes ? "critical error2" : "critical error3",
                    PlugAppTitle());
    return Outcome::kFailed;
  }
  records.image->currentLayer = job.layered ? PlaneLayerOf(canvas->curPlane) : 0;
  records.image->dpiX = records.image->dpiY = canvas->resolution;
  FillRecords(canvas, x0, y0, x1, y1, mode, job.reduced != nullptr, records, job);
  *area = SavedArea{0, 0, canvas->width, canvas->height};
  if (mode == 1) {
    // The rows of a one-image save are rendered from these canvas rows.
    *area = SavedArea{job.region[0].colOffset, job.region[0].rowOffset, records.Entry(0)->width,
                      records.Entry(0)->height};
  }
  job.ownColour = !job.layered && !job.reduced && CanvLayerCount(canvas) == 1 && PlugKeepsAlphaExt(path) &&
                  HasTransparency(canvas->planes[0][kPlaneAlpha].image);
  // Layers saved flat as the canvas shows their composite: the writer gets
  // the composite's alpha as the first entry's alpha plane, and keeps it
  // where it is not opaque everywhere.
  const uint8_t shown = CanvPlane(canvas, canvas->curPlane)->dispKind;
  job.compositeAlpha = !job.layered && !job.reduced && CanvLayerCount(canvas) > 1 && PlugKeepsAlphaExt(path) &&
                       (shown == kDispComposite || shown == kDispComposite2);
  if (job.compositeAlpha) records.planes[0].present[0] = 1;

  // Rows carry no display overlay while the writer pulls them.
  const int32_t selStyle = g_EnvData.selDisplayStyle, dim = g_EnvData.dimOutsideLayer;
  g_EnvData.selDisplayStyle = 0;
  g_EnvData.dimOutsideLayer = 0;
  Outcome outcome = Outcome::kFailed;
  if (!writer.init(StatusWindow(), path, 1)) {
    outcome = Outcome::kDeclined;
  } else {
    PlugWriteScope scope(&job);
    if (scope.Ready()) {
      PlugClearNoMemory();
      const int written =
          writer.exec(StatusWindow(), tempPath, records.image, records.planes, records.layers, scope.Callbacks());
      outcome = written ? Outcome::kSaved : PlugNoMemorySaid() ? Outcome::kNoMemory : Outcome::kFailed;
    }
  }
  g_EnvData.selDisplayStyle = selStyle;
  g_EnvData.dimOutsideLayer = dim;
  return outcome;
}

}  // namespace

int PlugSaveFile(CanvData* canvas, int x0, int y0, int x1, int y1, const char* path, int mode, int* saved) {
  if (saved) *saved = 0;
  char thumbSide[kPathMax], exifSide[kPathMax], ext[kPathMax];
  const bool sides = PlugProgramFile(thumbSide, sizeof(thumbSide), g_AppState.programFolder, "file_w", "tmb.jpg") &&
                     PlugProgramFile(exifSide, sizeof(exifSide), g_AppState.programFolder, "file_w", "exif.buf");
  auto failed = [&] {
    if (sides) {
      PlatFileDelete(thumbSide);
      PlatFileDelete(exifSide);
    }
    PlugHostMessage(DocText(IDS_SAVE_FAILED), PlugAppTitle());
    return 0;
  };
  if (!canvas || !path || !PlugPathExt(path, ext, sizeof(ext)) || !sides) return failed();
  const bool layered = PlugIsLayeredExt(path);
  if (layered) {
    WriteThumb(canvas, thumbSide);
    PlatFileDelete(exifSide);
    if (canvas->exifSize > 0 && canvas->exifBlock) PlugWriteSideFile(exifSide, canvas->exifBlock, canvas->exifSize);
  }
  const char* dll = PlugWriterPath(PlugFindWriter(path));
  // A read-only file is not replaced behind its owner's back.
  if (!dll || PlugFileReadOnly(path)) return failed();

  // The writer writes a new file beside the target, which replaces the
  // target only once it is complete: an existing file is never lost. What
  // a killed save left in that folder goes first, aged by the folder's own
  // clock, which stamped the new scratch file just now.
  char folder[kPathMax], temp[kPathMax];
  FolderOf(path, folder, sizeof(folder));
  if (!PlugCreateSaveScratch(folder, temp, sizeof(temp))) return failed();
  PlugRemoveSaveLeftovers(folder, temp);
  SavedArea area;
  const Outcome outcome = RunWriter(canvas, x0, y0, x1, y1, path, temp, mode, dll, &area);
  int result = 0;
  if (outcome == Outcome::kSaved && HasBytes(temp)) {
    const int kind = PlugExifKind(path);
    const bool exifDone =
        !(canvas->exifSize > 0 && canvas->exifBlock && (kind == 1 || kind == 2)) ||
        ReinsertExif(temp, folder, canvas, area, kind);
    // The profile and the packet go in after the Exif data, whose rewrite
    // of a TIFF file builds its IFD0 anew.
    const PhotoMetaKind metaKind = PhotoMetaKindOfPath(path);
    const bool pngDone = !exifDone || metaKind != kPhotoMetaPng || InsertPngChunks(temp, folder, canvas, area);
    const bool metaDone = !pngDone || metaKind == kPhotoMetaNone ||
                          PhotoMetaInsertIntoFile(temp, metaKind, canvas->profileBlock, canvas->profileSize,
                                                  canvas->xmpBlock, canvas->xmpSize) != 0;
    // Photoshop's resources and the IPTC record last, beside what went in.
    int resourcesLeftOut = 0;
    const bool resourcesDone = !metaDone || metaKind == kPhotoMetaNone ||
                               PhotoResInsertIntoFile(temp, metaKind, canvas->resourceBlock, canvas->resourceSize,
                                                      &resourcesLeftOut) != 0;
    result = exifDone && pngDone && metaDone && resourcesDone && PlatFileReplace(temp, path) ? 1 : 0;
    // The picture is saved; what the file could not take is named.
    if (result && resourcesLeftOut) PlugHostMessage(DocText(IDS_SAVE_NO_RESOURCES), PlugAppTitle());
    if (result && kind == 1 && PhotoResLayerDataIn(canvas->exifBlock, canvas->exifSize))
      PlugHostMessage(DocText(IDS_SAVE_NO_LAYER_DATA), PlugAppTitle());
  }
  if (!result) PlatFileDelete(temp);
  if (sides) {
    PlatFileDelete(thumbSide);
    PlatFileDelete(exifSide);
  }
  if (!result && outcome != Outcome::kDeclined)
    PlugHostMessage(DocText(outcome == Outcome::kNoMemory ? IDS_NO_MEMORY : IDS_SAVE_FAILED), PlugAppTitle());
  if (saved) *saved = result;
  return result;
}

int PlugWriteVms(c_Vms* image, const char* path, const char* dllPath) {
  if (!image || !path || !dllPath) return 0;
  PlatWaitCursor wait;
  PlugModule module(dllPath);
  const Writer writer(module);
  if (!writer.Complete()) return 0;
  PlugFormatInfo info = {};
  writer.info(reinterpret_cast<PlugWindow>(PlugFrameWindow()), &info);
  PlugRecords records;
  if (!records.Alloc(PLUG_ENTRIES_SMALL, true)) return 0;
  PlugImageEntry* e = records.Entry(0);
  e->width = image->width;
  e->height = image->height;
  e->bits = 24;
  records.image->count = 1;
  records.layers[0].written = 1;
  if (!writer.init(StatusWindow(), path, 0)) return 0;
  PlatFileDelete(path);
  PlugWriteScope scope(image);
  if (!scope.Ready()) return 0;
  return writer.exec(StatusWindow(), path, records.image, records.planes, records.layers, scope.Callbacks());
}
