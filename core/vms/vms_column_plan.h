// A list of columns planned once for reads of many rows of one tiled store:
// what a zoomed-out view shows of every row of a tile. The list is checked
// (never decreasing, inside the row) and cut at the tiles' edges when it is
// planned, so that reading a row only copies.
#pragma once

#include <vector>

struct VmsColumnPlan {
  struct Run {
    int tx;     // the tile column the run lies in
    int first;  // its first entry, in offsets and in what a read gives
    int count;
  };
  std::vector<int> offsets;  // each column's place in its tile's row, in pixels
  std::vector<Run> runs;
  // The shape of the store the plan was made for: a read through a plan
  // made for another shape is refused.
  int unitBytes = 0;
  int rowUnits = 0;

  // Empty, keeping the memory for the next plan.
  void Clear() {
    offsets.clear();
    runs.clear();
    unitBytes = rowUnits = 0;
  }
};
