// The effects that the effect and camera-effect dialogs offer: one filter
// plug-in DLL in the plug-in folder for each row, whether the row takes a
// parameter file, and the parameter file each row writes before a run.
#pragma once

#include <cstdint>

// A row of an effect table. Only the title's first character is read: "-"
// marks the end row.
struct EffectEntry {
  char title[80];
  char dll[80];  // file name in the plug-in folder
  int32_t blend;  // 1: no parameter file, the result is mixed in by the level
};
static_assert(sizeof(EffectEntry) == 164, "EffectEntry keeps its row layout");

constexpr int kEffectRows = 20;
constexpr int kCameraRows = 6;
constexpr int kEffectLevels = 5;  // level 0..4, shown as 1..5

// Both tables end with a row titled "-".
extern const EffectEntry g_EffectTable[kEffectRows + 1];
extern const EffectEntry g_CameraEffectTable[kCameraRows + 1];

// The number of rows before the end row.
int EffectTableRows(const EffectEntry* table);
// The row, or null when it lies outside the table.
const EffectEntry* EffectTableRow(const EffectEntry* table, int row);

// The paint opacity a blend row runs at: (level + 1) x 255 / 5.
int EffectBlendOpacity(int level);
// Mixes a plug-in's result back into the pixels it was given by the opacity:
// each byte becomes T[before][255 - op] + T[result][op], capped at 255.
void EffectBlendBytes(uint8_t* result, const uint8_t* before, uint64_t count, int opacity);
