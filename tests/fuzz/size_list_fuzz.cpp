// Fuzz target of the pen-size and canvas-size lists pensize.dat and
// canvsize.dat: the input is written as both text files of a scratch
// program folder and read. Every entry before the end mark must be within
// its sides, the list must end within its 50 entries, and the lists written
// back must read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/model/app_state.h"
#include "frame/settings/settings_lists.h"
#include "tests/fuzz/fuzz_folder.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckList(const int32_t* widths, const int32_t* heights, int32_t largest) {
  int i = 0;
  for (; i < kSizeListMax && widths[i] >= 0; ++i)
    Check(widths[i] >= 1 && widths[i] <= largest && heights[i] >= 1 && heights[i] <= largest);
  Check(i <= kSizeListMax);
  if (i == kSizeListMax) Check(widths[kSizeListMax] < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = FuzzFolder();
  if (folder.empty() || !FuzzWriteFile("pensize.dat", data, size) || !FuzzWriteFile("canvsize.dat", data, size))
    return 0;
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", folder.c_str());
  AppState& app = g_AppState;
  Check(PenSizeListLoad() == 1 && CanvSizeListLoad() == 1);
  CheckList(app.penSizeWidths, app.penSizeHeights, kPenSizeSideMax);
  CheckList(app.canvSizeWidths, app.canvSizeHeights, kCanvSizeSideMax);

  int32_t pen[2][kSizeListRoom], canv[2][kSizeListRoom];
  std::memcpy(pen[0], app.penSizeWidths, sizeof(pen[0]));
  std::memcpy(pen[1], app.penSizeHeights, sizeof(pen[1]));
  std::memcpy(canv[0], app.canvSizeWidths, sizeof(canv[0]));
  std::memcpy(canv[1], app.canvSizeHeights, sizeof(canv[1]));
  Check(PenSizeListSave() == 1 && CanvSizeListSave() == 1);
  Check(PenSizeListLoad() == 1 && CanvSizeListLoad() == 1);
  // Entries up to the end mark come back; a list that was cut by a negative
  // width ends there again.
  for (int i = 0; i < kSizeListMax && pen[0][i] >= 0; ++i)
    Check(app.penSizeWidths[i] == pen[0][i] && app.penSizeHeights[i] == pen[1][i]);
  for (int i = 0; i < kSizeListMax && canv[0][i] >= 0; ++i)
    Check(app.canvSizeWidths[i] == canv[0][i] && app.canvSizeHeights[i] == canv[1][i]);
  return 0;
}
