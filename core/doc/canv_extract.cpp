/*
 * Cuts a rectangle of the current layer out into two new images, colour and alpha. CanvExtractSel
 * chooses the rectangle from the committed selection and hands it to CanvExtractRect, which builds
 * the colour image first and then the alpha, row by row. The selection's shape shows only in the
 * alpha; the colour image holds the full rectangle.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "core/doc/canv_extract.h"

#include "core/doc/layer_io.h"
#include "core/doc/mul_table.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/vms/vms.h"

void CanvExtractSel(CanvData* canvas, c_Vms** colour, c_Vms** alpha) {
  *colour = nullptr;
  *alpha = nullptr;
  if (!PlaneIndexValid(canvas->curPlane) || PlaneNumberOf(canvas->curPlane) != kPlaneColor) return;
  const SelShape& sel = canvas->selShapes[kSelCommitted];
  if (sel.kind == kSelKindNone || sel.kind == kSelKindLine || sel.kind == kSelKindPolyline) {
    CanvExtractRect(canvas, 0, 0, canvas->width - 1, canvas->height - 1, colour, alpha);
    return;
  }
  // The box's corners may be stored in either order: left 40 and right 10 become columns 10 to 40.
  CanvExtractRect(canvas, std::min(sel.left, sel.right), std::min(sel.top, sel.bottom), std::max(sel.left, sel.right),
                  std::max(sel.top, sel.bottom), colour, alpha);
}

void CanvExtractRect(CanvData* canvas, int x0, int y0, int x1, int y1, c_Vms** colour, c_Vms** alpha) {
  *colour = nullptr;
  *alpha = nullptr;
  // Worked out in 64 bits so that extreme corners cannot overflow; both ends count, so 10 to 40 is
  // 31 wide.
  const int64_t width64 = static_cast<int64_t>(x1) - x0 + 1, height64 = static_cast<int64_t>(y1) - y0 + 1;
  if (width64 < 1 || height64 < 1 || width64 > INT32_MAX || height64 > INT32_MAX) return;
  const int width = static_cast<int>(width64), height = static_cast<int>(height64);
  c_Vms* image = g_Vms.VmsCreate(width, height, 24, 0, 1);
  if (!image) return;
  std::vector<uint8_t> row(4 * static_cast<size_t>(width));
  for (int r = 0; r < height; ++r) {
    // Cleared for each row, so that pixels the read does not fill are 0 and not left over from the
    // row before.
    std::fill(row.begin(), row.end(), 0);
    g_LayerIo.PlaneReadRow(canvas, y0 + r, x0, x1, row.data());
    g_Vms.VmsWriteRow(image, r, 0, width - 1, row.data());
  }
  *colour = image;
  c_Vms* weights = g_Vms.VmsCreate(width, height, 8, 0, 1);
  if (!weights) return;
  const int layerPlane = PlaneIndexOf(PlaneLayerOf(canvas->curPlane), kPlaneColor);
  std::vector<uint8_t> a(width), s(width);
  for (int r = 0; r < height; ++r) {
    std::fill(a.begin(), a.end(), 0);
    g_LayerIo.LayerGetAlphaRow(canvas, y0 + r, x0, x1, a.data(), layerPlane);
    SelMaskReadRow(canvas, y0 + r, x0, x1, s.data());
    // A mask value of 0 keeps the alpha and 255 removes it; alpha 200 under mask 127 becomes about
    // 100.
    for (int k = 0; k < width; ++k) a[k] = MulTable[a[k]][255 - s[k]];
    g_Vms.VmsWriteRow(weights, r, 0, width - 1, a.data());
  }
  *alpha = weights;
}
