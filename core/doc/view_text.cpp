#include "core/doc/view_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"
#include "core/model/canv_data.h"
#include "core/port/doc_ui.h"
#include "core/port/status_msg.h"
#include "res/ids.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr size_t kInfoPathMax = 60;
constexpr size_t kTextMax = 256;

// A copy of a string-table text, which the next look-up would overwrite.
struct Text {
  explicit Text(int id) { DbcsCopy(text, sizeof(text), DocText(id)); }
  char text[kTextMax];
};

// A zoom far outside the commands' range still gives a number.
int ZoomPercent(double zoom) {
  if (!(zoom > -2147483648.0 && zoom < 2147483648.0)) return 0;
  return static_cast<int>(zoom);
}

}  // namespace

void CanvTitleText(const CanvData* canvas, char* out, size_t capacity) {
  if (capacity == 0) return;
  const Text format(IDS_TITLE_FORMAT);
  const Text untitled(IDS_UNTITLED);
  char path[kCanvPathMax];
  DbcsCopy(path, sizeof(path), canvas->path);
  char name[kPathMax];
  if (CompareNoCase(path, untitled.text) == 0)
    DbcsCopy(name, sizeof(name), path);
  else
    ShortenPath(path, name);
  const PlaneData* plane = PlaneIndexValid(canvas->curPlane)
                               ? &canvas->planes[PlaneLayerOf(canvas->curPlane)][PlaneNumberOf(canvas->curPlane)]
                               : nullptr;
  const Text marker(IDS_TITLE_DOUBLE);
  const char* mark = plane && plane->imageDbl ? marker.text : " ";
  std::snprintf(out, capacity, format.text, name, mark, ZoomPercent(canvas->zoom));
  DbcsTrimDangling(out);
}

void CanvInfoText(const CanvData* canvas, char* out, size_t capacity) {
  if (capacity == 0) return;
  const Text format(IDS_INFO_FORMAT);
  char path[kCanvPathMax + 4];
  const size_t length = strnlen(canvas->path, kCanvPathMax - 1);
  if (length > kInfoPathMax) {
    const size_t keep = DbcsFitLength(canvas->path, kInfoPathMax);
    std::memcpy(path, canvas->path, keep);
    std::memcpy(path + keep, "...", 4);
  } else {
    std::memcpy(path, canvas->path, length);
    path[length] = 0;
  }
  std::snprintf(out, capacity, format.text, path, canvas->width, canvas->height);
  DbcsTrimDangling(out);
}

void CanvSetTitle(CanvData* canvas) {
  char title[2 * kTextMax + kCanvPathMax];
  CanvTitleText(canvas, title, sizeof(title));
#ifdef _WIN32
  if (!canvas->hCanvas) return;
  SetWindowTextA(canvas->hCanvas, title);
  // Wine's MDI client builds the window list of the ウィンドウ menu from the
  // canvases' captions only when it is refreshed, not when a caption
  // changes: after Save As the entry kept the old name.
  if (HWND client = GetParent(canvas->hCanvas)) SendMessageA(client, WM_MDIREFRESHMENU, 0, 0);
#endif
}

void CanvShowInfo(CanvData* canvas) {
  char info[kTextMax + kCanvPathMax];
  CanvInfoText(canvas, info, sizeof(info));
  StatusMsg(kStatusToBar, kStatusLasting, reinterpret_cast<intptr_t>(info));
}
