// The text settings of the text tool and the font tables built at start-up
// from the TrueType faces installed in the system: a list of every face
// name (vertical "@" faces included) and a table of the horizontal faces with
// their pitch-and-family and character-set bytes, which the program's text
// drawing uses to build its fonts.
#pragma once

#include <cstdint>

// Face names hold at most 34 bytes and the zero in the tables.
constexpr int kTextFaceNameMax = 35;
// Buffers that receive a face name (an at-sign, the name and the zero).
constexpr int kTextFaceMax = 256;

struct TextFaceEntry {
  char name[kTextFaceNameMax];
  uint8_t pitchAndFamily;
  uint8_t charSet;
};
static_assert(sizeof(TextFaceEntry) == 37, "TextFaceEntry is 37 bytes");

struct TextFaceName {
  char name[kTextFaceNameMax];
};
static_assert(sizeof(TextFaceName) == 35, "face list entries are 35 bytes");

class c_TextSet {
 public:
  TextFaceName* faceList;    // every TrueType face
  TextFaceEntry* faceTable;  // TrueType faces whose name has no leading "@"
  char face1[256];           // face of Latin text, also of plain text
  char face2[256];           // face of Japanese text
  int32_t size;              // plain text: font height in pixels
  int32_t faceListCount;
  int32_t faceTableCount;
  char text[256];  // lines separated by CR LF
  int32_t supersample;
  int32_t bold;
  int32_t italic;
  int32_t decoratedInUse;
  int32_t angle;
  int32_t textBlur;
  int32_t shadowBlur;
  int32_t shadowX, shadowY;
  int32_t invert;
  int32_t hollow;
  int32_t vertical;
  int32_t shadowOn;
  int32_t stickerWidth, stickerHeight;
  int32_t frameType;  // 0 none, 1 circle, 2 rectangle
  int32_t warpStyle;
  int32_t frameThickness;
  int32_t shadowR, shadowG, shadowB;
  int32_t backingOn;
  int32_t backingR, backingG, backingB;
  int32_t frameR, frameG, frameB;
  int32_t enumPass;  // 0 while counting faces, 1 while storing them
  int32_t faceListCapacity, faceTableCapacity;

  // Start values of the settings, with both faces set to uiFace and the text
  // to title; the tables are left alone.
  void SetStartValues(const char* uiFace, const char* title);
  // One face reported by the enumeration, in the current pass.
  void TakeFace(const char* name, uint8_t pitchAndFamily, uint8_t charSet, bool trueType);
  // Between the passes: allocates both tables for the counted faces and
  // resets the counts. False when memory is short (the tables stay empty).
  bool AllocTables();
  void FreeTables();
};

extern c_TextSet g_TextSet;

// Exit: frees the tables, which the text tools fill at start-up from the
// system's font families (TextSetInit, tools/text/text.h).
void TextSetFree();

// out (kTextFaceMax bytes) := "@" + face when the face list holds that
// vertical face (ignoring case), else the face itself.
void TextVertFace(const char* face, char* out);
// The bytes stored for the face in the face table (a leading "@" skipped,
// names compared exactly); 0 when the face is not in the table.
int TextFaceCharset(const char* face);
int TextFacePitch(const char* face);
