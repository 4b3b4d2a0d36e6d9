/*
 * Moves a bezier path between the live selection state and one file per canvas. Both directions
 * pass through a DrfImage and a byte buffer of fixed size, so the file's layout is known only to
 * DrfEncode and DrfDecode. The box belongs to the canvas's working shape, but the nodes and counts
 * sit in the single g_SelMgr, so reading one canvas's draft replaces whatever path is there. Live
 * state changes only after the file work has succeeded, and reading leaves the file in place until
 * DrfDelete or the next DrfWrite.
 */
#include "tools/select/bezier_draft.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "tools/select/bezier_path.h"
#include "tools/select/sel_commit.h"

namespace {

constexpr size_t kNodesAt = 20;
// With 5120 nodes of 24 bytes, the counts start at 20 + 122880 = 122900, and their 16 bytes end
// the file at 122916.
constexpr size_t kCountsAt = kNodesAt + sizeof(BezieNode) * kBezieNodeMax;
static_assert(kCountsAt + 16 == kDrfBytes, "the draft file's layout");
// Coordinates of a draft are held within this many pixels of the origin:
// far beyond every canvas, and small enough that no sum of them overflows.
constexpr int32_t kCoordLimit = 4000000;

// Shifting an unsigned value gives the same byte order on every machine: 20011 (0x4E2B) is stored
// as 2B 4E 00 00.
void Put(uint8_t* at, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t Get(const uint8_t* at) {
  uint32_t u = 0;
  // The cast comes before the shift, as a byte of 0x80 or more shifted by 24 would not fit a
  // signed int.
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

int32_t Coord(int32_t v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

bool BezierKind(int32_t kind) { return kind == kSelKindBezier || kind == kSelKindFreeBezier; }

// snprintf returns the length it needed, so a path that was cut short is refused rather than used
// to delete or open another file. Serial 7 gives "00007.drf".
bool DraftPath(const CanvData* canvas, char* path, size_t capacity) {
  const int n = std::snprintf(path, capacity, "%s%05d.drf", g_AppState.programFolder, canvas->serial);
  return n > 0 && static_cast<size_t>(n) < capacity;
}

}  // namespace

void DrfEncode(const DrfImage& d, uint8_t* bytes) {
  const int32_t head[5] = {d.kind, d.left, d.top, d.right, d.bottom};
  for (int i = 0; i < 5; ++i) Put(bytes + 4 * i, head[i]);
  for (int n = 0; n < kBezieNodeMax; ++n) {
    const BezieNode& b = d.nodes[n];
    // This field order must match the offsets 0 to 20 that DrfDecode reads.
    const int32_t v[6] = {b.x, b.y, b.afterX, b.afterY, b.beforeX, b.beforeY};
    for (int i = 0; i < 6; ++i) Put(bytes + kNodesAt + sizeof(BezieNode) * n + 4 * i, v[i]);
  }
  const int32_t tail[4] = {d.nodeCount, d.closed, d.inProgress, d.selectedNode};
  for (int i = 0; i < 4; ++i) Put(bytes + kCountsAt + 4 * i, tail[i]);
}

int DrfDecode(const uint8_t* bytes, size_t size, DrfImage* d) {
  if (!bytes || size < kDrfBytes) return 0;
  d->kind = Get(bytes);
  if (!BezierKind(d->kind)) return 0;
  d->left = Coord(Get(bytes + 4));
  d->top = Coord(Get(bytes + 8));
  d->right = Coord(Get(bytes + 12));
  d->bottom = Coord(Get(bytes + 16));
  for (int n = 0; n < kBezieNodeMax; ++n) {
    const uint8_t* at = bytes + kNodesAt + sizeof(BezieNode) * n;
    BezieNode& b = d->nodes[n];
    b.x = Coord(Get(at));
    b.y = Coord(Get(at + 4));
    b.afterX = Coord(Get(at + 8));
    b.afterY = Coord(Get(at + 12));
    b.beforeX = Coord(Get(at + 16));
    b.beforeY = Coord(Get(at + 20));
  }
  // The node count is held first because the next limits depend on it: a stored count of 6000
  // becomes 5120, and a selected node of 5 among 5 nodes becomes -1.
  d->nodeCount = std::clamp(Get(bytes + kCountsAt), 0, kBezieNodeMax);
  d->closed = Get(bytes + kCountsAt + 4) ? 1 : 0;
  d->inProgress = std::clamp(Get(bytes + kCountsAt + 8), 0, d->nodeCount);
  d->selectedNode = Get(bytes + kCountsAt + 12);
  if (d->selectedNode < -1 || d->selectedNode >= d->nodeCount) d->selectedNode = -1;
  return 1;
}

int32_t DrfWrite(CanvData* canvas, int clear) {
  SelShape& s = canvas->selShapes[kSelWorking];
  if (!BezierKind(s.kind) || !g_SelMgr.nodes) return 0;
  char path[kPlatMaxPath];
  if (!DraftPath(canvas, path, sizeof(path))) return 0;
  std::unique_ptr<DrfImage> d(new DrfImage());
  d->kind = s.kind;
  d->left = s.left;
  d->top = s.top;
  d->right = s.right;
  d->bottom = s.bottom;
  // Copies all kBezieNodeMax nodes whatever the count, so g_SelMgr.nodes must have room for that
  // many.
  std::memcpy(d->nodes, g_SelMgr.nodes, sizeof(d->nodes));
  d->nodeCount = g_SelMgr.nodeCount;
  d->closed = g_SelMgr.closed;
  d->inProgress = g_SelMgr.inProgress;
  d->selectedNode = g_SelMgr.selectedNode;
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[kDrfBytes]);
  DrfEncode(*d, bytes.get());
  PlatFileDelete(path);
  PlatFile file = PlatFileCreate(path);
  if (file == kPlatNoFile) return 0;
  const bool written = PlatFileWriteAt(file, 0, bytes.get(), static_cast<uint32_t>(kDrfBytes)) == kDrfBytes;
  PlatFileClose(file);
  // A partly written file is removed, so that no later read finds it. The live path is still whole
  // here.
  if (!written) {
    PlatFileDelete(path);
    return 0;
  }
  // Cleared only now that the file holds the path. The box becomes the whole canvas with inclusive
  // edges: a width of 800 gives right = 799.
  if (clear) {
    s.kind = kSelKindNone;
    s.left = s.top = 0;
    s.right = canvas->width - 1;
    s.bottom = canvas->height - 1;
    s.count = 0;
    BezieClear();
  }
  return 1;
}

int32_t DrfRead(CanvData* canvas, int commit) {
  char path[kPlatMaxPath];
  if (!g_SelMgr.nodes || !DraftPath(canvas, path, sizeof(path))) return 0;
  PlatFile file = PlatFileOpenRead(path);
  if (file == kPlatNoFile) return 0;
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[kDrfBytes]);
  const uint64_t length = PlatFileGetLength(file);
  const bool whole =
      length >= kDrfBytes && PlatFileReadAt(file, 0, bytes.get(), static_cast<uint32_t>(kDrfBytes)) == kDrfBytes;
  PlatFileClose(file);
  std::unique_ptr<DrfImage> d(new DrfImage());
  // Both checks come before the first change to the shape or g_SelMgr, so a refused draft leaves
  // the present path as it was.
  if (!whole || !DrfDecode(bytes.get(), kDrfBytes, d.get())) return 0;
  SelShape& s = canvas->selShapes[kSelWorking];
  s.left = d->left;
  s.top = d->top;
  s.right = d->right;
  s.bottom = d->bottom;
  std::memcpy(g_SelMgr.nodes, d->nodes, sizeof(d->nodes));
  g_SelMgr.nodeCount = d->nodeCount;
  g_SelMgr.closed = d->closed;
  g_SelMgr.inProgress = d->inProgress;
  g_SelMgr.selectedNode = d->selectedNode;
  // Without commit the shape keeps its present kind, and DrfWrite will refuse it unless that is
  // already a bezier kind.
  if (commit) {
    s.kind = d->kind;
    SelXorDraw(canvas, 1);
    SelCommit(canvas, 1);
  }
  return 1;
}

// Accepts a null canvas, unlike DrfWrite and DrfRead, and reports nothing.
void DrfDelete(CanvData* canvas) {
  char path[kPlatMaxPath];
  if (canvas && DraftPath(canvas, path, sizeof(path))) PlatFileDelete(path);
}
