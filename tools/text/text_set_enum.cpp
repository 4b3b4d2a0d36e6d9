// Builds the font tables from the system's font families.
#include <windows.h>

#include "core/model/text_set.h"
#include "frame/controls/frame_windows.h"
#include "frame/controls/strings.h"
#include "res/ids.h"

namespace {

// Passes one family on to the set that travels in the callback's data; returning 1 keeps the
// enumeration going.
int CALLBACK TakeFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM data) {
  c_TextSet* set = reinterpret_cast<c_TextSet*>(data);
  set->TakeFace(font->lfFaceName, font->lfPitchAndFamily, font->lfCharSet, (fontType & TRUETYPE_FONTTYPE) != 0);
  return 1;
}

}  // namespace

// Enumerates the families twice, as pass 0 before the tables are allocated and as pass 1 after.
// Without a DC or without tables the start values still stand.
void TextSetInit() {
  c_TextSet& set = g_TextSet;
  set.SetStartValues(LoadStr(IDS_UI_FACE), kAppTitle);
  set.FreeTables();
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  set.enumPass = 0;
  EnumFontFamiliesA(dc, nullptr, TakeFamily, reinterpret_cast<LPARAM>(&set));
  if (set.AllocTables()) {
    set.enumPass = 1;
    EnumFontFamiliesA(dc, nullptr, TakeFamily, reinterpret_cast<LPARAM>(&set));
  } else {
    set.FreeTables();
  }
  ReleaseDC(nullptr, dc);
}
