/*
 * Serves records of 24 bits, whose pixels are three bytes in the order blue, green, red, and
 * refuses other depths. Runs go through MoveRun, which clips them and finds the bottom-up row with
 * StoredRow. Both resizes share Nearest, which carries rows through the object's two scratch rows,
 * so they must not overlap on one object. Allocation, release, wrapping and rotation are left to
 * the functions shared with the other depths.
 */
#include "core/dib/dib_rec24.h"

#include <cstring>

#include "core/dib/bmp_format.h"
#include "core/dib/bmp_load.h"
#include "core/dib/dib_clip.h"

c_DibRec24 g_DibRec24;

namespace {
bool Usable(const DibRec* rec) { return rec && rec->block && rec->bitsPerPixel == 24; }

// Steps by the padded stride, not by width * 3: five pixels fill 15 bytes but a stored row takes
// 16. y must already be inside the record.
uint8_t* StoredRow(const DibRec* rec, int y) {
  return rec->block + rec->bitsOffset + static_cast<uint64_t>(rec->height - 1 - y) * static_cast<uint32_t>(rec->stride);
}

int MoveRun(const DibRec* rec, int y, int x0, int x1, uint8_t* buffer, bool put) {
  DibRun run;
  if (!Usable(rec) || !DibClipRun(rec->width, rec->height, y, x0, x1, &run)) return 0;
  // A run starting at x0 = -2 skips 6 buffer bytes, so that entry 2 still meets column 0.
  uint8_t* entries = buffer + run.skip * 3;
  uint8_t* row = StoredRow(rec, y) + static_cast<size_t>(run.x0) * 3;
  if (put)
    std::memcpy(row, entries, static_cast<size_t>(run.count) * 3);
  else
    std::memcpy(entries, row, static_cast<size_t>(run.count) * 3);
  return 1;
}
}  // namespace

c_DibRec24::c_DibRec24() = default;
c_DibRec24::~c_DibRec24() = default;

// Another depth gives null here, whereas c_DibRec::Create turns 24 into 32.
DibRec* c_DibRec24::Create(int width, int height, int bitsPerPixel) {
  return bitsPerPixel == 24 ? DibRecMake(width, height, 24) : nullptr;
}

int c_DibRec24::Free(DibRec** rec) { return DibRecRelease(rec); }

DibRec* c_DibRec24::Clone(const DibRec* rec) {
  if (!Usable(rec)) return nullptr;
  DibRec* copy = Create(rec->width, rec->height, 24);
  // There is no palette at this depth, so the rows follow the 40-byte header at once.
  if (copy) std::memcpy(copy->block, rec->block, 40 + static_cast<uint64_t>(copy->stride) * copy->height);
  return copy;
}

int c_DibRec24::GetRun24(const DibRec* rec, int y, int x0, int x1, void* buffer) {
  return MoveRun(rec, y, x0, x1, static_cast<uint8_t*>(buffer), false);
}

int c_DibRec24::PutRun24(DibRec* rec, int y, int x0, int x1, const void* buffer) {
  return MoveRun(rec, y, x0, x1, static_cast<uint8_t*>(const_cast<void*>(buffer)), true);
}

int c_DibRec24::GetRgb(const DibRec* rec, int x, int y, int* red, int* green, int* blue) {
  if (!Usable(rec) || x < 0 || y < 0 || x >= rec->width || y >= rec->height) return 0;
  const uint8_t* p = StoredRow(rec, y) + static_cast<size_t>(x) * 3;
  *blue = p[0];
  *green = p[1];
  *red = p[2];
  return 1;
}

// The target's size sets the scale, and its existing pixels are overwritten. Both records must
// exist at 24 bits beforehand.
int c_DibRec24::Nearest(const DibRec* source, DibRec* target, bool phased) {
  if (!Usable(source) || !Usable(target)) return 0;
  const int S = source->width, H = source->height, W = target->width, R = target->height;
  uint8_t* in = m_row0.Get(static_cast<uint64_t>(S) * 3);
  uint8_t* out = m_row1.Get(static_cast<uint64_t>(W) * 3);
  if (!in || !out) return 0;
  auto pick = [phased](int64_t k, int from, int to) {
    // Plain sampling takes the left edge of each target cell, phased sampling its middle. From 9
    // to 3 the plain picks are 0, 3, 6 and the phased ones 9 / 6 = 1, 27 / 6 = 4, 45 / 6 = 7.
    const int64_t v = phased ? (2 * k + 1) * from / (2 * static_cast<int64_t>(to)) : k * from / to;
    return static_cast<int>(v < from - 1 ? v : from - 1);
  };
  for (int i = 0; i < R; ++i) {
    GetRun24(source, pick(i, H, R), 0, S - 1, in);
    for (int j = 0; j < W; ++j) std::memcpy(out + 3 * static_cast<size_t>(j), in + 3 * static_cast<size_t>(pick(j, S, W)), 3);
    PutRun24(target, i, 0, W - 1, out);
  }
  return 1;
}

int c_DibRec24::ResizeNearest(const DibRec* source, DibRec* target) { return Nearest(source, target, false); }

int c_DibRec24::ResizeNearestPhased(const DibRec* source, DibRec* target) { return Nearest(source, target, true); }

DibRec* c_DibRec24::RotateNearest(const DibRec* rec, int degrees) { return DibRecRotateNearest(rec, degrees, 24); }

DibRec* c_DibRec24::LoadBmp(const char* path) {
  uint8_t* block = BmpLoadBlock(path);
  BmpInfoHeader header;
  if (block) std::memcpy(&header, block, sizeof(header));
  // The header is filled only when a block was loaded, so the block is tested before the depth is
  // read. A 24-bit block passes to DibRecWrap, which takes it over and frees it if its header is
  // refused.
  if (block && header.biBitCount != 24) PlatGlobalFreePtr(&block);
  return DibRecWrap(block);
}
