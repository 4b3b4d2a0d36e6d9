// The texts that describe a canvas: its window title and the file
// information of the status bar.
#pragma once

#include <cstddef>

struct CanvData;

// String-table ids of the texts.

// The title: the file name (the untitled name as it is, any other path
// shortened for display), a marker ("[倍精度]" when the current plane has a
// high-precision image, else a blank) and the zoom truncated to an integer.
void CanvTitleText(const CanvData* canvas, char* out, size_t capacity);
// The file information: the path, cut to 60 bytes on a character boundary
// and followed by "..." when longer, and the canvas size.
void CanvInfoText(const CanvData* canvas, char* out, size_t capacity);

// Sets the canvas window's title, and sends the file information to the
// status bar as its lasting text.
void CanvSetTitle(CanvData* canvas);
void CanvShowInfo(CanvData* canvas);
