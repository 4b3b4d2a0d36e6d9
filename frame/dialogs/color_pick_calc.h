// The values of the colour picker and its pocket file: the pockets and the
// file coldlg.dat that keeps them between runs, the scale between stored
// and shown values, and the arithmetic of the hue-by-saturation field and
// the ramps (where a value's mark stands, which value a point gives).
// Pure functions; the dialog's window side is in color_dlg.h.
#pragma once

#include <cstddef>
#include <cstdint>

// coldlg.dat: 30 little-endian words, no header. Words 0..19 are the
// pockets (0x00BBGGRR); words 20..29 mean nothing to the program and are
// written back as they were read.
constexpr int kPocketCount = 20;
constexpr int kPocketWords = 30;
constexpr uint32_t kPocketFileBytes = kPocketWords * 4;

// Overwrites the words that the bytes hold whole (a short file fills only
// those; bytes past the 30th word are ignored). Returns the words taken.
int PocketParse(const uint8_t* bytes, size_t size, uint32_t* words);
// The 120 bytes of the file.
void PocketSerialize(const uint32_t* words, uint8_t* out);
// Reads the file over the words; a missing file changes nothing. Returns
// the words taken (0 when the file did not open).
int PocketLoad(const char* path, uint32_t* words);
// Writes the 120 bytes as a new file that then replaces the old one; 1 when
// the file holds them.
int PocketSave(const char* path, const uint32_t* words);

// The pocket word of a colour and its components.
inline uint32_t PocketWord(int red, int green, int blue) {
  return static_cast<uint32_t>(blue & 255) << 16 | static_cast<uint32_t>(green & 255) << 8 |
         static_cast<uint32_t>(red & 255);
}
inline void PocketColour(uint32_t word, int* red, int* green, int* blue) {
  *red = word & 255;
  *green = (word >> 8) & 255;
  *blue = (word >> 16) & 255;
}

// Stored 0..255 to what the field shows, and back: per cent when percent is
// set, else unchanged.
int PickShown(int stored, bool percent);
int PickStored(int shown, bool percent);

// The caption: at most 51 bytes of the title, cut on a character boundary,
// into out (52 bytes).
constexpr int kPickTitleBytes = 52;
void PickTitle(const char* title, char* out);

// Columns and rows of a control of `size` pixels map onto 0..range: the
// mark of a value, and the value of a point clamped to 0..range. A control
// under 2 pixels holds one column, at 0, which stands for every value.
int PickMarkPos(int value, int range, int size);
int PickValueAt(int pos, int range, int size);
// The painted value of column or row pos: pos * 255 / (size - 1), at most
// 255 (0 for a control of one pixel).
int PickRampLevel(int pos, int size);

// The working colour of the dialog, in both models.
struct PickColour {
  int32_t red, green, blue;         // 0..255
  int32_t hue;                      // 0..359
  int32_t saturation, value;        // 0..255
};
// Hue, saturation and value from red, green and blue, and the reverse.
void PickFromRgb(PickColour* c);
void PickFromHsv(PickColour* c);
