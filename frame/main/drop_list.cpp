/*
 * Builds a drop list step by step: DropListNew makes the header with an empty list, and
 * DropListAdd finds the closing zero, grows the block and writes the name over it. Growing may
 * move the block, so the caller must go on with the returned handle and forget the old one.
 */
#include "frame/main/drop_list.h"

#include <shlobj.h>

#include <cstring>

namespace {

constexpr UINT kDropAlloc = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;

}  // namespace

HGLOBAL DropListNew(POINT point, BOOL nonClient) {
  // The extra byte is the closing zero of the empty list, supplied by the zero fill.
  HGLOBAL block = GlobalAlloc(kDropAlloc, sizeof(DROPFILES) + 1);
  if (!block) return nullptr;
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  if (!header) {
    GlobalFree(block);
    return nullptr;
  }
  header->pFiles = sizeof(DROPFILES);
  header->pt = point;
  header->fNC = nonClient;
  header->fWide = FALSE;
  GlobalUnlock(block);
  return block;
}

HGLOBAL DropListAdd(HGLOBAL block, const char* name) {
  if (!block) return nullptr;
  SIZE_T size = GlobalSize(block);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return nullptr;
  }
  // The closing zero: the first empty name after the header.
  SIZE_T end = sizeof(DROPFILES);
  while (end < size && bytes[end] != 0) end += std::strlen(bytes + end) + 1;
  GlobalUnlock(block);
  SIZE_T length = std::strlen(name);
  // For a first name "a.txt", end is 20 and the block grows to 27 bytes: five characters, their
  // zero and the closing zero.
  HGLOBAL grown = GlobalReAlloc(block, end + length + 2, kDropAlloc);
  if (!grown) {
    GlobalFree(block);
    return nullptr;
  }
  bytes = static_cast<char*>(GlobalLock(grown));
  std::memcpy(bytes + end, name, length + 1);
  bytes[end + length + 1] = 0;
  GlobalUnlock(grown);
  return grown;
}

SIZE_T DropListBytes(HGLOBAL block) { return block ? GlobalSize(block) : 0; }
