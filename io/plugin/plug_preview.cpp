// Previews of picture files for the open dialog and the parts box: the
// embedded Exif thumbnail, the reader's quick preview, and the whole file
// decoded into a shrinking preview.
#include <algorithm>
#include <cstring>

#include "core/base/str_util.h"
#include "core/model/app_state.h"
#include "core/plat/plat.h"
#include "io/plugin/plug_exif.h"
#include "io/plugin/plug_load.h"
#include "io/plugin/plug_module.h"
#include "io/plugin/plug_paths.h"
#include "io/plugin/plug_read_calls.h"
#include "io/plugin/plug_records.h"
#include "io/plugin/plug_shrink.h"
#include "io/plugin/plug_side_file.h"
#include "io/plugin/plugin.h"

namespace {

// True when the path names a file directly in the system temporary folder,
// the only place where a reader may leave a quick preview for the host to
// take and delete.
bool InTempFolder(const char* path) {
  // The temporary folder's text is compared as a prefix ignoring case, and the rest must be a bare
  // file name, so a file in a subfolder is refused. The copies fit because QuickPreview ends the
  // path within kPathMax bytes first.
  char temp[kPathMax], folder[kPathMax], name[kPathMax];
  if (!PlatTempFolder(temp, sizeof(temp))) return false;
  const size_t length = std::strlen(temp);
  if (length == 0 || std::strlen(path) <= length) return false;
  std::memcpy(folder, path, length);
  folder[length] = 0;
  if (CompareNoCase(folder, temp) != 0) return false;
  std::strcpy(name, path + length);
  return !std::strchr(name, '\\') && !std::strchr(name, '/');
}

// A preview no larger than the preview side, keeping the aspect.
PackedDib Fitted(PackedDib dib, uint64_t size, uint64_t* fittedSize) {
  // Takes over dib: it is either returned as it is or freed after resizing, so the caller must use
  // only the result.
  int width = 0, height = 0, bits = 0;
  PackedDibGetDims(dib, size, &width, &height, &bits);
  if (width <= PlugShrink::kMaxSide && height <= PlugShrink::kMaxSide) {
    if (fittedSize) *fittedSize = size;
    return dib;
  }
  // The longer side becomes kMaxSide and the other follows in proportion: 4000 x 1000 gets a
  // height of a quarter of kMaxSide. The 64-bit product cannot overflow, and the minimum of 1
  // keeps a very thin picture from losing its short side.
  int w = PlugShrink::kMaxSide, h = PlugShrink::kMaxSide;
  if (width >= height)
    h = static_cast<int>(std::max<int64_t>(1, static_cast<int64_t>(height) * w / width));
  else
    w = static_cast<int>(std::max<int64_t>(1, static_cast<int64_t>(width) * h / height));
  PackedDib fitted = PackedDibResize(dib, size, w, h, fittedSize);
  PackedDibFree(&dib);
  return fitted;
}

PackedDib QuickPreview(HWND window, const char* path, uint64_t* previewSize) {
  const char* dll = PlugReaderPath(PlugFindReader(path));
  if (!dll) return nullptr;
  char bmpPath[kPathMax + 1] = "";
  {
    // The block ends the reader's work before its file is opened: the records are freed first,
    // then the module is unloaded.
    PlugModule module(dll);
    auto fast = module.Get<ReadFileFastImageFn>("ReadFileFastImage");
    if (!fast) return nullptr;
    PlugRecords records;
    if (!records.Alloc(PlugEntriesFor(path), false)) return nullptr;
    if (!fast(reinterpret_cast<PlugWindow>(window), path, records.image, records.planes, bmpPath)) return nullptr;
  }
  // The reader filled this buffer, so a zero is forced in before the text is measured or copied.
  bmpPath[kPathMax - 1] = 0;
  // This test must come before the load and the delete, since the path is the reader's choice and
  // the file is removed below.
  if (!InTempFolder(bmpPath)) return nullptr;
  uint64_t size = 0;
  PackedDib dib = PackedDibLoadBmp(bmpPath, &size);
  // The file goes whether or not it could be decoded.
  PlatFileDelete(bmpPath);
  return dib ? Fitted(dib, size, previewSize) : nullptr;
}

}  // namespace

PackedDib PlugLoadEmbeddedThumb(HWND window, const char* path, const char* programFolder, uint64_t* dibSize) {
  // Only JPEG, TIFF and camera raw files' Exif data hold a thumbnail that
  // the preview takes.
  const int kind = PlugExifKind(path);
  if (kind < 1 || kind > 3 || !g_PlugExif.readThumbnail) return nullptr;
  uint8_t* bytes = nullptr;
  int32_t size = 0;
  if (!g_PlugExif.readThumbnail(path, &bytes, &size) || !bytes || size <= 0) {
    // A reader may report failure and still hand over a block, which has to be given back through
    // its own blobFree.
    if (bytes && g_PlugExif.blobFree) g_PlugExif.blobFree(bytes);
    return nullptr;
  }
  PackedDib dib = nullptr;
  char temp[kPathMax], file[kPathMax], reader[kPathMax];
  // The thumbnail is passed on as a file because PlugDecodeWith reads from a path. The name ends
  // in .tmp, so the l_jpg reader is named directly instead of being found by extension.
  if (PlatTempFolder(temp, sizeof(temp)) && PlugCreateUniqueFile(temp, "pmem", ".tmp", file, sizeof(file))) {
    if (PlugWriteSideFile(file, bytes, size) && PlugProgramModule(reader, sizeof(reader), programFolder, "file_r", "l_jpg"))
      dib = PlugDecodeWith(file, window, reader, dibSize);
    // Deleted on every way out of this block, including a failed write or decode.
    PlatFileDelete(file);
  }
  if (g_PlugExif.blobFree) g_PlugExif.blobFree(bytes);
  return dib;
}

PackedDib PlugLoadPreview(HWND window, const char* path, uint64_t* size) {
  // The embedded thumbnail is tried first, then the reader's quick preview. The full decode is not
  // tried here; PlugDecodePreview does that.
  if (PackedDib thumb = PlugLoadEmbeddedThumb(window, path, g_AppState.programFolder, size)) return thumb;
  return QuickPreview(window, path, size);
}

PackedDib PlugDecodePreview(const char* path, HWND window, uint64_t* size) {
  const char* dll = PlugReaderPath(PlugFindReader(path));
  return dll ? PlugDecodeWith(path, window, dll, size) : nullptr;
}

// Reads in two passes: the first asks for the picture's size and depth, the second lets the reader
// deliver its rows into a PlugShrink sized from that answer.
PackedDib PlugDecodeWith(const char* path, HWND window, const char* dllPath, uint64_t* size) {
  PlatFile file = PlatFileOpenRead(path);
  if (file == kPlatNoFile) return nullptr;
  const uint64_t length = PlatFileGetLength(file);
  PlatFileClose(file);
  if (length == 0) return nullptr;

  // One block serves as four arrays of 1024 values, 16384 bytes in all, so a single free releases
  // them.
  int32_t* arrays = static_cast<int32_t*>(PlatGlobalAlloc(4 * kPlugInfoArrayEntries * sizeof(int32_t)));
  if (!arrays) return nullptr;
  PlugImageReport report = {arrays, arrays + kPlugInfoArrayEntries, arrays + 2 * kPlugInfoArrayEntries,
                            arrays + 3 * kPlugInfoArrayEntries, nullptr, 0};
  const bool known = PlugAskImageInfo(window, path, dllPath, 0, &report) != 0;
  // Copied out before the block is freed; only the first entry matters for a preview.
  const int width = report.widths[0], height = report.heights[0], depth = report.depths[0];
  PlatGlobalFree(arrays);
  if (!known) return nullptr;

  PlugShrink preview;
  if (!preview.Start(width, height)) return nullptr;
  // The module must stay loaded while exec runs. It is declared before the records, so they are
  // freed before it is unloaded.
  PlugModule module(dllPath);
  auto exec = module.Get<ReadFileExecFn>("ReadFileExec");
  if (!exec) return nullptr;
  PlugRecords records;
  if (!records.Alloc(PlugEntriesFor(path), true)) return nullptr;
  PlugImageEntry* e = records.Entry(0);
  e->width = width;
  e->height = height;
  // A 32-bit picture is announced to the reader as 24 bits, matching the three bytes a pixel that
  // the line callback takes.
  e->bits = depth == 32 ? 24 : depth;
  records.image->count = 1;
  records.image->dpiX = records.image->dpiY = 96;
  {
    PlatWaitCursor wait;
    // Makes the preview the target of the thread's callbacks. The scope closes before Finish, so
    // no later call can write into a finished preview.
    PlugReadScope scope(&preview, depth);
    if (!scope.Ready()) return nullptr;
    // A psd reader read for a preview gets no plane and layer records.
    static const char* const kPsd[] = {"psd"};
    const bool flat = PlugPathExtIs(path, kPsd, 1);
    exec(reinterpret_cast<PlugWindow>(window), path, records.image, flat ? nullptr : records.planes,
         flat ? nullptr : records.layers, scope.Callbacks());
  }
  return preview.Finish(size);
}
