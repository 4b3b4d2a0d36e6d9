// Fuzz target of the bezier draft files: the input is read as a draft; an
// accepted one must hold its counts to the nodes there are, its selected
// node to one of them or -1 and its coordinates near the canvas, must encode
// back to a draft that decodes the same, and, read into a small canvas from
// its file and committed, must be flattened and filled into the mask.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/vms/vms.h"
#include "tools/select/bezier_draft.h"
#include "tools/select/sel_manager.h"
#include "tools/select/sel_mask.h"

namespace {

constexpr int kW = 48, kH = 40, kSerial = 7;
constexpr int32_t kFar = 4000000;

char g_folder[64];  // with its trailing separator; empty when none could be made

void DraftName(char* path, size_t capacity) { std::snprintf(path, capacity, "%s%05d.drf", g_folder, kSerial); }

void RemoveFolder() {
  char path[96];
  DraftName(path, sizeof(path));
  std::remove(path);
  rmdir(g_folder);
}

const char* Folder() {
  static bool made = [] {
    char pattern[] = "/tmp/drffuzzXXXXXX";
    if (!mkdtemp(pattern)) return false;
    std::snprintf(g_folder, sizeof(g_folder), "%s/", pattern);
    std::atexit(RemoveFolder);
    return true;
  }();
  return made ? g_folder : "";
}

bool Near(int32_t v) { return v >= -kFar && v <= kFar; }

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckDraft(const DrfImage& d) {
  Check(d.kind == kSelKindBezier || d.kind == kSelKindFreeBezier);
  Check(d.nodeCount >= 0 && d.nodeCount <= kBezieNodeMax);
  Check(d.inProgress >= 0 && d.inProgress <= d.nodeCount);
  Check(d.selectedNode >= -1 && d.selectedNode < d.nodeCount);
  Check(d.closed == 0 || d.closed == 1);
  Check(Near(d.left) && Near(d.top) && Near(d.right) && Near(d.bottom));
  for (const BezieNode& n : d.nodes)
    Check(Near(n.x) && Near(n.y) && Near(n.afterX) && Near(n.afterY) && Near(n.beforeX) && Near(n.beforeY));
}

// The draft read from its file into a canvas of its own and committed.
void Commit(const uint8_t* data, size_t size) {
  if (!*Folder()) return;
  std::snprintf(g_AppState.programFolder, sizeof(g_AppState.programFolder), "%s", Folder());
  char path[96];
  DraftName(path, sizeof(path));
  FILE* file = std::fopen(path, "wb");
  if (!file) return;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  CanvData* canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  const CanvLayerGeom geometry = {0, 0, kW, kH, 24};
  CanvDataInit(canvas, nullptr, &geometry, 1);
  canvas->serial = kSerial;
  canvas->planes[0][kPlaneColor].image = g_Vms.VmsCreate(kW, kH, 24, 255, 1);
  canvas->planes[0][kPlaneAlpha].image = g_Vms.VmsCreate(kW, kH, 8, 255, 1);
  SelMgrInit();
  Check(DrfRead(canvas, 1) == 1);
  Check(canvas->selShapes[kSelWorking].count >= 0 && canvas->selShapes[kSelWorking].count <= kSelPointMax);
  SelMaskFree(canvas);
  SelMgrFree();
  CanvFreeLayers(canvas);
  PlatGlobalFree(canvas);
  std::remove(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<DrfImage> draft(new DrfImage());
  if (!DrfDecode(data, size, draft.get())) return 0;
  CheckDraft(*draft);
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[kDrfBytes]);
  DrfEncode(*draft, bytes.get());
  std::unique_ptr<DrfImage> again(new DrfImage());
  Check(DrfDecode(bytes.get(), kDrfBytes, again.get()) == 1);
  Check(std::memcmp(draft.get(), again.get(), sizeof(DrfImage)) == 0);
  Commit(data, size);
  return 0;
}
