// Fuzz target of the palette file: the input is written as palette\pal.env
// of a scratch program folder and read by the settings reader, then every
// swatch is painted and taken as the colour panel does (its colour becomes
// the current colour, from which the other models, the picker's sliders and
// its box text are made) and stored back. Any bytes must give colours within
// their ranges and never a read or write outside memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "core/model/app_state.h"
#include "core/plat/plat.h"
#include "frame/controls/cur_color.h"
#include "frame/panels/palette_swatch.h"
#include "frame/panels/picker_calc.h"
#include "frame/settings/settings_env.h"

namespace {

// The scratch program folder with its trailing separator.
const char* Folder() {
  static char folder[kPlatMaxPath];
  if (!folder[0]) {
    char temp[200];
    if (!PlatTempFolder(temp, sizeof(temp))) temp[0] = 0;
    std::snprintf(folder, sizeof(folder), "%slumivo-pal-fuzz-%d%c", temp, static_cast<int>(getpid()),
                  kPlatPathSeparator);
    PlatFolderCreate(folder);
  }
  return folder;
}

bool InRange(int v, int high) { return v >= 0 && v <= high; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char path[kPlatMaxPath];
  std::snprintf(path, sizeof(path), "%spalette%cpal.env", Folder(), kPlatPathSeparator);
  EnvLoad(Folder());  // makes the palette folder
  PlatFileDelete(path);
  PlatFile file = PlatFileCreate(path);
  if (file == kPlatNoFile) return 0;
  const bool written = PlatFileWriteAt(file, 0, data, static_cast<uint32_t>(size)) == size;
  PlatFileClose(file);
  if (!written) return 0;
  EnvLoad(Folder());

  for (int k = 0; k < kSwatchCount; ++k) {
    const SwatchColor swatch = PalSwatchColor(g_PaletteData, k);
    if (!InRange(swatch.r, 255) || !InRange(swatch.g, 255) || !InRange(swatch.b, 255)) std::abort();
    CurColorRec& c = g_AppState.paint.CurColor;
    c.r = swatch.r;
    c.g = swatch.g;
    c.b = swatch.b;
    SetCurColor(kColorFromRgb);
    if (!InRange(c.hsvH, 359) || !InRange(c.hsvS, 255) || !InRange(c.hlsH, 359) || !InRange(c.c, 255)) std::abort();
    for (int model = 0; model < 4; ++model)
      for (int channel = 0; channel < 3; ++channel) {
        int r, g, b;
        PickerSliderColour(model, channel, PickerSliderColumnValue(k, kSwatchCount), c, &r, &g, &b);
        if (!InRange(r, 255) || !InRange(g, 255) || !InRange(b, 255)) std::abort();
      }
    char text[128];
    PickerBoxText(c, 1, text, sizeof(text));
    PalSwatchStore(g_PaletteData, kSwatchCount - 1 - k, swatch);
  }
  PlatFileDelete(path);
  return 0;
}
