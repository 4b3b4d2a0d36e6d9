// Levels: the histogram of the current plane, the black, mid and white
// handles with the limits of their drags, and the mapping they define.
#pragma once

#include <cstdint>

struct CanvData;
struct c_Vms;

enum HistgChannel { kHistgBrightness = 0, kHistgRed = 1, kHistgGreen = 2, kHistgBlue = 3 };
enum HistgHandle { kHistgBlack = 0, kHistgMid = 1, kHistgWhite = 2 };

struct HistgLevels {
  int32_t black, mid, white;
  int32_t channel;
};

// 0, 128, 255; the channel is kept.
void HistgResetLevels(HistgLevels* levels);
// The mapping: black to 0, mid to 127, white to 255.
int HistgMap(const HistgLevels& levels, int v);
// The level of a pixel (blue, green, red) by the channel.
int HistgLevelOf(int channel, const uint8_t* pixel);

// The counts of the current plane's levels by the channel (an 8-bit plane
// read as grey pixels); returns the largest count (0 without a plane).
int32_t HistgCount(CanvData* canvas, int channel, int32_t counts[256]);

// The handle at graph column x (within 4 of level + 8), or -1.
int HistgHitHandle(const HistgLevels& levels, int x);
// The handle set to the level with the limits of a drag.
void HistgSetHandle(HistgLevels* levels, int handle, int level);
// After a drag of black or white, mid keeps its relative place between
// them: d0 and d1 are the distances taken when the drag started.
void HistgDragEnd(HistgLevels* levels, int handle, int d0, int d1);

// Maps a row of pixels in place; weights null means full weight.
void HistgMapRow(const HistgLevels& levels, uint8_t* pixels, const uint8_t* weights, int count);
// Target 0: source into target (32-bit images of one size) at full weight.
// Target 1: the current plane in place, weighted by the selection and the
// paint opacity only. 1, or 0 when there is nothing to work on.
int HistgApply(int target, const HistgLevels& levels, CanvData* canvas, c_Vms* source, c_Vms* preview);
