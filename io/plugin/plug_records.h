// The records the host hands a plug-in for one call: the image record with
// its entries, the plane entries and the layer entries, each one zero-filled
// block for the same number of entries.
#pragma once

#include "io/plugin/plug_abi.h"

class PlugRecords {
 public:
  PlugRecords() = default;
  ~PlugRecords() { Free(); }
  PlugRecords(const PlugRecords&) = delete;
  PlugRecords& operator=(const PlugRecords&) = delete;

  // Allocates the records for entries entries, zero-filled, the layer
  // entries only when withLayers is set. Which record failed is told by
  // the null pointer; false when any failed.
  bool Alloc(int entries, bool withLayers);
  void Free();

  int Entries() const { return m_entries; }
  PlugImageEntry* Entry(int i) const { return PlugImageEntryAt(image, i); }

  PlugImageInfo* image = nullptr;
  PlugPlaneEntry* planes = nullptr;
  PlugLayerEntry* layers = nullptr;

 private:
  int m_entries = 0;
};

// The largest image count the host takes of a reader: one entry per layer
// of a document and the per-entry arrays of the information call.
constexpr int kPlugInfoArrayEntries = 1024;

// Checks a reader's report in an image record: an entry count of 1 up to
// the smaller of the record's entries and kPlugInfoArrayEntries, and every
// entry with sides of 1 to PLUG_MAX_SIDE and a depth of 1, 4, 8, 24 or 32.
bool PlugImageReportValid(const PlugImageInfo* image, int entries);
// The number of nonzero present flags of a plane entry.
int PlugPresentCount(const PlugPlaneEntry& planes);
