/*
 * Holds the text settings' start values and two tables of TrueType faces, and answers lookups from
 * them. The tables take two enumeration passes through TakeFace: with enumPass 0 it only counts,
 * AllocTables then sizes the tables and zeroes the counts, and the second pass stores. The caller
 * switches enumPass between them. Names starting with '@', the vertical faces, go into faceList
 * only, while other names go into both tables.
 */
#include "core/model/text_set.h"

#include <cstdlib>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"

c_TextSet g_TextSet;

void c_TextSet::SetStartValues(const char* uiFace, const char* title) {
  DbcsCopy(face1, sizeof(face1), uiFace);
  DbcsCopy(face2, sizeof(face2), uiFace);
  DbcsCopy(text, sizeof(text), title);
  size = 24;
  supersample = bold = italic = decoratedInUse = angle = textBlur = 0;
  shadowBlur = 3;
  shadowX = shadowY = 4;
  invert = hollow = vertical = shadowOn = 0;
  stickerWidth = 256;
  stickerHeight = 72;
  frameType = 2;
  warpStyle = 0;
  frameThickness = 2;
  shadowR = shadowG = shadowB = 0;
  backingOn = 0;
  backingR = 0;
  backingG = 255;
  backingB = 160;
  frameR = 45;
  frameG = 132;
  frameB = 239;
}

void c_TextSet::TakeFace(const char* name, uint8_t pitchAndFamily, uint8_t charSet, bool trueType) {
  if (!trueType) return;
  bool verticalFace = name[0] == '@';
  // The counts grow from their present values, so they must be 0 when the counting pass starts;
  // FreeTables leaves them so.
  if (enumPass == 0) {
    if (!verticalFace) ++faceTableCount;
    ++faceListCount;
    return;
  }
  // The second pass stores no more faces than the first counted, also when a
  // font was installed in between.
  if (!verticalFace && faceTable && faceTableCount < faceTableCapacity) {
    TextFaceEntry& e = faceTable[faceTableCount++];
    DbcsCopy(e.name, sizeof(e.name), name);
    e.pitchAndFamily = pitchAndFamily;
    e.charSet = charSet;
  }
  if (faceList && faceListCount < faceListCapacity) DbcsCopy(faceList[faceListCount++].name, kTextFaceNameMax, name);
}

bool c_TextSet::AllocTables() {
  // The counts of the counting pass size the tables; freeing any earlier
  // tables resets them, so they are taken first.
  const int tableCount = faceTableCount, listCount = faceListCount;
  FreeTables();
  // Five entries to spare, as the tables were always made.
  faceTable = static_cast<TextFaceEntry*>(std::calloc(static_cast<size_t>(tableCount) + 5, sizeof(TextFaceEntry)));
  faceList = static_cast<TextFaceName*>(std::calloc(static_cast<size_t>(listCount) + 5, sizeof(TextFaceName)));
  // A table that could not be allocated gets capacity 0, so TakeFace stores nothing in it. The
  // other table stays allocated even though the result is false, until FreeTables runs.
  faceTableCapacity = faceTable ? tableCount + 5 : 0;
  faceListCapacity = faceList ? listCount + 5 : 0;
  faceTableCount = faceListCount = 0;
  return faceTable && faceList;
}

void c_TextSet::FreeTables() {
  std::free(faceTable);
  std::free(faceList);
  faceTable = nullptr;
  faceList = nullptr;
  faceTableCapacity = faceListCapacity = 0;
  faceTableCount = faceListCount = 0;
}

void TextSetFree() { g_TextSet.FreeTables(); }

// Gives the '@' form of the face only when faceList holds it, ignoring case, and otherwise the
// face itself. The buffer at out must have room for kTextFaceMax bytes.
void TextVertFace(const char* face, char* out) {
  char vertical[kTextFaceMax];
  vertical[0] = '@';
  DbcsCopy(vertical + 1, sizeof(vertical) - 1, face);
  for (int i = 0; i < g_TextSet.faceListCount && g_TextSet.faceList; ++i) {
    if (CompareNoCase(g_TextSet.faceList[i].name, vertical) == 0) {
      DbcsCopy(out, kTextFaceMax, vertical);
      return;
    }
  }
  DbcsCopy(out, kTextFaceMax, face);
}

namespace {
const TextFaceEntry* FindFace(const char* face) {
  // faceTable has no '@' names, so a vertical face is looked up under its plain name. The match is
  // case-sensitive, and the entry returned is valid only until the tables are freed.
  if (face[0] == '@') ++face;
  for (int i = 0; i < g_TextSet.faceTableCount && g_TextSet.faceTable; ++i)
    if (std::strcmp(g_TextSet.faceTable[i].name, face) == 0) return &g_TextSet.faceTable[i];
  return nullptr;
}
}  // namespace

int TextFaceCharset(const char* face) {
  const TextFaceEntry* e = FindFace(face);
  // An unknown face gives 0, which is also the value of ANSI_CHARSET, so callers cannot tell the
  // two apart.
  return e ? e->charSet : 0;
}

int TextFacePitch(const char* face) {
  const TextFaceEntry* e = FindFace(face);
  return e ? e->pitchAndFamily : 0;
}
