#include "frame/settings/settings_lists.h"

#include <cstdio>

#include "core/base/str_util.h"
#include "core/model/app_state.h"
#include "frame/settings/settings_file.h"

namespace {

static_assert(kSizeListMax < kSizeListRoom, "the size lists keep room for their end mark");

struct SizeList {
  int32_t* widths;
  int32_t* heights;
  int32_t largest;  // the largest side the program can use
};

SizeList PenSizes() { return {g_AppState.penSizeWidths, g_AppState.penSizeHeights, kPenSizeSideMax}; }
SizeList CanvSizes() { return {g_AppState.canvSizeWidths, g_AppState.canvSizeHeights, kCanvSizeSideMax}; }

int32_t Side(int32_t value, int32_t largest) { return value < 1 ? 1 : value > largest ? largest : value; }

void ResetList(SizeList list) {
  for (int i = 0; i < kSizeListRoom; ++i) list.widths[i] = list.heights[i] = -1;
  list.widths[0] = list.heights[0] = 1;
}

// Reads the file into a reset list. 0 when it does not open.
int LoadList(SizeList list, const char* name) {
  ResetList(list);
  char path[kPathMax];
  if (!SettingsPath(path, g_AppState.programFolder, name)) return 0;
  SettingsTextReader reader(path);
  if (!reader.IsOpen()) return 0;
  char line[SettingsTextReader::kLineMax + 1];
  int32_t width = 0, height = 0;
  for (int i = 0; i < kSizeListMax && reader.NextLine(line); ++i) {
    ScanIntPair(line, &width, &height);  // keeps the previous pair when the line holds none
    // A negative width ends the list; every other side is held to what the
    // program can use.
    list.widths[i] = width < 0 ? width : Side(width, list.largest);
    list.heights[i] = Side(height, list.largest);
  }
  return 1;
}

int SaveList(SizeList list, const char* name) {
  char path[kPathMax];
  if (!SettingsPath(path, g_AppState.programFolder, name)) return 0;
  // 50 lines of two ints with a blank and CR LF.
  char text[kSizeListMax * 26];
  int length = 0;
  for (int i = 0; i < kSizeListMax && list.widths[i] >= 0; ++i)
    length += std::snprintf(text + length, sizeof(text) - length, "%d %d\r\n", static_cast<int>(list.widths[i]),
                            static_cast<int>(list.heights[i]));
  return SettingsFileWrite(path, text, static_cast<uint32_t>(length));
}

// Common picture sizes offered when the canvas-size list was never saved.
const int32_t kBuiltInCanvSizes[][2] = {{32, 32},   {64, 64},   {128, 128},  {256, 256},   {640, 400},
                                        {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};

}  // namespace

int PenSizeListLoad() { return LoadList(PenSizes(), "pensize.dat"); }

int CanvSizeListLoad() {
  SizeList list = CanvSizes();
  if (LoadList(list, "canvsize.dat")) return 1;
  int i = 0;
  for (const auto& size : kBuiltInCanvSizes) {
    list.widths[i] = size[0];
    list.heights[i] = size[1];
    ++i;
  }
  return 0;
}

int PenSizeListSave() { return SaveList(PenSizes(), "pensize.dat"); }
int CanvSizeListSave() { return SaveList(CanvSizes(), "canvsize.dat"); }
