// The pen-size and canvas-size lists of AppState, kept as text files of the
// program folder (pensize.dat, canvsize.dat): one "width height" line per
// entry. In memory each list is a pair of arrays of kSizeListRoom entries of
// which the first 50 are used; an entry with a negative width ends it.
#pragma once

constexpr int kSizeListMax = 50;
// The sides an entry can have: a pen of the pen-size list, a canvas.
constexpr int kPenSizeSideMax = 100;
constexpr int kCanvSizeSideMax = 30000;

// Read the list file; every line gives the next entry, up to 50. A line that
// does not hold two numbers repeats the entry before it (0 by 0 for the
// first). A negative width ends the list; every other side is held to
// 1..kPenSizeSideMax or 1..kCanvSizeSideMax. Without a file the pen-size
// list is the single entry 1 by 1 and the canvas-size list ten common
// sizes; both then return 0.
int PenSizeListLoad();
int CanvSizeListLoad();

// Write "width height" and CR LF for each entry up to the first negative
// width, at most 50 lines. 0 when the file cannot be written.
int PenSizeListSave();
int CanvSizeListSave();
