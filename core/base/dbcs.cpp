/*
 * Finds character boundaries by walking from the start, leaving the lead-byte test to the platform
 * layer. Copying and trimming rest on these walks.
 */
#include "core/base/dbcs.h"

#include <cstring>

#include "core/plat/plat.h"

bool DbcsIsLead(unsigned char byte) { return PlatIsLeadByte932(byte); }

size_t DbcsFitLength(const char* text, size_t length) {
  size_t at = 0;
  while (at < length && text[at]) {
    size_t step = (DbcsIsLead(static_cast<unsigned char>(text[at])) && text[at + 1]) ? 2 : 1;
    // A pair that straddles the limit is left out whole.
    if (at + step > length) break;
    at += step;
  }
  return at;
}

size_t DbcsLastCharStart(const char* text, size_t length) {
  size_t at = 0, last = 0;
  while (at < length && text[at]) {
    last = at;
    at = static_cast<size_t>(DbcsNext(text + at) - text);
  }
  return last;
}

size_t DbcsCopy(char* dst, size_t capacity, const char* src) {
  if (capacity == 0) return 0;
  size_t n = DbcsFitLength(src, capacity - 1);
  // memmove allows src and dst to overlap.
  std::memmove(dst, src, n);
  dst[n] = 0;
  return n;
}

void DbcsTrimDangling(char* text) {
  size_t length = std::strlen(text);
  if (length == 0) return;
  size_t last = DbcsLastCharStart(text, length);
  // A complete last pair would start at length - 2, so a lead byte at length - 1 has no trail
  // byte.
  if (last == length - 1 && DbcsIsLead(static_cast<unsigned char>(text[last]))) text[last] = 0;
}
