// The bezier drafts: while a canvas is not the active one, its bezier path
// waits in the program folder as "%05d.drf" (the canvas's serial number), a
// file of 122,916 bytes, little-endian: the kind (20011 or 20012) and the
// working shape's box (int32 each), the 5120 nodes of the path (six int32
// each, written whole whatever the node count), then the node count, the
// closed flag, the in-progress count and the selected node (int32 each).
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/select/sel_manager.h"

struct CanvData;

constexpr size_t kDrfBytes = 122916;

// A draft as it is held while read or written.
struct DrfImage {
  int32_t kind;
  int32_t left, top, right, bottom;
  BezieNode nodes[kBezieNodeMax];
  int32_t nodeCount, closed, inProgress, selectedNode;
};

// The file's bytes of a draft, and a draft from a file's bytes. A file
// shorter than a draft, or of another kind than the two bezier kinds, is
// refused (0); bytes after the draft are not read; what a damaged file holds is made safe: the counts are held to the
// nodes there are, the selected node to one of them or -1, and every
// coordinate to a few million pixels around the canvas.
void DrfEncode(const DrfImage& draft, uint8_t* bytes);
int DrfDecode(const uint8_t* bytes, size_t size, DrfImage* draft);

// Writes the canvas's draft when its working shape is a bezier path;
// with clear, the working shape becomes no selection and the path empty
// once the file is written. 0 (nothing changed) when the file cannot be
// made or the shape is no bezier path.
int32_t DrfWrite(CanvData* canvas, int clear);
// Reads the canvas's draft back into the working shape's box and the path;
// with commit the working shape takes its kind, its outline is drawn and it
// is committed. 0 when there is no draft or it is refused.
int32_t DrfRead(CanvData* canvas, int commit);
// Deletes the canvas's draft file.
void DrfDelete(CanvData* canvas);
