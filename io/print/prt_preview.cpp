/*
 * Builds a small image of the canvas row by row: each preview row picks one canvas row, composites
 * it into a one-row buffer, then picks columns from it. Memory therefore grows with the canvas
 * width, not its area. The caller owns the returned image.
 */
#include "io/print/prt_preview.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/dib/dib.h"
#include "core/dib/dib_rec.h"
#include "core/doc/composite.h"
#include "core/model/canv_data.h"
#include "core/vms/vms.h"

c_Vms* PrtMakePreview(CanvData* canvas, int clientWidth, int clientHeight) {
  if (!canvas || canvas->width < 1 || canvas->height < 1) return nullptr;
  const int w = canvas->width, h = canvas->height;
  int pw = 1, ph = 1;
  g_Dib.FitSize(w, h, clientWidth, clientHeight, &pw, &ph, 0);
  c_Vms* preview = g_Vms.VmsCreate(pw, ph, 24, 255, 1);
  DibRec* row = g_DibRec.Create(w, 1, 32);
  std::vector<uint32_t> whole(static_cast<size_t>(w)), sampled(static_cast<size_t>(pw));
  bool ok = preview && row;
  for (int i = 0; ok && i < ph; ++i) {
    // The rows and columns of nearest sampling: min(i * size / fitted, size - 1).
    const int sy = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(i) * h / ph, h - 1));
    // Fitting 1000 rows into 250 makes preview row 3 take canvas row 12. A failed composite stops
    // the loop, and the partly filled preview is freed below.
    ok = CanvCompositeInto(canvas, 0, sy, row, 0, 0) != 0;
    g_DibRec.GetRun32(row, 0, 0, w - 1, whole.data());
    for (int j = 0; j < pw; ++j)
      sampled[static_cast<size_t>(j)] =
          whole[static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(j) * w / pw, w - 1))];
    g_Vms.VmsWriteRow(preview, i, 0, pw - 1, sampled.data());
  }
  g_DibRec.Free(&row);
  if (!ok) g_Vms.VmsFree(&preview);
  return preview;
}

