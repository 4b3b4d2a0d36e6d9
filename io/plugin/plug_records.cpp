/*
 * Allocates and frees the records for one plug-in call and checks what a reader wrote into them.
 */
#include "io/plugin/plug_records.h"

#include <algorithm>

#include "core/plat/plat.h"

bool PlugRecords::Alloc(int entries, bool withLayers) {
  // Lets an object be used again without leaking its earlier blocks.
  Free();
  m_entries = entries;
  image = static_cast<PlugImageInfo*>(PlatGlobalAlloc(PLUG_IMAGE_INFO_BYTES(static_cast<uint64_t>(entries))));
  planes = static_cast<PlugPlaneEntry*>(PlatGlobalAlloc(PLUG_PLANE_ENTRIES_BYTES(static_cast<uint64_t>(entries))));
  if (withLayers)
    layers = static_cast<PlugLayerEntry*>(PlatGlobalAlloc(PLUG_LAYER_ENTRIES_BYTES(static_cast<uint64_t>(entries))));
  // After a partial failure the blocks that succeeded stay until Free or the destructor releases
  // them.
  return image && planes && (layers || !withLayers);
}

void PlugRecords::Free() {
  PlatGlobalFreePtr(&image);
  PlatGlobalFreePtr(&planes);
  PlatGlobalFreePtr(&layers);
  m_entries = 0;
}

bool PlugImageReportValid(const PlugImageInfo* image, int entries) {
  const int count = image->count;
  // Tested before the loop because the count comes from the reader: 301 in a record of 300 entries
  // would lead the loop past its end.
  if (count < 1 || count > std::min(entries, kPlugInfoArrayEntries)) return false;
  for (int i = 0; i < count; ++i) {
    const PlugImageEntry* e = PlugImageEntryAt(const_cast<PlugImageInfo*>(image), i);
    if (e->width < 1 || e->width > PLUG_MAX_SIDE || e->height < 1 || e->height > PLUG_MAX_SIDE) return false;
    switch (e->bits) {
      case 1: case 4: case 8: case 24: case 32: break;
      default: return false;
    }
  }
  return true;
}

int PlugPresentCount(const PlugPlaneEntry& planes) {
  int count = 0;
  for (int32_t flag : planes.present) count += flag != 0;
  return count;
}
