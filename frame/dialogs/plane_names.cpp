/*
 * Writes a plane's label into the caller's buffer, cut to capacity and terminated; plane 3 gives
 * "アルファ2".
 */
#include "frame/dialogs/plane_names.h"

#include <cstdio>

#include "core/model/plane_data.h"

void PlaneChoiceName(int plane, char* out, int capacity) {
  if (capacity <= 0) return;
  const size_t n = static_cast<size_t>(capacity);
  if (plane == kPlaneColor) std::snprintf(out, n, "画像");
  else if (plane == kPlaneAlpha) std::snprintf(out, n, "透明色");
  else std::snprintf(out, n, "アルファ%d", plane - 1);
}
