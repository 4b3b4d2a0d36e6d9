// The clipboard: copying the selected part of a plane and pasting pictures,
// selection areas and alpha. A copy puts the rectangle's colours (or the
// plane's values) as CF_DIB beside the program's own formats
// "Zelko_Transp" (the layer's effective alpha) and "Zelko_SelArea" (the
// selection mask); a paste reads a CF_DIB of any program through the
// temporary BMP file "clip.tmp" of the work folder, which it deletes. The
// clipboard is opened with the main frame as owner and closed before each
// call returns. The blocks themselves are built and read in clip_dib.h.
#pragma once

#include <cstdint>

struct CanvData;
struct c_Vms;

// Copies the selected part of the current plane to the clipboard (the whole
// canvas when nothing or only an outline is selected). 1 when the clipboard
// took the bitmap; 0 when it was left as it was (a bitmap that memory
// cannot hold is refused with the memory message).
int ClipCopy(CanvData* canvas);
// The kinds of copy of an inclusive canvas rectangle: the colour plane with
// its alpha and selection area, the alpha plane, or mask plane 2..7 of the
// current layer, each with the selection area. 1 when the clipboard took
// the bitmap, 0 for an empty rectangle or when the bitmap cannot be made
// (which the memory message says).
int ClipCopyImage(CanvData* canvas, int x0, int y0, int x1, int y1);
int ClipCopyAlpha(CanvData* canvas, int x0, int y0, int x1, int y1);
int ClipCopyPlane(CanvData* canvas, int x0, int y0, int x1, int y1, int plane);

// The largest bitmap a copy hands to the clipboard, in bytes: the block is
// one piece of the process's memory beside the page cache, so a larger copy
// is refused with the memory message before memory is taken (outside NT a
// colour copy of more than 16,384,000 bytes). 512 MB unless a test sets
// another; returns the previous limit.
uint64_t ClipSetBlockLimit(uint64_t bytes);

// 1 when the clipboard holds a device-independent bitmap that a paste can
// read, with its size and depth; else 0.
int ClipGetDibInfo(int* width, int* height, int* bits);
// A new 32-bit paged image of the clipboard's picture with its resolution,
// or null when there is none or it cannot be read; the caller frees it.
c_Vms* ClipPasteImage();
// New 8-bit paged images of the program's own formats, or null when the
// clipboard lacks the format or its bitmap cannot be read.
c_Vms* ClipPasteSelArea();
c_Vms* ClipPasteTransp();
c_Vms* ClipPasteMask();
