/*
 * Compares, cuts and rewrites texts in buffers that belong to the caller. The case-blind tests
 * rest on CompareNoCaseN, while the path functions look for the last backslash or dot and then
 * copy the parts with a size limit. Each output buffer must be as large as kPathMax or the given
 * capacity, since the functions cannot measure it.
 */
#include "core/base/str_util.h"

#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/dbcs_scan.h"

namespace {

unsigned char FoldCase(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }

// Compares length bytes (or up to the end of either text) ignoring case.
int CompareNoCaseN(const char* a, const char* b, size_t length) {
  size_t i = 0;
  while (i < length) {
    unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (DbcsIsLead(ca) && a[i + 1]) {
      // A double-byte character: both bytes exactly, so that trail bytes in the
      // Latin letter range are not folded.
      if (ca != cb) return ca < cb ? -1 : 1;
      // The lead bytes are equal, so b has this byte too, at worst its terminating zero, which
      // differs from a's and ends the comparison.
      if (a[i + 1] != b[i + 1]) return static_cast<unsigned char>(a[i + 1]) < static_cast<unsigned char>(b[i + 1]) ? -1 : 1;
      i += 2;
      continue;
    }
    unsigned char fa = FoldCase(ca), fb = FoldCase(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
    if (!ca) return 0;
    ++i;
  }
  return 0;
}

}  // namespace

int CompareNoCase(const char* a, const char* b) { return CompareNoCaseN(a, b, SIZE_MAX); }

int StartsWithDbcs(const char* text) {
  return (text[0] && DbcsIsLead(static_cast<unsigned char>(text[0])) && text[1]) ? 1 : 0;
}

void TrimRight(char* text) {
  // No double-byte character ends in a blank, so stepping back byte by byte is enough.
  size_t length = std::strlen(text);
  while (length > 1 && text[length - 1] == ' ') text[--length] = 0;
}

float TruncHundredth(float value) {
  float scaled = value * 100.0f;
  // Values beyond the integer range (never a size on paper) stay as they are.
  if (!(scaled > -2147483520.0f && scaled < 2147483520.0f)) return value;
  // The range test keeps this cast defined and also returns NaN unchanged; 1.239 gives 123 and
  // then 1.23.
  return static_cast<float>(static_cast<int>(scaled)) * 0.01f;
}

int SplitPath(const char* path, char* folder, char* name) {
  int at = StrFindLastChar(path, '\\');
  if (at < 0) return 0;
  size_t folderLength = DbcsFitLength(path, static_cast<size_t>(at) < kPathMax - 1 ? at : kPathMax - 1);
  std::memcpy(folder, path, folderLength);
  folder[folderLength] = 0;
  DbcsCopy(name, kPathMax, path + at + 1);
  return 1;
}

// path is read again after out is written, so the two must not overlap.
// "C:\pictures\holiday\2003\a.jpg" becomes "C:\pictures\holiday\..\a.jpg".
void ShortenPath(const char* path, char* out) {
  int at = StrFindLastChar(path, '\\');
  if (at < 0 || at <= 16) {
    DbcsCopy(out, kPathMax, path);
    return;
  }
  // The folder up to its first backslash at position 15 or later, or its first
  // 64 bytes, cut at a character boundary either way.
  size_t keep = DbcsFitLength(path, static_cast<size_t>(at) < 64 ? at : 64);
  for (const char* p = path; p < path + at; p = DbcsNext(p)) {
    if (*p == '\\' && p - path >= 15) {
      keep = static_cast<size_t>(p - path) + 1;
      break;
    }
  }
  size_t n = DbcsCopy(out, kPathMax, path);
  if (n > keep) n = keep;
  out[n] = 0;
  DbcsCopy(out + n, kPathMax - n, "..\\");
  n = std::strlen(out);
  DbcsCopy(out + n, kPathMax - n, path + at + 1);
}

int IsCameraCardPath(const char* path) {
  static const char kCard[] = "a:\\dcim\\";
  if (!path[0]) return 0;
  // The drive letter is skipped; the seven bytes ":\dcim\" must follow, so "D:\DCIM" alone gives
  // 0.
  return CompareNoCaseN(path + 1, kCard + 1, 7) == 0 ? 1 : 0;
}

int FileExtEquals(const char* name, const char* extension) {
  int dot = StrFindLastChar(name, '.');
  if (dot < 0) return 0;
  return CompareNoCase(name + dot + 1, extension) == 0 ? 1 : 0;
}

int FileExtEquals2(const char* name, const char* extension) { return FileExtEquals(name, extension); }

int32_t FileStampFromTime(int year, int month, int day, int hour, int minute, int second) {
  // Days stay below 32, so they never run into the month; the largest stamp, late on 31 December,
  // is near 35.9 million.
  return year + second + 60 * (minute + 60 * (hour + 24 * (day + 32 * month)));
}

int FindNoCase(const char* text, const char* needle) {
  size_t length = std::strlen(needle);
  for (const char* p = text; *p; p = DbcsNext(p))
    if (CompareNoCaseN(p, needle, length) == 0) return static_cast<int>(p - text);
  // The loop skips an empty text, so an empty needle is answered here; elsewhere it matches at 0.
  return length == 0 ? 0 : -1;
}

void BlanksToBang(char* text) {
  for (char* p = text; *p; p = const_cast<char*>(DbcsNext(p)))
    if (*p == ' ') *p = '!';
}

void BangToBlanks(char* text) {
  for (char* p = text; *p; p = const_cast<char*>(DbcsNext(p)))
    if (*p == '!') *p = ' ';
}

void CopyFileExt(const char* name, char* out, int capacity) {
  // Tested before the cast, which would turn a negative capacity into a huge one.
  if (capacity <= 0) return;
  int dot = StrFindLastChar(name, '.');
  DbcsCopy(out, static_cast<size_t>(capacity), dot < 0 ? "" : name + dot + 1);
}
