// flt_faulty.dll: a filter plug-in that misbehaves on purpose, for the
// host's tests only (it is never shipped). The environment variable
// LUMIVO_FAULTY_MODE picks what it does:
//   (unset)   kind 10; inverts every row through the callbacks
//   kind11    kind 11; the same
//   kind-1    kind -1 (a host must not run it; FilterProc would invert a
//             packed bitmap)
//   outside   kind 10; rows -3, height and height + 100 and spans from -50
//             to width + 50, then the inversion
//   reversed  kind 10; spans with x1 < x0, then the inversion
//   hugex1    kind 10; a span from 0 to INT32_MAX with a buffer of one row,
//             then the inversion
//   yminus1   kind 10; row -1, then the inversion
//   planes    kind 10; rows of the planes 0, 1, 7 and -5 read and written
//   probe     kind 10; writes a pattern into every row and into the planes 0
//             and 1, reads each back and logs the rows that came back
//             different: "probe=rows:N,planes:M" (0 and 0 when exact)
//   widen     kind 10; writes width + 40 and height + 20 into the size
//             record it was given, then inverts rows and planes of that size
// Built with LUMIVO_FAULTY_NO_PROC it is flt_noproc.dll, which exports
// FilterGetTitle (kind 2) and no FilterProc.
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "effects/filter/filter_abi.h"
#include "plugins/filter/kernel/filter_hook.h"

namespace {
#ifndef LUMIVO_FAULTY_NO_PROC
#define LUMIVO_FAULTY_RUNS
#endif

[[maybe_unused]] std::string Mode() {
  char mode[64];
  const DWORD length = GetEnvironmentVariableA("LUMIVO_FAULTY_MODE", mode, sizeof(mode));
  return length > 0 && length < sizeof(mode) ? mode : "";
}

int32_t Kind() {
#ifdef LUMIVO_FAULTY_NO_PROC
  return FILTER_KIND_BITMAP;
#else
  const std::string mode = Mode();
  if (mode == "kind11") return 11;
  if (mode == "kind-1") return -1;
  return FILTER_KIND_LINE;
#endif
}

#ifdef LUMIVO_FAULTY_RUNS
void Log(const char* span, int32_t width, int32_t height, const std::string& extra) {
  FilterHookRecord record;
  record.name = "flt_faulty";
  record.kind = Kind();
  record.span = span;
  record.width = width;
  record.height = height;
  const std::string word = "mode=" + (Mode().empty() ? std::string("line") : Mode()) + (extra.empty() ? "" : " " + extra);
  record.extra = word.c_str();
  FilterHookWrite(record);
}

void Invert(const FilterLineInfo& info, const FilterPutTable& put, const FilterGetTable& get) {
  std::vector<uint8_t> row(3 * static_cast<size_t>(info.width));
  for (int32_t y = 0; y < info.height; ++y) {
    get.getLine(y, 0, info.width - 1, row.data());
    for (uint8_t& v : row) v = static_cast<uint8_t>(255 - v);
    put.putLine(y, 0, info.width - 1, row.data());
  }
}

// The pattern of the probe: distinct in each row, column and channel.
uint8_t Pattern(int32_t x, int32_t y, int32_t c) { return static_cast<uint8_t>(x * 7 + y * 13 + c * 50 + 1); }

std::string Probe(const FilterLineInfo& info, const FilterPutTable& put, const FilterGetTable& get) {
  const size_t w = static_cast<size_t>(info.width);
  std::vector<uint8_t> row(3 * w), back(3 * w), plane(w), planeBack(w);
  int badRows = 0, badPlanes = 0;
  for (int32_t y = 0; y < info.height; ++y) {
    for (size_t x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) row[3 * x + c] = Pattern(static_cast<int32_t>(x), y, c);
    put.putLine(y, 0, info.width - 1, row.data());
    std::memset(back.data(), 0, back.size());
    get.getLine(y, 0, info.width - 1, back.data());
    badRows += back != row;
    for (int32_t p = 0; p < 2; ++p) {
      for (size_t x = 0; x < w; ++x) plane[x] = Pattern(static_cast<int32_t>(x), y, 3 + p);
      put.putPlaneLine(y, 0, info.width - 1, plane.data(), 0, p);
      std::memset(planeBack.data(), 0, planeBack.size());
      get.getPlaneLine(y, 0, info.width - 1, planeBack.data(), 0, p);
      badPlanes += planeBack != plane;
    }
  }
  return "probe=rows:" + std::to_string(badRows) + ",planes:" + std::to_string(badPlanes);
}

void Misbehave(const std::string& mode, const FilterLineInfo& info, const FilterPutTable& put,
               const FilterGetTable& get) {
  const int32_t w = info.width, h = info.height;
  // Room for the widest span asked for below (101 pixels beyond the row).
  std::vector<uint8_t> wide(3 * (static_cast<size_t>(w) + 101), 0x80), narrow(3 * static_cast<size_t>(w), 0x80);
  if (mode == "outside") {
    for (int32_t y : {-3, h, h + 100}) {
      get.getLine(y, 0, w - 1, wide.data());
      put.putLine(y, 0, w - 1, wide.data());
    }
    get.getLine(0, -50, w + 50, wide.data());
    put.putLine(0, -50, w + 50, wide.data());
  } else if (mode == "reversed") {
    get.getLine(0, w - 1, 0, narrow.data());
    put.putLine(0, w - 1, 0, narrow.data());
    put.putLine(1, 5, 4, narrow.data());
  } else if (mode == "hugex1") {
    get.getLine(0, 0, INT32_MAX, narrow.data());
    put.putLine(0, 0, INT32_MAX, narrow.data());
  } else if (mode == "yminus1") {
    get.getLine(-1, 0, w - 1, narrow.data());
    put.putLine(-1, 0, w - 1, narrow.data());
  } else if (mode == "widen") {
    std::vector<uint8_t> plane(static_cast<size_t>(w), 0x40);
    for (int32_t y = 0; y < h; ++y) {
      put.putPlaneLine(y, 0, w - 1, plane.data(), 0, 0);
      get.getPlaneLine(y, 0, w - 1, plane.data(), 0, 0);
    }
  } else if (mode == "planes") {
    for (int32_t plane : {0, 1, 7, -5}) {
      get.getPlaneLine(0, 0, w - 1, narrow.data(), 0, plane);
      put.putPlaneLine(0, 0, w - 1, narrow.data(), 0, plane);
    }
    return;
  }
  Invert(info, put, get);
}
#endif
}  // namespace

extern "C" {
int32_t __cdecl FilterGetTitle(HWND, char* title, int32_t* aux, int32_t* kind) {
  if (title) std::snprintf(title, FILTER_TITLE_SIZE, "faulty");
  if (aux) *aux = 0;
  if (kind) *kind = Kind();
  return 1;
}

#ifdef LUMIVO_FAULTY_RUNS
// Kind -1 declares the bitmap form; every other mode the row form. Both
// take the same first argument slots, so one export serves: a packed bitmap
// arrives where the line info would.
int32_t __cdecl FilterProc(HWND, void* first, FilterPutTable* put, FilterGetTable* get, const char*, void*) {
  const std::string mode = Mode();
  if (mode == "kind-1") {
    uint8_t* packed = static_cast<uint8_t*>(first);
    int32_t w = 0, h = 0;
    std::memcpy(&w, packed + 4, 4);
    std::memcpy(&h, packed + 8, 4);
    Log("bitmap", w, h, "");
    const size_t bytes = static_cast<size_t>((w * 24 + 31) / 32 * 4) * static_cast<size_t>(h < 0 ? -h : h);
    for (size_t i = 0; i < bytes; ++i) packed[40 + i] = static_cast<uint8_t>(255 - packed[40 + i]);
    return 1;
  }
  const FilterLineInfo* info = static_cast<const FilterLineInfo*>(first);
  if (!info || !put || !get || info->width <= 0 || info->height <= 0) {
    Log("line", 0, 0, "refused");
    return 0;
  }
  if (mode == "probe") {
    Log("line", info->width, info->height, Probe(*info, *put, *get));
    return 1;
  }
  Log("line", info->width, info->height, "");
  if (mode == "widen") {
    FilterLineInfo* record = static_cast<FilterLineInfo*>(first);
    record->width += 40;
    record->height += 20;
  }
  Misbehave(mode, *info, *put, *get);
  return 1;
}
#endif
}
