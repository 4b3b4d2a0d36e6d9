// Zero-filled image, plane and layer records of n entries, as the program
// allocates them for one plug-in call.
#pragma once

#include <cstdint>
#include <vector>

#include "io/plugin/plug_abi.h"

struct TestRecords {
  explicit TestRecords(int n = PLUG_ENTRIES_SMALL)
      : image(PLUG_IMAGE_INFO_BYTES(n)), planes(PLUG_PLANE_ENTRIES_BYTES(n)), layers(PLUG_LAYER_ENTRIES_BYTES(n)) {}
  PlugImageInfo* Image() { return reinterpret_cast<PlugImageInfo*>(image.data()); }
  PlugPlaneEntry* Planes() { return reinterpret_cast<PlugPlaneEntry*>(planes.data()); }
  PlugLayerEntry* Layers() { return reinterpret_cast<PlugLayerEntry*>(layers.data()); }

  std::vector<uint8_t> image, planes, layers;
};
