// The pen the driver reports when no tablet is attached: the mouse, with
// the pressure and the pen's end read from a script file when one is named
// (LUMIVO_WINTAB_SCRIPT), else full pressure on the tip.
//
// A script is text, one packet a line: "pressure [altitude]", the pressure
// 0..1023 and the altitude in tenths of a degree (below 0: the eraser
// end); lines that do not start with a number are skipped. Each packet
// takes the next line, the last one repeating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kPenPressureMax = 1023;
constexpr int32_t kPenAltitudeUp = 900;

struct PenReading {
  int32_t pressure;
  int32_t altitude;
};

// Parses script text; readings are clamped to the axes.
std::vector<PenReading> PenScriptParse(const char* text, size_t size);

class PenScript {
 public:
  explicit PenScript(std::vector<PenReading> lines) : m_lines(std::move(lines)) {}
  // The reading of the next packet; full pressure on the tip without lines.
  PenReading Next();

 private:
  std::vector<PenReading> m_lines;
  size_t m_next = 0;
};
