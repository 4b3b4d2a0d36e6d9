// Edits every row of a paged image of 8 or 32 bits in place.
#pragma once

#include "core/dib/dib_buffer.h"
#include "core/vms/vms.h"

// Reads each row, lets edit(row, y) change it and writes it back; 0 when the
// row buffer is refused.
template <typename Edit>
int DibEditRows(c_VmsMgr& vms, c_Vms* image, Edit edit) {
  DibBuffer row(static_cast<uint64_t>(image->width) * (image->bits / 8));
  if (!row) return 0;
  for (int y = 0; y < image->height; ++y) {
    vms.VmsReadRow(image, y, 0, image->width - 1, row.get());
    edit(row.get(), y);
    vms.VmsWriteRow(image, y, 0, image->width - 1, row.get());
  }
  return 1;
}
