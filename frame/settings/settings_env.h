// The saved settings block env_.env with the palette (palette/pal.env) and
// the recent files (fhist.dat) that are read and written with it.
#pragma once

#include <cstdint>

#include "core/model/env_data.h"

// The colour panel's palette: the exact image of pal.env. Its first 2,688
// bytes are 56 swatches of 48 bytes, each starting with its red, green and
// blue as 32-bit ints (held to 0..255 when read); the rest is carried
// unchanged.
constexpr int kPaletteDataBytes = 18560;
constexpr int kPaletteSwatches = 56;
constexpr int kPaletteSwatchBytes = 48;
struct PaletteData {
  uint8_t raw[kPaletteDataBytes];
};
static_assert(sizeof(PaletteData) == 18560, "pal.env is 18,560 bytes");
extern PaletteData g_PaletteData;

// Shown flags of the 15 entries of the main tool bar, ended by -1; the tool
// bar lays its buttons out by them.
extern int32_t g_ToolBarShown[kToolBarEntryCount + 1];

// Reads env_.env of the folder (env_2.env when env_.env does not open) into
// a zeroed EnvData, then pal.env and the recent files; applies the limits
// and fixed values of the block and hands the tool-bar flags and the colour
// model on. Returns 1, or 0 when neither settings file opened (the
// defaults then stand).
int EnvLoad(const char* programFolder);

// Puts the state of the run that the block keeps back into EnvData: the
// current colour and pen, the tool-bar flags and the colour model. The
// panel placements are stored by EnvSave, which needs their windows.
void EnvStoreState();

// Writes env_.env, then pal.env, then the recent files. Returns 0 as soon as
// env_.env or pal.env cannot be written (the files after it are then left as
// they are), else 1. env_2.env is never written.
int EnvWriteFiles(const char* programFolder);
