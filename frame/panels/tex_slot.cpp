#include "frame/panels/tex_slot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "core/dib/dib.h"
#include "core/dib/packed_dib.h"
#include "core/doc/mul_table.h"
#include "core/model/tex_resize_state.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"

namespace {

const char* const kSuffix[] = {"", "t", "_t"};

// The new file beside the one it will replace.
bool NewPath(char* out, size_t capacity, const char* path) {
  const int n = std::snprintf(out, capacity, "%s.new", path);
  return n > 0 && static_cast<size_t>(n) < capacity;
}

// Puts a written new file in the place of the old one; the new file goes
// when that fails.
bool Replace(const char* fresh, const char* path) {
  if (PlatFileReplace(fresh, path)) return true;
  PlatFileDelete(fresh);
  return false;
}

bool WriteTime(const char* path, uint64_t* stamp) { return PlatFileWriteTime(path, stamp); }

// The texture's width and height from its header; false when unreadable.
bool TextureSize(const char* path, int* width, int* height) {
  int bits = 0;
  if (!g_Dib.ReadBmpInfo(path, 1, width, height, &bits)) return false;
  *height = std::abs(*height);
  return *width > 0 && *height > 0;
}

// The cache is current when it is a 32-bit picture of the texture's size and
// newer than the texture and the mask.
bool CacheCurrent(const DibRec* cache, const char* texture, const char* mask, const char* cachePath) {
  int w = 0, h = 0;
  if (!cache || cache->bitsPerPixel != 32 || !TextureSize(texture, &w, &h)) return false;
  if (cache->width != w || cache->height != h) return false;
  uint64_t cacheTime = 0, time = 0;
  if (!WriteTime(cachePath, &cacheTime)) return false;
  if (WriteTime(texture, &time) && time > cacheTime) return false;
  if (WriteTime(mask, &time) && time > cacheTime) return false;
  return true;
}

// A record replaced by its 32-bit form; null when that cannot be made.
DibRec* To32(DibRec* rec) {
  if (!rec || rec->bitsPerPixel == 32) return rec;
  DibRec* wide = g_DibRec.ConvertTo32(rec);
  g_DibRec.Free(&rec);
  return wide;
}

// The mask at the texture's size, nearest pixel; the mask itself when it
// already has it.
DibRec* MaskOfSize(DibRec* mask, int width, int height) {
  if (!mask || (mask->width == width && mask->height == height)) return mask;
  DibRec* fitted = g_DibRec.Create(width, height, 32);
  if (fitted && !g_DibRec.ResizeNearest(mask, fitted)) g_DibRec.Free(&fitted);
  g_DibRec.Free(&mask);
  return fitted;
}

void BuildCache(DibRec* texture, DibRec* mask, const char* cachePath) {
  if (mask)
    for (int y = 0; y < texture->height; ++y) TexCompositeRow(DibRecRow(texture, y), DibRecRow(mask, y), texture->width);
  char fresh[kPlatMaxPath];
  if (NewPath(fresh, sizeof(fresh), cachePath) && PackedDibSaveBmp(fresh, texture->block, DibRecBlockBytes(texture))) Replace(fresh, cachePath);
}

void FreePattern(PaintState& paint) {
  for (c_Vms** image : {&paint.patternImage, &paint.patternAlpha, &paint.snapshotImage, &paint.snapshotAlpha})
    g_Vms.VmsFree(image);
}

// Frees the alpha and leaves the pattern opaque.
void DropAlpha(PaintState& paint) {
  g_Vms.VmsFree(&paint.patternAlpha);
  paint.patternMode = 0;
}

bool AnyBelowOpaque(c_Vms* alpha) {
  std::vector<uint8_t> row(static_cast<size_t>(alpha->width));
  for (int y = 0; y < alpha->height; ++y) {
    g_Vms.VmsReadRow(alpha, y, 0, alpha->width - 1, row.data());
    if (std::any_of(row.begin(), row.end(), [](uint8_t m) { return m < 255; })) return true;
  }
  return false;
}

// The texture over white by its alpha, as a new 24-bit image.
c_Vms* MakePreview(c_Vms* pattern, c_Vms* alpha) {
  c_Vms* preview = g_Vms.VmsCreate(pattern->width, pattern->height, 24, 255, 1);
  if (!preview) return nullptr;
  const int w = pattern->width;
  std::vector<uint8_t> colour(4 * static_cast<size_t>(w)), mask(static_cast<size_t>(w)),
      mask4(4 * static_cast<size_t>(w));
  for (int y = 0; y < pattern->height; ++y) {
    g_Vms.VmsReadRow(pattern, y, 0, w - 1, colour.data());
    g_Vms.VmsReadRow(alpha, y, 0, w - 1, mask.data());
    for (int x = 0; x < w; ++x) mask4[4 * static_cast<size_t>(x)] = mask[static_cast<size_t>(x)];
    TexCompositeRow(colour.data(), mask4.data(), w);
    g_Vms.VmsWriteRow(preview, y, 0, w - 1, colour.data());
  }
  return preview;
}

// One transform of the pattern and its alpha alike. No new pattern: both
// stay. A new pattern without a new alpha: both go, and the brush has no
// pattern. Returns false in that last case.
template <typename Transform>
bool TransformBoth(PaintState& paint, Transform transform) {
  c_Vms* image = transform(paint.patternImage);
  if (!image) return true;
  c_Vms* alpha = transform(paint.patternAlpha);
  g_Vms.VmsFree(&paint.patternImage);
  paint.patternImage = image;
  if (!alpha) {
    g_Vms.VmsFree(&paint.patternImage);
    DropAlpha(paint);
    return false;
  }
  g_Vms.VmsFree(&paint.patternAlpha);
  paint.patternAlpha = alpha;
  return true;
}

bool WriteNew(const char* path, c_Vms* image, char* fresh, size_t capacity) {
  return NewPath(fresh, capacity, path) && g_Dib.SaveBmp(image, fresh);
}

}  // namespace

int TexSlotPath(char* out, size_t capacity, const char* programFolder, int slot, TexSlotFile file) {
  if (!out || !programFolder || slot < 1 || slot > kTexSlotCount) return 0;
  const int n = std::snprintf(out, capacity, "%spattern%c%05d%s.bmp", programFolder, kPlatPathSeparator, slot,
                              kSuffix[file]);
  return n > 0 && static_cast<size_t>(n) < capacity ? 1 : 0;
}

void TexCompositeRow(uint8_t* texture, const uint8_t* mask, int width) {
  for (int x = 0; x < width; ++x) {
    const int m = mask[4 * x];
    for (int c = 0; c < 3; ++c) {
      uint8_t& byte = texture[4 * x + c];
      byte = static_cast<uint8_t>(std::min(255, MulTable[m][byte] + (255 - m)));
    }
  }
}

DibRec* TexCellPicture(const char* folder, int slot) {
  char texturePath[kPlatMaxPath], maskPath[kPlatMaxPath], cachePath[kPlatMaxPath];
  if (!TexSlotPath(texturePath, sizeof(texturePath), folder, slot, kTexTexture) ||
      !TexSlotPath(maskPath, sizeof(maskPath), folder, slot, kTexMask) ||
      !TexSlotPath(cachePath, sizeof(cachePath), folder, slot, kTexCache))
    return nullptr;
  DibRec* cache = g_DibRec.LoadBmp(cachePath);
  if (CacheCurrent(cache, texturePath, maskPath, cachePath)) return cache;
  g_DibRec.Free(&cache);
  DibRec* texture = To32(g_DibRec.LoadBmp(texturePath));
  if (!texture) return nullptr;
  DibRec* mask = MaskOfSize(To32(g_DibRec.LoadBmp(maskPath)), texture->width, texture->height);
  BuildCache(texture, mask, cachePath);
  g_DibRec.Free(&mask);
  return texture;
}

int TexSlotLoadPattern(const char* folder, int slot, PaintState& paint, TexDialogFn dialog, void* context) {
  FreePattern(paint);
  paint.patternMode = 0;
  char path[kPlatMaxPath];
  if (!TexSlotPath(path, sizeof(path), folder, slot, kTexTexture)) return kTexNoTexture;
  paint.patternImage = g_Dib.LoadBmp(path);
  if (!paint.patternImage) return kTexNoTexture;
  if (!g_Dib.ConvertTo32(&paint.patternImage) && paint.patternImage->bits != 32) {
    g_Vms.VmsFree(&paint.patternImage);
    return kTexNoTexture;
  }
  if (!TexSlotPath(path, sizeof(path), folder, slot, kTexMask)) return kTexPatternSet;
  paint.patternAlpha = g_Dib.LoadBmp(path);
  if (!paint.patternAlpha) return kTexPatternSet;  // no mask: the texture at its file size, no dialog
  // The alpha as grey levels of the pattern's size; without it the pattern
  // stays opaque.
  g_Dib.ConvertTo32(&paint.patternAlpha);
  if (!g_Dib.ConvertTo8(&paint.patternAlpha) || paint.patternAlpha->bits != 8) {
    DropAlpha(paint);
    return kTexPatternSet;
  }
  c_Vms* pattern = paint.patternImage;
  if (paint.patternAlpha->width != pattern->width || paint.patternAlpha->height != pattern->height) {
    c_Vms* fitted = g_Dib.Resize(paint.patternAlpha, pattern->width, pattern->height, 0, 0);
    g_Vms.VmsFree(&paint.patternAlpha);
    paint.patternAlpha = fitted;
    if (!fitted) return kTexPatternSet;
  }
  const int transparent = AnyBelowOpaque(paint.patternAlpha) ? 1 : 0;
  paint.patternMode = transparent;
  c_Vms* preview = MakePreview(pattern, paint.patternAlpha);
  if (!preview) return kTexPatternSet;
  int size = 100, rotation = kTexRotateNone;
  float angle = 0.0f;
  const int ok = dialog ? dialog(preview, transparent, &size, &angle, &rotation, context) : 0;
  g_Vms.VmsFree(&preview);
  if (!ok) return kTexCancelled;

  bool kept = true;
  if (rotation >= kTexRotateRight && rotation <= kTexRotateLeft)
    kept = TransformBoth(paint, [rotation](c_Vms* image) { return g_Dib.RotateQuarter(image, rotation - 1); });
  else if (rotation == kTexRotateFree && angle != 0.0f)
    kept = TransformBoth(paint, [angle](c_Vms* image) { return g_Dib.Rotate(image, angle); });
  if (kept && size != 100) {
    const int w = TexScaledSide(paint.patternImage->width, size), h = TexScaledSide(paint.patternImage->height, size);
    TransformBoth(paint, [w, h](c_Vms* image) { return g_Dib.Resize(image, w, h, 0, 1); });
  }
  return kTexPatternSet;
}

int TexSlotStore(const char* folder, int slot, c_Vms* colour, c_Vms* alpha) {
  char texture[kPlatMaxPath], mask[kPlatMaxPath], cache[kPlatMaxPath], kept[kPlatMaxPath];
  char freshTexture[kPlatMaxPath] = "", freshMask[kPlatMaxPath] = "";
  if (!colour || !TexSlotPath(texture, sizeof(texture), folder, slot, kTexTexture) ||
      !TexSlotPath(mask, sizeof(mask), folder, slot, kTexMask) ||
      !TexSlotPath(cache, sizeof(cache), folder, slot, kTexCache))
    return 0;
  const int keptLength = std::snprintf(kept, sizeof(kept), "%s.old", texture);
  if (keptLength <= 0 || static_cast<size_t>(keptLength) >= sizeof(kept)) return 0;
  const bool written = WriteNew(texture, colour, freshTexture, sizeof(freshTexture)) &&
                       (!alpha || WriteNew(mask, alpha, freshMask, sizeof(freshMask)));
  if (!written) {
    for (const char* fresh : {freshTexture, freshMask})
      if (fresh[0]) PlatFileDelete(fresh);
    return 0;
  }
  // The old texture stays aside until the mask is in place too: a texture
  // and mask that do not belong together are never left in the slot.
  PlatFileDelete(kept);
  const bool hadTexture = PlatFileReplace(texture, kept);
  auto restore = [&] {
    if (hadTexture) PlatFileReplace(kept, texture);
    else PlatFileDelete(texture);
  };
  if (!Replace(freshTexture, texture)) {
    restore();
    if (alpha) PlatFileDelete(freshMask);
    return 0;
  }
  uint64_t stamp = 0;
  const bool maskDone = alpha ? Replace(freshMask, mask) : PlatFileDelete(mask) || !PlatFileWriteTime(mask, &stamp);
  if (!maskDone) {
    restore();
    return 0;
  }
  PlatFileDelete(kept);
  PlatFileDelete(cache);
  return 1;
}
