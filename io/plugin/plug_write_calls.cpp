/*
 * Answers a writer's requests for rows, planes and the palette from the save that is current on
 * the calling thread. A PlugWriteScope installs that save and hands out one of two callback
 * tables, for a document or for a single image. Each callback fetches the state, checks the entry
 * and row, cuts the span, and then copies from a plane, the rendered canvas or the reduced picture
 * into the writer's buffer. PlugClipRegion works out beforehand which part of a plane an entry
 * covers.
 */
#include "io/plugin/plug_write_calls.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/model/canv_data.h"
#include "core/vms/vms.h"
#include "io/plugin/plug_span.h"
#include "io/plugin/plug_row_render.h"

namespace {

// The working state of one save, with either job or image set. The row buffer is shared by the
// callbacks, so its content lasts only until the next read.
struct SaveState {
  const PlugSaveJob* job = nullptr;  // a document save, or
  c_Vms* image = nullptr;            // one image
  uint8_t* row = nullptr;            // four bytes a pixel, a whole row
  PlugRowRender render;
  // The composite's alpha of the span last asked for (the writer asks for
  // a row's colour and then for its alpha).
  PlugRowRender alphaRender;
  // Points to the row that alphaRender returned last. CompositeAlpha alone uses that renderer, so
  // the pointer stays usable for a repeated request.
  const uint8_t* alpha = nullptr;
  int alphaY = -1, alphaX0 = 0, alphaX1 = -1;
};

// The callbacks receive no context argument, so they find their save through the thread they run
// on.
thread_local SaveState* t_save = nullptr;

// A state whose row buffer was refused counts as no save, so the callbacks return 0 instead of
// writing through null.
SaveState* Job() { return t_save && t_save->row && t_save->job ? t_save : nullptr; }
SaveState* Image() { return t_save && t_save->row && t_save->image ? t_save : nullptr; }


// count pixels of an image row from column x on, those outside the image
// (or the whole row outside it) taking the fill value in every byte.
const uint8_t* ReadFilled(c_Vms* image, int y, int x, int count, uint8_t fill, uint8_t* row) {
  // PlugClipSpan holds count to PLUG_MAX_SIDE, so even four bytes a pixel fit the row buffer.
  const size_t bytes = static_cast<size_t>(count) * (image->bits == 8 ? 1 : 4);
  std::memset(row, fill, bytes);
  g_Vms.VmsReadRow(image, y, x, x + count - 1, row);
  return row;
}

void CopyBgr(uint8_t* out, const uint8_t* pixels, int count) {
  for (int i = 0; i < count; ++i, out += 3, pixels += 4) std::memcpy(out, pixels, 3);
}


// The composite's alpha of canvas row y, columns x0..x1; null when it
// cannot be made.
const uint8_t* CompositeAlpha(SaveState* s, int y, int x0, int x1) {
  if (s->alpha && s->alphaY == y && s->alphaX0 == x0 && s->alphaX1 == x1) return s->alpha;
  s->alpha = s->alphaRender.AlphaRow(s->job->canvas, y, x0, x1);
  // After a failure no row is marked as kept, and the next request renders again.
  s->alphaY = s->alpha ? y : -1;
  s->alphaX0 = x0;
  s->alphaX1 = x1;
  return s->alpha;
}

int PLUG_CALL GetLineFromCanv(int y, int x0, int x1, uint8_t* out, int layer) {
  SaveState* s = Job();
  if (!s || !out || layer < 0 || layer >= s->job->entries) return 0;
  const PlugSaveJob& job = *s->job;
  const PlugSaveJob::Region& r = job.region[layer];
  int a, b;
  if (y < 0 || y >= r.height || PlugClipSpan(x0, x1, r.width, &a, &b) <= 0) return 0;
  // The buffer starts at column x0, so columns cut off on the left are skipped: x0 = -2 with a = 0
  // moves on 6 bytes for colour, or 2 for palette indices.
  out += static_cast<size_t>(a - x0) * (job.reduced ? 1 : 3);
  const int count = b - a + 1;
  // The reduced picture is addressed in the entry's own coordinates, without the region's offsets.
  if (job.reduced) return PackedDibGetRun8(job.reduced, job.reducedBytes, y, a, b, out) ? 1 : 0;
  CanvData* canvas = job.canvas;
  const int source = job.mode == 1 ? PlaneLayerOf(canvas->curPlane) : layer;
  const PlaneData& colour = canvas->planes[source][kPlaneColor];
  if ((job.layered || job.ownColour) && colour.image) {
    // A one-image save takes the current layer at the rectangle's canvas
    // position; a layer save the layer's own rows.
    const int dx = job.mode == 1 ? colour.x : 0, dy = job.mode == 1 ? colour.y : 0;
    // In mode 1, a region starting at column 100 and a layer at x = 30 read image column 70 for a
    // = 0. With the layer at x = 120 that is column -20, which comes out white.
    CopyBgr(out, ReadFilled(colour.image, r.rowOffset + y - dy, r.colOffset + a - dx, count, 255, s->row), count);
    return 1;
  }
  const uint8_t* pixels = s->render.Row(canvas, r.rowOffset + y, r.colOffset + a, r.colOffset + b);
  if (!pixels) return 0;
  CopyBgr(out, pixels, count);
  if (job.compositeAlpha) {
    // Asking for exactly the span of the colour lets the writer's following alpha request reuse
    // this row.
    const uint8_t* alpha = CompositeAlpha(s, r.rowOffset + y, r.colOffset + a, r.colOffset + b);
    if (!alpha) return 0;
    PlugTakeOutWhite(out, 3, alpha, count);
  }
  return 1;
}

int PLUG_CALL GetPlaneFromCanv(int y, int x0, int x1, uint8_t* out, int layer, int plane) {
  SaveState* s = Job();
  if (!s || !out) return 0;
  const PlugSaveJob& job = *s->job;
  // In mode 1 there is one entry, whatever layer the writer names.
  const int entry = job.mode == 1 ? 0 : layer;
  if (entry < 0 || entry >= job.entries) return 0;
  const PlugSaveJob::Region& r = job.region[entry];
  int a, b;
  if (y < 0 || y >= r.height || PlugClipSpan(x0, x1, r.width, &a, &b) <= 0) return 0;
  const int count = b - a + 1;
  if (job.compositeAlpha && plane >= 0 && PlugDocPlaneOf(plane) == kPlaneAlpha) {
    const uint8_t* alpha = CompositeAlpha(s, r.rowOffset + y, r.colOffset + a, r.colOffset + b);
    if (!alpha) return 0;
    std::memcpy(out + (a - x0), alpha, static_cast<size_t>(count));
    return 1;
  }
  if (!job.layered && !job.ownColour && plane >= 0 && PlugDocPlaneOf(plane) == kPlaneAlpha) {
    // The rows are the picture as the canvas shows it, which is opaque: an
    // alpha plane of one of its layers does not belong to them.
    std::memset(out + (a - x0), 255, static_cast<size_t>(count));
    return 1;
  }
  CanvData* canvas = job.canvas;
  const int source = job.mode == 1 ? PlaneLayerOf(canvas->curPlane) : layer;
  c_Vms* image =
      plane >= 0 && plane <= PLUG_PLANE_LAST ? canvas->planes[source][PlugDocPlaneOf(plane)].image : nullptr;
  if (!image || image->bits != 8) {
    // Here the whole uncut span is filled although the result is 0, so the buffer must hold x1 -
    // x0 + 1 bytes.
    std::memset(out, 255, static_cast<size_t>(x1 - x0) + 1);
    return 0;
  }
  const PlaneData& colour = canvas->planes[source][kPlaneColor];
  // Masks and alpha have no offset of their own here: the colour plane's position places them too.
  // Pixels outside them read as 0, where colour reads as 255.
  const int dx = job.mode == 1 ? colour.x : 0, dy = job.mode == 1 ? colour.y : 0;
  std::memcpy(out + (a - x0), ReadFilled(image, r.rowOffset + y - dy, r.colOffset + a - dx, count, 0, s->row),
              static_cast<size_t>(count));
  return 1;
}

int PLUG_CALL GetPaletteReduced(PlugRgbQuad* out) {
  SaveState* s = Job();
  if (!s || !out || !s->job->reduced) return 0;
  // The palette follows the bitmap's 40-byte header: 256 entries of four bytes.
  std::memcpy(out, s->job->reduced + 40, 1024);
  return 1;
}

int PLUG_CALL GetLineFromVms(int y, int x0, int x1, uint8_t* out, int layer) {
  SaveState* s = Image();
  if (!s || !out || layer != 0) return 0;
  c_Vms* image = s->image;
  int a, b;
  if (y < 0 || y >= image->height || PlugClipSpan(x0, x1, image->width, &a, &b) <= 0) return 0;
  const int count = b - a + 1;
  const uint8_t* pixels = ReadFilled(image, y, a, count, 255, s->row);
  out += static_cast<size_t>(a - x0) * 3;
  if (image->bits == 8) {
    // A grey value is repeated as blue, green and red, since the writer expects three bytes a
    // pixel.
    for (int i = 0; i < count; ++i, out += 3) std::memset(out, pixels[i], 3);
  } else {
    CopyBgr(out, pixels, count);
  }
  return 1;
}

int PLUG_CALL GetPlaneBlank(int y, int x0, int x1, uint8_t* out, int layer, int) {
  SaveState* s = Image();
  int a, b;
  if (!s || !out || layer != 0 || y < 0 || y >= s->image->height || PlugClipSpan(x0, x1, s->image->width, &a, &b) <= 0)
    return 0;
  std::memset(out + (a - x0), 0, static_cast<size_t>(b - a) + 1);
  return 1;
}

int PLUG_CALL GetPaletteNone(PlugRgbQuad*) { return 0; }

const PlugWriteCallbacks kCanvCalls = {GetLineFromCanv, GetPlaneFromCanv, GetPaletteReduced};
const PlugWriteCallbacks kVmsCalls = {GetLineFromVms, GetPlaneBlank, GetPaletteNone};

// When only the row buffer is refused, the state is still returned; Ready then reports false and
// the destructor frees it.
SaveState* Begin() {
  SaveState* state = new (std::nothrow) SaveState;
  if (state) state->row = new (std::nothrow) uint8_t[static_cast<size_t>(PLUG_MAX_SIDE) * 4];
  return state;
}

}  // namespace

void PlugClipRegion(int x0, int y0, int x1, int y1, const PlaneData& plane, PlugImageEntry* entry,
                    PlugLayerEntry* layer, PlugSaveJob::Region* region) {
  if (x0 < 0) {
    entry->width = plane.width;
    entry->height = plane.height;
    layer->x = plane.x;
    layer->y = plane.y;
    *region = {plane.width, plane.height, 0, 0};
    return;
  }
  // One axis: where the rectangle starts in the plane, and how much of the
  // plane it covers (at least one pixel).
  auto axis = [](int from, int to, int planeFrom, int planeSize, int* offset) {
    if (planeFrom < from) {
      *offset = from - planeFrom;
    } else {
      *offset = 0;
      from = planeFrom;
    }
    return static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(static_cast<int64_t>(planeFrom) + planeSize - 1, to) - from + 1));
  };
  int colOffset, rowOffset;
  entry->width = axis(x0, x1, plane.x, plane.width, &colOffset);
  entry->height = axis(y0, y1, plane.y, plane.height, &rowOffset);
  layer->x = 0;
  layer->y = 0;
  *region = {entry->width, entry->height, colOffset, rowOffset};
}

// The job is kept by pointer and must outlive the scope. The previous save is remembered, so
// scopes may nest, provided they end in reverse order on the same thread.
PlugWriteScope::PlugWriteScope(const PlugSaveJob* job) : m_saved(t_save) {
  t_save = Begin();
  if (t_save) t_save->job = job;
}

PlugWriteScope::PlugWriteScope(c_Vms* image) : m_saved(t_save) {
  t_save = Begin();
  if (t_save) t_save->image = image;
}

PlugWriteScope::~PlugWriteScope() {
  if (t_save) delete[] t_save->row;
  delete t_save;
  // The outer save comes back only after this one's state is freed, because t_save is the sole
  // pointer to it.
  t_save = static_cast<SaveState*>(m_saved);
}

bool PlugWriteScope::Ready() const { return t_save && t_save->row && (t_save->job || t_save->image); }

const PlugWriteCallbacks* PlugWriteScope::Callbacks() const {
  if (!Ready()) return nullptr;
  return t_save->job ? &kCanvCalls : &kVmsCalls;
}
