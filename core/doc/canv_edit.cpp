/*
 * Clears, fills and inverts planes of a canvas's current layer, and matches a canvas against a
 * path. The plane edits share one course: CurrentLayerPlane finds the image, EditRows reads,
 * changes and writes back each row, and Finish repaints the canvas and marks it modified. An edit
 * whose plane has no image returns before Finish, so the canvas stays unmodified.
 */
#include "core/doc/canv_edit.h"

#include <algorithm>
#include <vector>

#include "core/base/str_util.h"
#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"

namespace {

// Plane p of the current layer, or null when it has no image.
c_Vms* CurrentLayerPlane(CanvData* canvas, int plane) {
  // The current plane is checked before its layer is used as an array index.
  if (!PlaneIndexValid(canvas->curPlane) || plane < 0 || plane >= kPlanesPerLayer) return nullptr;
  return canvas->planes[PlaneLayerOf(canvas->curPlane)][plane].image;
}

// Rewrites every row of the image through edit(row, y).
template <typename F>
void EditRows(c_Vms* image, F edit) {
  // The row buffer counts whole bytes per pixel, so an image with less than one is left as it is.
  if (!image || image->bytesPerPixel < 1) return;
  std::vector<uint8_t> row(static_cast<size_t>(image->width) * image->bytesPerPixel);
  for (int y = 0; y < image->height; ++y) {
    g_Vms.VmsReadRow(image, y, 0, image->width - 1, row.data());
    edit(row, y);
    g_Vms.VmsWriteRow(image, y, 0, image->width - 1, row.data());
  }
}

void FillRows(c_Vms* image, uint8_t value) {
  EditRows(image, [value](std::vector<uint8_t>& row, int) { std::fill(row.begin(), row.end(), value); });
}

void Finish(CanvData* canvas) {
  DocRefreshCanvas(canvas);
  CanvSetModified(canvas);
}

// Row y of a texture repeated across a colour row from column 0.
void TextureRow(c_Vms* texture, int y, std::vector<uint8_t>& row) {
  std::vector<uint8_t> line(4 * static_cast<size_t>(texture->width));
  g_Vms.VmsReadRow(texture, y % texture->height, 0, texture->width - 1, line.data());
  // The index wraps at the texture's row length in bytes: with a texture 3 pixels wide, byte 12 of
  // the row, the start of pixel 3, takes byte 0 again.
  for (size_t k = 0; k < row.size(); ++k) row[k] = line[k % line.size()];
}

}  // namespace

void CanvSetModified(CanvData* canvas) { canvas->modified = 1; }

void CanvClearPlane(CanvData* canvas, int plane) {
  c_Vms* image = CurrentLayerPlane(canvas, plane);
  if (!image) return;
  FillRows(image, 0);
  Finish(canvas);
}

void ClearImage(CanvData* canvas, int type) {
  c_Vms* colour = CurrentLayerPlane(canvas, kPlaneColor);
  if (!colour) return;
  c_Vms* texture = g_AppState.paint.patternImage;
  // TextureRow works with four bytes a pixel, so a pattern of another depth counts as none and
  // type 2 falls back to white.
  if (texture && texture->bits != 32) texture = nullptr;
  switch (type) {
    case 0:
      FillRows(colour, 255);
      break;
    case 1:
      FillRows(colour, 0);
      break;
    case 2:
      if (texture)
        EditRows(colour, [texture](std::vector<uint8_t>& row, int y) { TextureRow(texture, y, row); });
      else
        FillRows(colour, 255);
      break;
    default:
      break;
  }
  // Runs for every type, so a type outside 0 to 3 keeps the colours and still makes the layer
  // opaque.
  if (c_Vms* alpha = CurrentLayerPlane(canvas, kPlaneAlpha)) FillRows(alpha, type == 3 ? 0 : 255);
  Finish(canvas);
}

void CanvClearAlpha(CanvData* canvas) { CanvClearPlane(canvas, kPlaneAlpha); }

void CanvInvertPlane(CanvData* canvas) {
  // An invalid current plane gives 0 and so goes the colour way, where CurrentLayerPlane returns
  // null and nothing changes.
  const int number = PlaneIndexValid(canvas->curPlane) ? PlaneNumberOf(canvas->curPlane) : 0;
  if (number >= 1 && number <= 3) {
    CanvInvertMaskPlane(canvas, number);
    return;
  }
  c_Vms* colour = CurrentLayerPlane(canvas, kPlaneColor);
  if (!colour) return;
  EditRows(colour, [](std::vector<uint8_t>& row, int) {
    for (size_t k = 0; k < row.size(); ++k)
      if (k % 4 != 3) row[k] = static_cast<uint8_t>(255 - row[k]);
  });
  Finish(canvas);
}

void CanvInvertMaskPlane(CanvData* canvas, int plane) {
  c_Vms* image = CurrentLayerPlane(canvas, plane);
  if (!image) return;
  EditRows(image, [](std::vector<uint8_t>& row, int) {
    for (uint8_t& v : row) v = static_cast<uint8_t>(255 - v);
  });
  Finish(canvas);
}

bool CanvHasPath(const CanvData* canvas, const char* path) {
  // The first test fails for a canvas whose path is the untitled text, so even a search for that
  // very text does not match it.
  return CompareNoCase(canvas->path, DocText(IDS_UNTITLED)) != 0 && CompareNoCase(canvas->path, path) == 0;
}
