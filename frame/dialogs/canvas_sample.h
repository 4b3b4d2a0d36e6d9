// Small pictures of a canvas for the previews of the dialogs: the
// composited canvas sampled by nearest pixel, one composited row at a time,
// so that a preview of a 30,000-pixel canvas costs a few rows, not the
// whole picture. Pure functions over the document.
#pragma once

struct CanvData;
struct DibRec;

// The size of a sample of a width x height picture that fits maxWidth x
// maxHeight keeping the aspect (a picture that fits keeps its size); each
// side at least 1.
void CanvSampleSize(int width, int height, int maxWidth, int maxHeight, int* outWidth, int* outHeight);
// The source row or column of sample index i of count, over size: i * (size
// - 1) / (count - 1), 0 for a sample of one row or column.
int CanvSampleIndex(int i, int count, int size);
// The canvas composited over white (as seen, without overlays) and sampled
// into a new 32-bit record of the given size; null when it cannot be made.
DibRec* CanvSampleComposite(CanvData* canvas, int width, int height);
