#include "plugins/codec/tiff_glue.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "plugins/codec/plug_os.h"

namespace {
PlugIo* IoOf(thandle_t handle) { return static_cast<PlugIo*>(handle); }

tmsize_t ReadProc(thandle_t handle, void* data, tmsize_t size) {
  return size <= 0 ? 0 : static_cast<tmsize_t>(IoOf(handle)->Read(data, static_cast<size_t>(size)));
}

tmsize_t WriteProc(thandle_t handle, void* data, tmsize_t size) {
  return size <= 0 ? 0 : static_cast<tmsize_t>(IoOf(handle)->Write(data, static_cast<size_t>(size)));
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  PlugIo* io = IoOf(handle);
  int64_t base = 0;
  if (whence == SEEK_CUR) base = io->Tell();
  else if (whence == SEEK_END) base = io->Size();
  const int64_t target = base + static_cast<int64_t>(offset);
  if (base < 0 || target < 0 || !io->Seek(target)) return static_cast<toff_t>(-1);
  return static_cast<toff_t>(target);
}

int CloseProc(thandle_t) { return 0; }

toff_t SizeProc(thandle_t handle) {
  const int64_t size = IoOf(handle)->Size();
  return size < 0 ? 0 : static_cast<toff_t>(size);
}

// Files up to kPlugTiffMapMax are read whole into memory and handed to
// libtiff as a mapped file: it reads them faster, and libtiff 4.5.0 reads
// uncompressed tiles through its RGBA interface only from a mapped file.
int MapProc(thandle_t handle, void** base, toff_t* size) {
  PlugIo* io = IoOf(handle);
  const int64_t bytes = io->Size();
  if (bytes <= 0 || bytes > kPlugTiffMapMax) return 0;
  const int64_t here = io->Tell();
  void* copy = std::malloc(static_cast<size_t>(bytes));
  if (!copy) return 0;
  if (!io->ReadAt(0, copy, static_cast<size_t>(bytes)) || !io->Seek(here)) {
    std::free(copy);
    return 0;
  }
  *base = copy;
  *size = static_cast<toff_t>(bytes);
  return 1;
}

void UnmapProc(thandle_t, void* base, toff_t) { std::free(base); }

int Report(TIFF*, void*, const char* module, const char* format, va_list args) {
  char text[512];
  int used = std::snprintf(text, sizeof(text), "%s: ", module ? module : "tiff");
  if (used < 0 || used >= static_cast<int>(sizeof(text))) used = 0;
  std::vsnprintf(text + used, sizeof(text) - used, format, args);
  PlugDebugText(text);
  return 1;  // handled: nothing is printed
}
}  // namespace

TIFF* PlugTiffOpen(PlugIo* io, const char* mode) {
  // The process-wide handlers print to stderr; the per-file ones below take
  // every message, and these stay silent for the few that come before.
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kPlugTiffMaxAlloc));
  TIFFOpenOptionsSetErrorHandlerExtR(options, Report, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Report, nullptr);
  const char* flags = mode[0] == 'w' ? "w" : "r";
  TIFF* tif = TIFFClientOpenExt("file", flags, static_cast<thandle_t>(io), ReadProc, WriteProc, SeekProc, CloseProc,
                                SizeProc, MapProc, UnmapProc, options);
  TIFFOpenOptionsFree(options);
  return tif;
}
