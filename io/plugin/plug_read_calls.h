// The row callbacks through which a reader delivers pixels, and the load
// state of the calling thread that they write into: the planes of a
// document, one colour image with its alpha, or a shrinking preview. Every
// call is checked before anything is written: a layer, plane, channel or
// row that the target does not have, a span with x0 > x1, a missing data
// pointer or an unknown depth gets -1 (0 for a depth the call cannot use)
// and changes nothing; a span reaching outside the row is cut to it.
#pragma once

#include "io/plugin/plug_abi.h"

struct CanvData;
struct c_Vms;
class PlugShrink;

// The depth table holds at most this many entries.
constexpr int kPlugDepthTableMax = 1024;

// One load of the calling thread, from construction to destruction; a load
// started while another runs on the same thread puts the outer one back
// when it ends. The callbacks of the table write only into this load's
// target.
class PlugReadScope {
 public:
  // Into the layers 0..entries-1 of a document whose colour planes exist;
  // depths gives each entry's bits per pixel as the reader reported them.
  PlugReadScope(CanvData* canvas, int entries, const int* depths);
  // Into a 24- or 32-bit colour image and an 8-bit alpha image (or null)
  // of the first entry's size, at the entry's depth.
  PlugReadScope(c_Vms* colour, c_Vms* alpha, int depth);
  // Into a preview of the first entry, at the entry's depth.
  PlugReadScope(PlugShrink* preview, int depth);
  ~PlugReadScope();
  PlugReadScope(const PlugReadScope&) = delete;
  PlugReadScope& operator=(const PlugReadScope&) = delete;

  // False when the scope's row buffer could not be allocated.
  bool Ready() const;
  const PlugReadCallbacks* Callbacks() const;
  // 1 once a mask or alpha row was delivered.
  int MaskFlag() const;

 private:
  void* m_saved;
};
