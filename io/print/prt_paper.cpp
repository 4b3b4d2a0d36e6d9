#include "io/print/prt_paper.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/dbcs.h"

PrtPaper g_PrtPapers[kPrtPaperMax];
int g_PrtPaperChosen = 0;

namespace {

constexpr size_t kLineBytes = 256;

// One line without its line break, cut to the buffer; the rest of a longer
// line is skipped. false at the end of the file.
bool ReadLine(FILE* file, char* line) {
  size_t n = 0;
  int c;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (n + 1 < kLineBytes) line[n++] = static_cast<char>(c);
  }
  if (n > 0 && line[n - 1] == '\r') --n;
  line[n] = '\0';
  return any;
}

// Up to two numbers at the start of a line, as "%d %d" or "%f %f" would
// read them (without their undefined overflow); the count read.
int ParseInts(const char* line, long out[2]) {
  int n = 0;
  while (n < 2) {
    char* end = nullptr;
    const long v = std::strtol(line, &end, 10);
    if (end == line) break;
    out[n++] = v;
    line = end;
  }
  return n;
}

int ParseFloats(const char* line, float out[2]) {
  int n = 0;
  while (n < 2) {
    char* end = nullptr;
    const float v = std::strtof(line, &end);
    if (end == line) break;
    out[n++] = std::isfinite(v) ? v : 0.0f;
    line = end;
  }
  return n;
}

int ClampCount(long value) {
  return static_cast<int>(value < 0 ? 0 : (value > kPrtPaperMaxLabels ? kPrtPaperMaxLabels : value));
}

void ReadPair(FILE* file, float* a, float* b) {
  char line[kLineBytes];
  float v[2];
  if (!ReadLine(file, line)) return;
  const int n = ParseFloats(line, v);
  if (n >= 1) *a = v[0];
  if (n >= 2) *b = v[1];
}

}  // namespace

int PrtReadPaperList(const char* path, PrtPaper* table) {
  for (int i = 0; i < kPrtPaperMax; ++i) table[i].name[0] = '\0';
  FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  int count = 0;
  char line[kLineBytes];
  while (count < kPrtPaperMax && ReadLine(file, line)) {
    if (std::strncmp(line, "paper", 5) != 0) continue;
    PrtPaper paper;
    std::memset(&paper, 0, sizeof paper);
    if (ReadLine(file, line)) DbcsCopy(paper.name, sizeof paper.name, line);
    if (ReadLine(file, line)) {
      long counts[2];
      const int n = ParseInts(line, counts);
      if (n >= 1) paper.across = ClampCount(counts[0]);
      if (n >= 2) paper.rows = ClampCount(counts[1]);
    }
    ReadPair(file, &paper.leftMargin, &paper.topMargin);
    ReadPair(file, &paper.labelWidth, &paper.labelHeight);
    ReadPair(file, &paper.pitchAcross, &paper.pitchDown);
    table[count++] = paper;
  }
  std::fclose(file);
  return count;
}

int PrtLoadPaperList(const char* programFolder) {
  char path[512];
  std::snprintf(path, sizeof path, "%ssprint.par", programFolder);
  return PrtReadPaperList(path, g_PrtPapers);
}
