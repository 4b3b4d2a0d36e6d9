#include "effects/filter/filter_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/dib/dib_rec.h"
#include "core/dib/dib_rec24.h"
#include "core/doc/canv_edit.h"
#include "core/doc/canv_undo.h"
#include "core/doc/layer_io.h"
#include "core/doc/layers.h"
#include "core/doc/mul_table.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/model/sel_mask_row.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "tools/stroke/pen_blend.h"
#include "tools/tone/tone.h"

c_FilterHost g_FilterHost;

c_FilterHost::c_FilterHost()
    : nameBlock(static_cast<char*>(PlatGlobalAlloc(kFilterNameBlockBytes))),
      folderBlock(static_cast<char*>(PlatGlobalAlloc(kFilterFolderBlockBytes))),
      scanned(0),
      workDib(nullptr),
      left(0),
      top(0),
      right(-1),
      bottom(-1),
      pluginCount(0),
      folderCount(0),
      names(),
      folders(),
      folderFirst(),
      pluginFolder() {
  for (int i = 0; i < kFilterScanMax; ++i) names[i] = nameBlock ? nameBlock + i * kFilterPathBytes : nullptr;
  for (int i = 0; i < kFilterFolderMax; ++i) folders[i] = folderBlock ? folderBlock + i * kFilterPathBytes : nullptr;
}

c_FilterHost::~c_FilterHost() {
  DibRecRelease(&workDib);
  PlatGlobalFree(nameBlock);
  PlatGlobalFree(folderBlock);
}

namespace {

// The span of a callback inside a run of width w and height h: the columns
// from..to (relative to the run) and the buffer entry of column from.
struct Span {
  int32_t y, from, to;
  size_t skip;
  size_t Count() const { return static_cast<size_t>(to - from + 1); }
};

// False when the row lies outside the run, x1 < x0, or the span misses it.
bool ClipSpan(int32_t y, int32_t x0, int32_t x1, int32_t w, int32_t h, Span* span) {
  if (y < 0 || y >= h || x1 < x0 || x1 < 0 || x0 >= w) return false;
  span->y = y;
  span->from = std::max<int32_t>(x0, 0);
  span->to = std::min<int32_t>(x1, w - 1);
  span->skip = static_cast<size_t>(static_cast<int64_t>(span->from) - x0);
  return true;
}

// What the callbacks of a line run read: set by FilterMakeParams for every
// kind from 10 on. The row buffers hold one row of the run. The plug-in gets
// info, which it may write; the callbacks clip to size, the host's own copy
// that the buffers were made for.
struct LineRun {
  CanvData* canvas = nullptr;
  int32_t attached = 0;
  FilterLineInfo info = {0, 0, 24};
  FilterLineInfo size = {0, 0, 24};
  FilterPutTable put = {nullptr, nullptr, nullptr};
  FilterGetTable get = {nullptr, nullptr, nullptr};
  std::vector<uint8_t> colour, weight, protect, old;
  // The planes of the current layer given an undo level of their own by
  // this run (bit = plane number), and how many.
  uint32_t planesSaved = 0;
  int levels = 0;
};
LineRun g_run;
int g_holdOtherPlanes = 0;

FilterParamBlock g_params;

bool BoxEmpty(const c_FilterHost& host) { return host.right < host.left || host.bottom < host.top; }

// The plane of the current layer that a plane callback names: 0 the first
// mask plane, 1 the alpha, k from 2 on the plane k + 1; -1 for none.
int PlaneOfArgument(int32_t plane) {
  if (plane == 0) return kPlaneFirstMask;
  if (plane == 1) return kPlaneAlpha;
  if (plane >= 2 && plane <= kPlanesPerLayer - 2) return plane + 1;
  return -1;
}

// The weight of the write-back over canvas row y, columns x0..x1: the
// selection (255 - mask value) combined with the gradation mask of the box.
void WeightRow(CanvData* canvas, const c_FilterHost& host, int y, int x0, int x1, uint8_t* weight) {
  SelMaskReadRow(canvas, y, x0, x1, weight);
  const size_t n = static_cast<size_t>(x1 - x0 + 1);
  for (size_t i = 0; i < n; ++i) weight[i] = static_cast<uint8_t>(255 - weight[i]);
  ToneMaskRow(y, x0, x1, host.left, host.top, host.right, host.bottom, weight, 0);
}

// Blends n pixels of 3 bytes (in) at canvas row y from column x0 into the
// current plane through the masks and the row blender.
void BlendRow(CanvData* canvas, const c_FilterHost& host, int y, int x0, size_t n, const uint8_t* in,
              uint8_t* colour, uint8_t* weight, uint8_t* protect) {
  if (n == 0) return;
  const int x1 = x0 + static_cast<int>(n) - 1;
  // Three bytes a pixel to four, four bytes at a time (the fourth is the
  // next pixel's first, cleared) but for the last pixel.
  for (size_t i = 0; i + 1 < n; ++i) {
    uint32_t pixel;
    std::memcpy(&pixel, in + 3 * i, 4);
    pixel &= 0x00FFFFFFu;
    std::memcpy(colour + 4 * i, &pixel, 4);
  }
  const size_t last = n - 1;
  colour[4 * last] = in[3 * last];
  colour[4 * last + 1] = in[3 * last + 1];
  colour[4 * last + 2] = in[3 * last + 2];
  colour[4 * last + 3] = 0;
  WeightRow(canvas, host, y, x0, x1, weight);
  std::fill_n(protect, n, 0);
  PenApplyRow(canvas, colour, weight, weight, protect, kSrcKeepAlpha, y, x0, x1, 1);
}

// The size a line run's spans are clipped to.
void RunSize(int32_t* w, int32_t* h) {
  *w = g_run.canvas ? g_run.size.width : 0;
  *h = g_run.canvas ? g_run.size.height : 0;
  if (g_run.attached) {
    const DibRec* dib = g_FilterHost.workDib;
    *w = dib ? std::min(*w, dib->width) : 0;
    *h = dib ? std::min(*h, dib->height) : 0;
  }
}

bool Clip(int32_t y, int32_t x0, int32_t x1, Span* span) {
  int32_t w, h;
  RunSize(&w, &h);
  return ClipSpan(y, x0, x1, w, h, span);
}

// Whether plane p of the current layer may be written by a plane callback:
// the current plane always; another one not while the host holds them.
// Before the first write into a plane that the current plane's undo entry
// does not stand for (a colour plane's stands for its alpha too), the plane
// gets an undo level of its own.
bool PlaneWritable(CanvData* canvas, int p) {
  const int current = PlaneNumberOf(canvas->curPlane);
  if (p == current) return true;
  if (g_holdOtherPlanes) return false;
  if (current == kPlaneColor && p == kPlaneAlpha) return true;
  const uint32_t bit = 1u << p;
  if (!(g_run.planesSaved & bit)) {
    g_run.planesSaved |= bit;
    const int index = PlaneIndexOf(PlaneLayerOf(canvas->curPlane), p);
    if (CanvPlaneExists(canvas, index)) {
      g_CanvUndo.CanvUndoSave(canvas, index, 0);
      ++g_run.levels;
    }
  }
  return true;
}

bool CurrentPlaneUsable(CanvData* canvas) {
  return canvas && PlaneIndexValid(canvas->curPlane) && CanvPlane(canvas, canvas->curPlane)->image;
}

}  // namespace

void FilterFreeDib() { g_DibRec24.Free(&g_FilterHost.workDib); }

int FilterPlaneToDib(CanvData* canvas, int x0, int y0, int x1, int y1) {
  return FilterPlaneToDibOrWhy(canvas, x0, y0, x1, y1, nullptr);
}

int FilterPlaneToDibOrWhy(CanvData* canvas, int x0, int y0, int x1, int y1, bool* noMemory) {
  if (noMemory) *noMemory = false;
  FilterFreeDib();
  if (!CurrentPlaneUsable(canvas) || x1 < x0 || y1 < y0) return 0;
  const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
  const int bits = plane->image->bits;
  if (bits != 8 && bits != 32) return 0;
  if (x1 < 0 || y1 < 0 || x0 >= plane->width || y0 >= plane->height) return 0;
  const int64_t w = static_cast<int64_t>(x1) - x0 + 1, h = static_cast<int64_t>(y1) - y0 + 1;
  if (w > INT32_MAX || h > INT32_MAX) return 0;
  DibRec* dib = g_DibRec24.Create(static_cast<int>(w), static_cast<int>(h), 24);
  if (!dib) {
    if (noMemory) *noMemory = true;
    return 0;
  }
  // Read through the layer's row access (canvas coordinates), which clips to
  // the plane and gives an 8-bit value in all three colours; pixels of the
  // rectangle beyond the plane stay 0.
  std::vector<uint8_t> row(4 * static_cast<size_t>(w));
  for (int i = 0; i < h; ++i) {
    std::fill(row.begin(), row.end(), 0);
    g_LayerIo.PlaneReadRow(canvas, plane->y + y0 + i, plane->x + x0, plane->x + x1, row.data());
    uint8_t* out = DibRecRow(dib, i);
    for (int64_t x = 0; x < w; ++x) std::memcpy(out + 3 * x, &row[4 * x], 3);
  }
  g_FilterHost.workDib = dib;
  return 1;
}

void* FilterMakeParams(int kind, CanvData* canvas) {
  c_FilterHost& host = g_FilterHost;
  g_run.planesSaved = 0;
  g_run.levels = 0;
  host.left = 0;
  host.top = 0;
  host.right = -1;
  host.bottom = -1;
  if (CurrentPlaneUsable(canvas)) {
    const SelShape& sel = canvas->selShapes[kSelCommitted];
    const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
    host.left = std::max(sel.left, plane->x);
    host.top = std::max(sel.top, plane->y);
    host.right = std::min<int64_t>(sel.right, static_cast<int64_t>(plane->x) + plane->width - 1);
    host.bottom = std::min<int64_t>(sel.bottom, static_cast<int64_t>(plane->y) + plane->height - 1);
  }
  if (kind < 0) return nullptr;
  if (kind <= FILTER_KIND_PARAM_LAST) {
    const PaintState& paint = g_AppState.paint;
    g_params = FilterParamBlock{};
    g_params.blue = static_cast<uint8_t>(std::clamp(paint.CurColor.b, 0, 255));
    g_params.green = static_cast<uint8_t>(std::clamp(paint.CurColor.g, 0, 255));
    g_params.red = static_cast<uint8_t>(std::clamp(paint.CurColor.r, 0, 255));
    g_params.opacity = paint.opacity;
    g_params.density = paint.density;
    return &g_params;
  }
  if (kind < FILTER_KIND_LINE) return nullptr;
  g_run.put = FilterPutTable{FilterPutLine, FilterPutPlaneLine, FilterPutNop};
  g_run.get = FilterGetTable{FilterGetLine, FilterGetPlaneLine, FilterGetNop};
  g_run.canvas = canvas;
  g_run.attached = 0;
  g_run.size = FilterLineInfo{BoxEmpty(host) ? 0 : host.right - host.left + 1,
                              BoxEmpty(host) ? 0 : host.bottom - host.top + 1, FILTER_BITMAP_BITS};
  if (const DibRec* dib = host.workDib) {
    g_run.attached = 1;
    g_run.size = FilterLineInfo{dib->width, dib->height, dib->bitsPerPixel};
    host.left = 0;
    host.top = 0;
    host.right = dib->width - 1;
    host.bottom = dib->height - 1;
  }
  g_run.info = g_run.size;
  const size_t w = static_cast<size_t>(std::max(g_run.size.width, 0));
  g_run.colour.assign(4 * w, 0);
  g_run.weight.assign(w, 0);
  g_run.protect.assign(w, 0);
  g_run.old.assign(w, 0);
  return nullptr;
}

const FilterPutTable* FilterPutTableOf() { return &g_run.put; }
const FilterGetTable* FilterGetTableOf() { return &g_run.get; }
FilterLineInfo* FilterLineInfoOf() { return &g_run.info; }

int32_t __cdecl FilterGetLine(int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
  Span s;
  if (!out || !Clip(y, x0, x1, &s)) return 0;
  uint8_t* to = out + 3 * s.skip;
  if (g_run.attached) {
    std::memcpy(to, DibRecRow(g_FilterHost.workDib, s.y) + 3 * static_cast<size_t>(s.from), 3 * s.Count());
    return 1;
  }
  const c_FilterHost& host = g_FilterHost;
  uint8_t* row = g_run.colour.data();
  std::fill_n(row, 4 * s.Count(), 0);
  g_LayerIo.PlaneReadRow(g_run.canvas, host.top + s.y, host.left + s.from, host.left + s.to, row);
  // Four bytes a pixel to three, four bytes at a time (the fourth is
  // overwritten by the next pixel) but for the last pixel.
  const size_t last = s.Count() - 1;
  for (size_t i = 0; i < last; ++i) std::memcpy(to + 3 * i, row + 4 * i, 4);
  std::memcpy(to + 3 * last, row + 4 * last, 3);
  return 1;
}

int32_t __cdecl FilterPutLine(int32_t y, int32_t x0, int32_t x1, const uint8_t* in) {
  Span s;
  if (!in || !Clip(y, x0, x1, &s)) return 0;
  const uint8_t* from = in + 3 * s.skip;
  if (g_run.attached) {
    std::memcpy(DibRecRow(g_FilterHost.workDib, s.y) + 3 * static_cast<size_t>(s.from), from, 3 * s.Count());
    return 1;
  }
  const c_FilterHost& host = g_FilterHost;
  BlendRow(g_run.canvas, host, host.top + s.y, host.left + s.from, s.Count(), from, g_run.colour.data(),
           g_run.weight.data(), g_run.protect.data());
  return 1;
}

int32_t __cdecl FilterGetPlaneLine(int32_t y, int32_t x0, int32_t x1, uint8_t* out, int32_t, int32_t plane) {
  Span s;
  const int p = PlaneOfArgument(plane);
  if (!out || p < 0 || g_run.attached || !Clip(y, x0, x1, &s)) return 0;
  const c_FilterHost& host = g_FilterHost;
  g_LayerIo.LayerReadPlaneRow(g_run.canvas, host.top + s.y, host.left + s.from, host.left + s.to, out + s.skip, p);
  return 1;
}

int32_t __cdecl FilterPutPlaneLine(int32_t y, int32_t x0, int32_t x1, const uint8_t* in, int32_t, int32_t plane) {
  Span s;
  const int p = PlaneOfArgument(plane);
  if (!in || p < 0 || g_run.attached || !Clip(y, x0, x1, &s)) return 0;
  const c_FilterHost& host = g_FilterHost;
  const int Y = host.top + s.y, X0 = host.left + s.from, X1 = host.left + s.to;
  uint8_t* old = g_run.old.data();
  uint8_t* weight = g_run.weight.data();
  if (!g_LayerIo.LayerReadPlaneRow(g_run.canvas, Y, X0, X1, old, p)) return 0;
  if (!PlaneWritable(g_run.canvas, p)) return 0;
  WeightRow(g_run.canvas, host, Y, X0, X1, weight);
  const uint8_t* src = in + s.skip;
  for (size_t i = 0; i < s.Count(); ++i) {
    const int w = weight[i];
    old[i] = static_cast<uint8_t>(std::min(255, MulTable[old[i]][255 - w] + MulTable[src[i]][w]));
  }
  g_LayerIo.LayerWritePlaneRow(g_run.canvas, Y, X0, X1, old, p);
  return 1;
}

void FilterHoldOtherPlanes(int hold) { g_holdOtherPlanes = hold ? 1 : 0; }
int FilterRunUndoLevels() { return g_run.levels; }

int32_t __cdecl FilterPutNop() { return 0; }
int32_t __cdecl FilterGetNop() { return 0; }

void FilterFormatOptions(int level, char* out, int capacity) {
  if (!out || capacity <= 0) return;
  const int touch = 2 * level - 4;
  std::snprintf(out, static_cast<size_t>(capacity), FILTER_OPTIONS_FORMAT, 0, 0, touch, touch, touch, touch, 0, 0, 0,
                0, FILTER_OPTIONS_PROG_MSG, FILTER_OPTIONS_PROG_WPRG, FILTER_OPTIONS_PROG_WFIN);
}

FilterRunStatus FilterRunEntries(CanvData* canvas, int level, const FilterEntries& entries, HWND window,
                                 int32_t* kindOut, const FilterBeforeRun& before) {
  if (kindOut) *kindOut = -1;
  g_run.levels = 0;
  if (!entries.getTitle) return kFilterRunBadDll;
  // Room beyond the title's 256 bytes, for a plug-in that does not stop.
  char title[2 * FILTER_TITLE_SIZE] = {};
  int32_t aux = 0, kind = -1;
  entries.getTitle(window, title, &aux, &kind);
  if (kindOut) *kindOut = kind;
  const bool lines = kind >= FILTER_KIND_LINE;
  if (kind < 0 || (lines ? !entries.proc : !entries.proc && !entries.script)) return kFilterRunBadDll;

  void* param = FilterMakeParams(kind, canvas);
  c_FilterHost& host = g_FilterHost;
  if (!lines && !host.workDib) {
    if (BoxEmpty(host)) return kFilterRunEmpty;
    const PlaneData* plane = CanvPlane(canvas, canvas->curPlane);
    bool noMemory = false;
    if (!FilterPlaneToDibOrWhy(canvas, host.left - plane->x, host.top - plane->y, host.right - plane->x,
                               host.bottom - plane->y, &noMemory))
      return noMemory ? kFilterRunNoMemory : kFilterRunNoBitmap;
  }
  if (lines && !g_run.attached && BoxEmpty(host)) return kFilterRunEmpty;
  if (before) before();

  char folder[kAppFolderMax + 16];
  std::snprintf(folder, sizeof(folder), "%sfilter\\", g_AppState.programFolder);
  PlatWaitCursor wait;
  if (lines) {
    reinterpret_cast<FilterProcLineFn>(entries.proc)(window, &g_run.info, &g_run.put, &g_run.get, folder, param);
  } else if (entries.script) {
    char options[512];
    FilterFormatOptions(level, options, sizeof(options));
    int32_t result = 0;
    entries.script(window, host.workDib->block, options, &result);
  } else {
    reinterpret_cast<FilterProcBitmapFn>(entries.proc)(window, host.workDib->block, 0, folder, param);
  }
  return kFilterRunDone;
}

FilterRunStatus FilterRunPasteEntries(CanvData* canvas, int level, const FilterEntries& entries, HWND window,
                                      const FilterBeforeRun& before) {
  // A write-back run works on the plane itself: a preview region still held
  // would be written into the box (or take a line run's rows instead).
  FilterFreeDib();
  int32_t kind = -1;
  const FilterRunStatus status = FilterRunEntries(canvas, level, entries, window, &kind, before);
  if (status == kFilterRunDone && kind < FILTER_KIND_LINE) FilterPasteRows(canvas);
  FilterFreeDib();
  if (status == kFilterRunDone && canvas) CanvSetModified(canvas);
  return status;
}

int FilterPasteRows(CanvData* canvas) {
  const c_FilterHost& host = g_FilterHost;
  const DibRec* dib = host.workDib;
  if (!dib) return 0;
  if (!CurrentPlaneUsable(canvas) || BoxEmpty(host)) return 1;
  PlatWaitCursor wait;
  // The bitmap was cut from the box; a bitmap of another size is written
  // only where both overlap.
  const int w = std::min<int64_t>(static_cast<int64_t>(host.right) - host.left + 1, dib->width);
  const int h = std::min<int64_t>(static_cast<int64_t>(host.bottom) - host.top + 1, dib->height);
  const size_t n = static_cast<size_t>(w);
  std::vector<uint8_t> colour(4 * n), weight(n), protect(n);
  for (int i = 0; i < h; ++i)
    BlendRow(canvas, host, host.top + i, host.left, n, DibRecRow(dib, i), colour.data(), weight.data(),
             protect.data());
  return 1;
}
