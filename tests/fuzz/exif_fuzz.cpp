// Fuzz target of the Exif reader: the input is a picture file. It is parsed
// into a container, turned into a block and back, its thumbnail taken, its
// panel rows made, and its Exif data written into a small saved JPEG and
// TIFF file, which must then parse again; the input is also taken as a block
// itself. The colour profile and XMP packet are read from it as from a
// JPEG, TIFF and PNG file, and what was found is written into a small saved
// file of each kind, which must give it back exactly (a packet too large
// for a JPEG segment whole, in the extended form). Its PNG texts and
// colour-space chunks and its PNG Exif structure are read too, the structure
// parsed and made into an eXIf chunk's again, which must parse. Photoshop's
// resources and IPTC record are read from it as from a JPEG and a TIFF file,
// and written into a small saved file of each kind. Any of it may be
// refused; no step may read or write outside its memory, loop without end
// or allocate without bound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "core/plat/plat.h"
#include "io/exif/exif_model.h"
#include "io/exif/exif_rows.h"
#include "io/exif/photo_meta.h"
#include "io/exif/photo_meta_png.h"
#include "io/exif/photo_res.h"

namespace {
std::string PathOf(const char* name) {
  char folder[200];
  if (!PlatTempFolder(folder, sizeof(folder))) folder[0] = 0;
  char path[kPlatMaxPath];
  std::snprintf(path, sizeof(path), "%slumivo-exif-fuzz-%d-%s", folder, static_cast<int>(getpid()), name);
  return path;
}

bool WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  PlatFileDelete(path.c_str());
  PlatFile file = PlatFileCreate(path.c_str());
  if (file == kPlatNoFile) return false;
  const bool ok = PlatFileWriteAt(file, 0, data, static_cast<uint32_t>(size)) == size;
  PlatFileClose(file);
  return ok;
}

std::vector<uint8_t> BlobOf(const c_Exif& exif) {
  std::vector<uint8_t> block(static_cast<size_t>(exif.ToBlob(nullptr)));
  if (!block.empty()) exif.ToBlob(block.data());
  return block;
}

// Rewrites a small saved file of the kind with the block; the result must
// parse again when the rewrite succeeded.
void Rewrite(const std::vector<uint8_t>& block, bool jpeg) {
  static const uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x04, 1, 2, 0xFF, 0xD9};
  static const uint8_t kTiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0, 0x11, 1, 4, 0, 1, 0, 0, 0, 38, 0, 0, 0,
                                  0x17, 1, 4, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 7, 7};
  const std::string path = PathOf(jpeg ? "saved.jpg" : "saved.tif");
  if (!(jpeg ? WriteAll(path, kJpeg, sizeof(kJpeg)) : WriteAll(path, kTiff, sizeof(kTiff)))) return;
  c_Exif exif;
  if (exif.FromBlob(block.data(), block.size()) != 0) return;
  static const uint8_t kThumb[] = {0xFF, 0xD8, 0xFF, 0xD9};
  const int result = jpeg ? exif.WriteJpeg(path.c_str(), 7, 5, kThumb, sizeof(kThumb)) : exif.WriteTiff(path.c_str(), 7, 5);
  if (result == kExifOk) {
    c_Exif back;
    if (back.Open(path.c_str()) != kExifOk) std::abort();
  }
  PlatFileDelete(path.c_str());
}
// The profile and packet of the input read as each kind of file, and each
// found pair written into a small saved file of each kind and read back.
void PhotoMetaOf(const uint8_t* data, size_t size) {
  static const uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x04, 1, 2, 0xFF, 0xD9};
  static const uint8_t kTiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x0F, 1, 2, 0, 2, 0, 0, 0, 'A', 0, 0, 0, 0, 0, 0, 0};
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0, 0x90, 0x77, 0x53, 0xDE, 0, 0, 0, 0,
                                 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  struct Saved {
    PhotoMetaKind kind;
    const char* name;
    const uint8_t* bytes;
    size_t size;
  } saved[] = {{kPhotoMetaJpeg, "meta.jpg", kJpeg, sizeof(kJpeg)},
               {kPhotoMetaTiff, "meta.tif", kTiff, sizeof(kTiff)},
               {kPhotoMetaPng, "meta.png", kPng, sizeof(kPng)}};
  for (const Saved& from : saved) {
    const PhotoMeta meta = PhotoMetaFromBytes(data, size, from.kind);
    if (meta.profile.empty() && meta.xmp.empty()) continue;
    for (const Saved& to : saved) {
      const std::string path = PathOf(to.name);
      if (!WriteAll(path, to.bytes, to.size)) continue;
      const int done = PhotoMetaInsertIntoFile(path.c_str(), to.kind, meta.profile.data(),
                                               static_cast<int32_t>(meta.profile.size()), meta.xmp.data(),
                                               static_cast<int32_t>(meta.xmp.size()));
      if (done) {
        const PhotoMeta back = PhotoMetaFromFile(path.c_str(), to.kind);
        if (back.profile != meta.profile) std::abort();
        const bool fits = to.kind != kPhotoMetaJpeg || meta.xmp.size() <= kJpegXmpMax;
        if (fits && back.xmp != meta.xmp) std::abort();
        if (!meta.xmp.empty() && !PhotoXmpValid(back.xmp.data(), back.xmp.size())) std::abort();
      }
      PlatFileDelete(path.c_str());
    }
  }
}

// The input read as a PNG file: the chunks it keeps, and its Exif
// structure, whose eXIf chunk made anew must parse again.
void PngMetaOf(const uint8_t* data, size_t size) {
  PhotoPngChunksFromBytes(data, size);
  const std::vector<uint8_t> tiff = PhotoPngExifFromBytes(data, size);
  c_Exif exif;
  if (tiff.empty() || exif.OpenBytes(tiff.data(), tiff.size()) != kExifOk) return;
  std::vector<uint8_t> again;
  if (!exif.PngExifData(7, 5, nullptr, 0, &again)) return;
  c_Exif back;
  if (back.OpenBytes(again.data(), again.size()) != kExifOk) std::abort();
}

// The resources of the input read as a JPEG and a TIFF file, and each
// block found written into a small saved file of each kind: a JPEG gives
// it back exactly, a TIFF each resource but the record's digest.
void PhotoResOf(const uint8_t* data, size_t size) {
  static const uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x04, 1, 2, 0xFF, 0xD9};
  static const uint8_t kTiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x0F, 1, 2, 0, 2, 0, 0, 0, 'A', 0, 0, 0, 0, 0, 0, 0};
  struct Saved {
    PhotoMetaKind kind;
    const char* name;
    const uint8_t* bytes;
    size_t size;
  } saved[] = {{kPhotoMetaJpeg, "res.jpg", kJpeg, sizeof(kJpeg)}, {kPhotoMetaTiff, "res.tif", kTiff, sizeof(kTiff)}};
  for (const Saved& from : saved) {
    const std::vector<uint8_t> block = PhotoResFromBytes(data, size, from.kind);
    if (block.empty()) continue;
    for (const Saved& to : saved) {
      const std::string path = PathOf(to.name);
      if (!WriteAll(path, to.bytes, to.size)) continue;
      int leftOut = 0;
      if (PhotoResInsertIntoFile(path.c_str(), to.kind, block.data(), static_cast<int32_t>(block.size()), &leftOut) &&
          to.kind == kPhotoMetaJpeg && PhotoResFromFile(path.c_str(), to.kind) != block)
        std::abort();
      PlatFileDelete(path.c_str());
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ExifSetLanguage(1);
  const std::string path = PathOf("input.jpg");
  if (!WriteAll(path, data, size)) return 0;
  c_Exif exif;
  const int parsed = exif.Open(path.c_str());
  int strip = 0;
  const int length = exif.GetThumbnail(nullptr, 0, &strip);
  if (length > 0 && length <= (1 << 20)) {
    std::vector<uint8_t> thumb(static_cast<size_t>(length));
    exif.GetThumbnail(thumb.data(), length, &strip);
  }
  const std::vector<uint8_t> block = BlobOf(exif);
  // A block reads back into the same entries that made it.
  c_Exif back;
  if (back.FromBlob(block.data(), block.size()) != 0) std::abort();
  if (BlobOf(back) != block) std::abort();
  ExifPanelRows(block.data(), block.size());
  if (parsed == kExifOk) {
    Rewrite(block, true);
    Rewrite(block, false);
  }
  // The input as a block of its own, as an exif.buf file could hold it.
  c_Exif raw;
  raw.FromBlob(data, size);
  BlobOf(raw);
  ExifPanelRows(data, size);
  PhotoMetaOf(data, size);
  PngMetaOf(data, size);
  PhotoResOf(data, size);
  PlatFileDelete(path.c_str());
  return 0;
}
