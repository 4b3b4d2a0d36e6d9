// Two small record files of the program folder: the start folder of the file
// dialogs (initdir.dat, 265 bytes) and the pen presets (pen.dat, 100
// records of 64 bytes).
#pragma once

#include "core/model/paint_records.h"

constexpr int kPenTableBytes = kPenPresetCount * static_cast<int>(sizeof(PenPreset));
static_assert(kPenTableBytes == 6400, "pen.dat is 6,400 bytes");

// The pen presets; the paint tools choose and edit them.
extern PenPreset g_PenPresets[kPenPresetCount];

// Reads initdir.dat into the start folder of AppState, which always ends
// within its 265 bytes (a path cut there loses a half character). Without
// the file the start folder is empty and the result 0.
int InitDirLoad();
// Writes the 265 bytes of the start folder; 0 when the file cannot be
// written.
int InitDirSave();

// Reads pen.dat into the presets, each whole record in its place (a record
// the file does not reach whole keeps what it held), then holds every
// preset to its ranges: shape 0..4, radii 1..127 (a radius that is not a
// number becomes 1). Without the file (result 0) the presets are checked
// all the same.
int PenTableLoad();
// Writes the 100 presets; 0 when the file cannot be written.
int PenTableSave();
