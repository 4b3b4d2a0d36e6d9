/*
 * Splits script text at newlines into clamped readings, which PenScript::Next then hands out one
 * at a time through an index that stops at the last entry.
 */
#include "pen_script.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a signed decimal at text[*at], at most 9 digits; false when none.
bool ReadNumber(const char* text, size_t size, size_t* at, int32_t* value) {
  size_t i = *at;
  while (i < size && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < size && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i >= size || !IsDigit(text[i])) return false;
  int64_t v = 0;
  int digits = 0;
  // Digits past the ninth are consumed but not added, so the value fits 32 bits: 12345678901 reads
  // as 123456789.
  for (; i < size && IsDigit(text[i]); ++i)
    if (++digits <= 9) v = v * 10 + (text[i] - '0');
  *value = static_cast<int32_t>(negative ? -v : v);
  *at = i;
  return true;
}

}  // namespace

std::vector<PenReading> PenScriptParse(const char* text, size_t size) {
  std::vector<PenReading> lines;
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && text[end] != '\n') ++end;
    size_t i = at;
    PenReading r = {0, kPenAltitudeUp};
    if (ReadNumber(text, end, &i, &r.pressure)) {
      // A failed read leaves the altitude at its preset kPenAltitudeUp, so the line "500" gives
      // {500, 900}.
      ReadNumber(text, end, &i, &r.altitude);
      r.pressure = std::clamp(r.pressure, 0, kPenPressureMax);
      r.altitude = std::clamp(r.altitude, -kPenAltitudeUp, kPenAltitudeUp);
      lines.push_back(r);
    }
    at = end + 1;
  }
  return lines;
}

PenReading PenScript::Next() {
  if (m_lines.empty()) return {kPenPressureMax, kPenAltitudeUp};
  const PenReading r = m_lines[m_next];
  if (m_next + 1 < m_lines.size()) ++m_next;
  return r;
}
