// The brush texture slots of the program folder's pattern folder, and what
// the texture page does with them without its windows: the cell's cached
// composite, the brush pattern made from a slot (scaled and turned as the
// texture dialog says), and an import into a slot.
//
// Slot n (1..64) is three BMP files: the texture "%05d.bmp", its grey mask
// "%05dt.bmp" (255 shows the texture) and the cell's cache "%05d_t.bmp", the
// texture composited over white by its mask. Everything in the folder is
// untrusted: a file the BMP readers refuse counts as missing, a mask of
// another size is resized to the texture's (nearest pixel) before it is
// used, and a cache of another size or depth than its texture, or older than
// the texture or the mask, is built anew. Every file is written to a new
// file that then takes the old one's place, so a failed write keeps the
// slot as it was.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/dib/dib_rec.h"
#include "core/model/paint_records.h"

struct c_Vms;

constexpr int kTexSlotCount = 64;

enum TexSlotFile { kTexTexture = 0, kTexMask = 1, kTexCache = 2 };

// The path of a file of slot n in the program folder (with its trailing
// separator); 0 when it does not fit.
int TexSlotPath(char* out, size_t capacity, const char* programFolder, int slot, TexSlotFile file);

// Each colour byte c of a texture pixel with the mask value m becomes
// min(255, T[m][c] + (255 - m)): the texture over white. The fourth byte is
// left alone. Both rows hold 4-byte pixels, the mask's value in the first.
void TexCompositeRow(uint8_t* texture, const uint8_t* mask, int width);

// The picture of a cell: the slot's cache when it is current, else the
// composite built from the texture and mask and written as the cache. Null
// when the texture cannot be read. The caller frees it.
DibRec* TexCellPicture(const char* programFolder, int slot);

// The texture dialog as the pattern maker calls it: it gets the preview (the
// texture over white, 24 bits) and whether the mask is transparent, and
// gives 1 for OK with the size in per cent, the angle and the rotation kind,
// 0 when it was cancelled.
typedef int (*TexDialogFn)(c_Vms* preview, int transparent, int* size, float* angle, int* rotation, void* context);

enum TexPatternResult {
  kTexNoTexture = 0,   // the slot has no readable texture: the brush has no pattern
  kTexCancelled = 1,   // the dialog was cancelled: the pattern is at its file size
  kTexPatternSet = 2,  // the pattern was made (it may be lost to a failed transform)
};
// Makes slot n the pattern of the paint settings: frees the pattern, its
// alpha and the layer snapshot, loads the texture as the 32-bit pattern and
// the mask as its 8-bit alpha; with a mask runs the dialog and turns and
// scales both alike. The pattern mode is 1 only while the pattern and its
// alpha both exist and the alpha has a value below 255.
int TexSlotLoadPattern(const char* programFolder, int slot, PaintState& paint, TexDialogFn dialog, void* context);

// Replaces the slot's texture by the colour image and its mask by the alpha
// (no alpha: the mask is deleted) and deletes the cache. 1 when done; 0 when
// a file could not be written or put in its place, and then the slot's
// files are as they were (a new texture never stands over the old mask).
int TexSlotStore(const char* programFolder, int slot, c_Vms* colour, c_Vms* alpha);
