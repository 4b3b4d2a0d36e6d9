// The size lists of the pen-size and canvas-size list dialogs (parallel
// arrays of widths and heights, 50 slots used, a negative width ending the
// list) and the number columns of the number-list dialog. Pure functions.
#pragma once

#include <cstdint>

constexpr int kSizeListSlots = 50;
// A new pair goes to the first free slot only up to this index; the list
// then tells the user that it is full.
constexpr int kSizeListLastInsert = 45;

// Entries before the first negative width (at most 50).
int SizeListCount(const int32_t* widths);
// Adds a pair: an equal pair already listed is written over itself,
// otherwise the pair goes to the first free slot. Then the list is sorted
// by width, heights moving with their widths. 1 when added or already
// there, 0 when the first free slot lies beyond kSizeListLastInsert (the
// list is unchanged).
int SizeListInsert(int32_t* widths, int32_t* heights, int width, int height);
// Removes entry index (ignored outside the list): the later ones move up
// and the last slot becomes free.
void SizeListDelete(int32_t* widths, int32_t* heights, int index);

// One column of a table of 50 number pairs: the values up to the first
// negative one, and the removal of one of them (the later ones move up, the
// last becomes free).
int NumberColumnCount(const int32_t (*table)[2], int column);
void NumberColumnDelete(int32_t (*table)[2], int column, int index);
