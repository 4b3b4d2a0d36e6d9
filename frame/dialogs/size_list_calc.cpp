/*
 * Keeps fixed lists of 50 slots packed: entries come first and a negative value ends them, so the
 * operations begin by counting up to that mark. Deletion moves later entries up and writes -1 into
 * the last slot. Insertion relies on the slots after the entries holding negative widths already.
 */
#include "frame/dialogs/size_list_calc.h"

#include <utility>

int SizeListCount(const int32_t* widths) {
  int n = 0;
  while (n < kSizeListSlots && widths[n] >= 0) ++n;
  return n;
}

int SizeListInsert(int32_t* widths, int32_t* heights, int width, int height) {
  const int count = SizeListCount(widths);
  int slot = count;
  for (int i = 0; i < count; ++i)
    if (widths[i] == width && heights[i] == height) slot = i;
  // With 45 entries a new pair goes to slot 45; with 46 it would need slot 46 and is refused
  // before anything is written.
  if (slot > kSizeListLastInsert) return 0;
  widths[slot] = width;
  heights[slot] = height;
  const int sorted = slot == count ? count + 1 : count;
  // Exchange sort by width ascending.
  for (int i = 0; i < sorted; ++i)
    for (int j = i + 1; j < sorted; ++j)
      if (widths[j] < widths[i]) {
        std::swap(widths[i], widths[j]);
        std::swap(heights[i], heights[j]);
      }
  return 1;
}

void SizeListDelete(int32_t* widths, int32_t* heights, int index) {
  const int count = SizeListCount(widths);
  if (index < 0 || index >= count) return;
  for (int i = index; i + 1 < kSizeListSlots; ++i) {
    widths[i] = widths[i + 1];
    heights[i] = heights[i + 1];
  }
  widths[kSizeListSlots - 1] = -1;
  heights[kSizeListSlots - 1] = -1;
}

int NumberColumnCount(const int32_t (*table)[2], int column) {
  int n = 0;
  while (n < kSizeListSlots && table[n][column] >= 0) ++n;
  return n;
}

void NumberColumnDelete(int32_t (*table)[2], int column, int index) {
  if (index < 0 || index >= NumberColumnCount(table, column)) return;
  for (int i = index; i + 1 < kSizeListSlots; ++i) table[i][column] = table[i + 1][column];
  table[kSizeListSlots - 1][column] = -1;
}
