/*
 * Formats what a plug-in run received as one line of text and appends it to the file named by an
 * environment variable. FilterHookWrite looks up the path first and does no formatting without
 * one; FilterHookFormat builds the line through LineWriter, which drops whatever exceeds the
 * buffer but still ends the line properly.
 */
#include "plugins/filter/kernel/filter_hook.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {
// Appends to a fixed buffer, keeping room for the newline and the NUL.
class LineWriter {
 public:
  // With capacity 10, at most 8 characters of text are kept, leaving index 8 for the newline and 9
  // for the NUL at the latest.
  LineWriter(char* out, size_t capacity) : m_out(out), m_capacity(capacity > 2 ? capacity - 2 : 0) {}
  void Text(const char* text) {
    while (*text) Char(*text++);
  }
  void Char(char c) {
    if (m_length < m_capacity) m_out[m_length++] = c;
  }
  void Number(int64_t value) {
    char digits[24];
    std::snprintf(digits, sizeof(digits), "%lld", static_cast<long long>(value));
    Text(digits);
  }
  void Hex(uint8_t byte) {
    static const char kDigits[] = "0123456789abcdef";
    Char(kDigits[byte >> 4]);
    Char(kDigits[byte & 15]);
  }
  // A buffer of 2 bytes or fewer is left untouched and gives length 0; otherwise the length counts
  // the newline but not the NUL.
  size_t Finish() {
    if (m_capacity == 0) return 0;
    m_out[m_length++] = '\n';
    m_out[m_length] = 0;
    return m_length;
  }

 private:
  char* m_out;
  size_t m_capacity;
  size_t m_length = 0;
};

// A size of 0 with a non-null pointer writes nothing at all, which keeps an empty file distinct
// from "none".
void Bytes(LineWriter& w, const uint8_t* bytes, int32_t size) {
  if (!bytes || size < 0) {
    w.Text("none");
    return;
  }
  for (int32_t i = 0; i < size; ++i) w.Hex(bytes[i]);
}
}  // namespace

size_t FilterHookFormat(const FilterHookRecord& r, char* out, size_t capacity) {
  LineWriter w(out, capacity);
  w.Text("filter=");
  w.Text(r.name ? r.name : "");
  w.Text(" kind=");
  w.Number(r.kind);
  w.Char(' ');
  w.Text(r.span ? r.span : "span");
  w.Char('=');
  w.Number(r.width);
  w.Char('x');
  w.Number(r.height);
  w.Char('x');
  w.Number(r.bits);
  w.Text(" dat=");
  Bytes(w, r.dat, r.datSize);
  w.Text(" options=");
  if (!r.options) {
    w.Text("none");
  } else {
    for (const char* p = r.options; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      // Escaping spaces and the backslash itself keeps the field in one piece and reversible: a
      // space becomes \x20 and a backslash \x5c.
      if (c > ' ' && c < 0x7F && c != '\\') {
        w.Char(static_cast<char>(c));
      } else {
        w.Text("\\x");
        w.Hex(c);
      }
    }
  }
  w.Text(" param=");
  Bytes(w, r.param, r.param ? 20 : -1);
  if (r.extra) {
    w.Char(' ');
    w.Text(r.extra);
  }
  return w.Finish();
}

namespace {
// The hook file's path, empty without the variable. On Windows it is read
// from the process environment itself, which the host may set at any time,
// not from the C library's copy taken at its start.
void HookPath(char* out, size_t capacity) {
  out[0] = 0;
#ifdef _WIN32
  const DWORD length = GetEnvironmentVariableA("LUMIVO_TEST_HOOK", out, static_cast<DWORD>(capacity));
  // A result of at least the capacity is the size needed, not a length written, so the buffer
  // cannot be used.
  if (length == 0 || length >= capacity) out[0] = 0;
#else
  const char* path = std::getenv("LUMIVO_TEST_HOOK");
  if (path && std::strlen(path) < capacity) std::strcpy(out, path);
#endif
}
}  // namespace

void FilterHookWrite(const FilterHookRecord& record) {
  char path[1024];
  HookPath(path, sizeof(path));
  if (!path[0]) return;
  char line[kFilterHookLineMax];
  const size_t length = FilterHookFormat(record, line, sizeof(line));
  // Binary append mode keeps earlier lines and writes the newline as the single byte counted in
  // length.
  std::FILE* file = std::fopen(path, "ab");
  if (!file) return;
  std::fwrite(line, 1, length, file);
  std::fclose(file);
}
