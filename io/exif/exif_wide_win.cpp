// UTF-16 to the ANSI code page through the system.
#include <windows.h>

#include <vector>

#include "io/exif/exif_text.h"

// Converts in two passes: the first call only counts the bytes, the second fills a buffer of that
// size. The explicit length means no terminator is counted; a length of 0 would make the call
// fail.
std::string WideToAnsi(const uint16_t* units, size_t count) {
  if (count == 0) return std::string();
  const wchar_t* wide = reinterpret_cast<const wchar_t*>(units);
  const int n = static_cast<int>(count);
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, n, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::vector<char> out(static_cast<size_t>(bytes));
  WideCharToMultiByte(CP_ACP, 0, wide, n, out.data(), bytes, nullptr, nullptr);
  return std::string(out.data(), out.size());
}
