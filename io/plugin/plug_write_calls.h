// The row callbacks through which a writer pulls pixels, and the save of
// the calling thread that they read from: a document (its layers, or rows
// rendered as the canvas shows them, or the indices of a 256-colour
// reduction) or one image. Every call is checked first: an entry, plane or
// row that the save does not have, a span with x0 > x1 or a missing buffer
// gets 0 and nothing written; a span reaching outside the entry is cut to
// it.
#pragma once

#include "core/dib/packed_dib.h"
#include "core/model/plane_data.h"
#include "io/plugin/plug_abi.h"

struct CanvData;
struct c_Vms;

// What the callbacks of one document save read.
struct PlugSaveJob {
  // The part of a plane that an entry covers: its size and where it starts
  // in the plane.
  struct Region {
    int width, height;
    int colOffset, rowOffset;
  };
  CanvData* canvas = nullptr;
  bool layered = false;      // layer rows come from the layers' own images
  // A flat save of a one-layer picture with transparency into a format that
  // keeps it: the rows are the layer's own colour, which the writer puts
  // beside the alpha plane, instead of the picture as the canvas shows it.
  bool ownColour = false;
  // A flat save of a picture of several layers into a format that keeps
  // transparency, as the canvas shows the layers' composite: the alpha plane
  // is the composite's alpha (a pixel no layer covers is clear), and the
  // colour the composite's own, the white the canvas shows through the
  // clear parts taken out again.
  bool compositeAlpha = false;
  int mode = 0;              // 0: the entry the writer names; 1: the current layer
  PackedDib reduced = nullptr;  // palette saves: the 256-colour picture
  uint64_t reducedBytes = 0;    // and the length of its block
  int entries = 0;
  Region region[kLayerMax] = {};
};

// Entry e of a save from plane record plane and the inclusive rectangle
// x0..x1, y0..y1 (x0 < 0: the whole plane): the entry's size, the layer
// record's position, and the region the callbacks read.
void PlugClipRegion(int x0, int y0, int x1, int y1, const PlaneData& plane, PlugImageEntry* entry,
                    PlugLayerEntry* layer, PlugSaveJob::Region* region);

// One save of the calling thread, from construction to destruction.
class PlugWriteScope {
 public:
  explicit PlugWriteScope(const PlugSaveJob* job);
  // One 24-bit (or 8-bit, read as grey) image as entry 0.
  explicit PlugWriteScope(c_Vms* image);
  ~PlugWriteScope();
  PlugWriteScope(const PlugWriteScope&) = delete;
  PlugWriteScope& operator=(const PlugWriteScope&) = delete;

  bool Ready() const;
  const PlugWriteCallbacks* Callbacks() const;

 private:
  void* m_saved;
};
