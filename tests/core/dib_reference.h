// Straightforward per-pixel versions of the resamplers and rotations, one
// paged-image call per pixel, written the way the algorithms read. The
// row-wise versions of the program must give the same bytes.
#pragma once

#include <cstdint>

#include "core/dib/dib.h"

int RefResizeBicubic(c_Vms* source, c_Vms* target, int kernel);
int RefResizeAreaAverage(c_Vms* source, c_Vms* target);
// Works in place on a copy of the source, as the run averaging was first
// described: runs are written into the picture and read back from it.
int RefResizeArea8(c_VmsMgr& mgr, c_Vms* target, c_Vms* source);
c_Vms* RefRotateFree32(c_VmsMgr& mgr, c_Dib& dib, c_Vms* image, double degrees);
c_Vms* RefRotateFree8(c_VmsMgr& mgr, c_Dib& dib, c_Vms* image, double degrees);
// In place on a copy of the source block.
int RefShrinkAverage(uint8_t* target, const uint8_t* source, uint64_t sourceSize);
