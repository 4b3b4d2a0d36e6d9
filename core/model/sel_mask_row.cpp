/*
 * Reads one row span of the selection mask over a buffer preset to selected.
 */
#include "core/model/sel_mask_row.h"

#include <cstring>

#include "core/model/canv_data.h"
#include "core/vms/vms.h"

int32_t SelMaskReadRow(CanvData* canvas, int y, int x0, int x1, uint8_t* buffer) {
  if (x1 < x0) return 1;
  // Widened first, so the inclusive count cannot overflow an int.
  std::memset(buffer, kSelMaskSelected, static_cast<size_t>(static_cast<int64_t>(x1) - x0 + 1));
  if (canvas && canvas->selMask && canvas->selMask->bits == 8) g_Vms.VmsReadRow(canvas->selMask, y, x0, x1, buffer);
  return 1;
}
