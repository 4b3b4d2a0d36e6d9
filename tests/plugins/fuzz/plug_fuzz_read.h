// The row callbacks of the plug-in fuzz targets: they hold a reader to what
// its size call reported (entry count, sides, layers, planes) and abort on
// any call outside it, so the fuzzer reports it like a memory fault.
#pragma once

#include <cstdint>

#include "io/plugin/plug_abi.h"
#include "plugins/codec/plug_io.h"

using FuzzSizeFn = int (*)(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes);
using FuzzExecFn = int (*)(PlugIo& io, PlugImageInfo* image, PlugPlaneEntry* planes, PlugLayerEntry* layers,
                           const PlugReadCallbacks* callbacks);

// The size call, then (when it succeeds) the read with checking callbacks
// that touch every byte they are given.
void FuzzRead(const uint8_t* data, size_t size, FuzzSizeFn sizeCall, FuzzExecFn execCall);
