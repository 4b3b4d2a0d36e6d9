#include "core/doc/canv_undo.h"

#include <cstring>

#include "core/doc/layers.h"
#include "core/model/app_state.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"

c_CanvUndo g_CanvUndo;

namespace {

constexpr int kResetUndoDepth = 100;

c_VmsStore* StoreOf(CanvData* canvas, int planeIndex) {
  if (!CanvPlaneExists(canvas, planeIndex)) return nullptr;
  return CanvPlane(canvas, planeIndex)->image->store;
}

// The stores that an entry stands for: the plane, and the layer's alpha plane
// with a colour plane. Returns how many.
int EntryStores(CanvData* canvas, int planeIndex, c_VmsStore* stores[2]) {
  int n = 0;
  if (c_VmsStore* store = StoreOf(canvas, planeIndex)) stores[n++] = store;
  if (PlaneIndexValid(planeIndex) && PlaneNumberOf(planeIndex) == kPlaneColor)
    if (c_VmsStore* alpha = StoreOf(canvas, planeIndex + kPlaneAlpha)) stores[n++] = alpha;
  return n;
}

// Keeps the counters of a record read from anywhere inside their bounds.
void ClampCounters(CanvData* canvas) {
  if (canvas->undoCount < 0 || canvas->undoCount > kUndoMax) canvas->undoCount = 0;
  if (canvas->undoPos < 0 || canvas->undoPos > canvas->undoCount) canvas->undoPos = canvas->undoCount;
}

}  // namespace

int c_CanvUndo::CanvUndoSave(CanvData* canvas, int planeIndex, int markModified) {
  if (planeIndex < 0) planeIndex = canvas->curPlane;
  if (markModified) canvas->modified = 1;
  // An edit of a plane that does not exist has no level to keep.
  if (!CanvPlaneExists(canvas, planeIndex)) return 1;
  ClampCounters(canvas);

  // The entries above the position were undone: their redo levels can no
  // longer be reached, and stepping them later would revert older edits.
  for (int k = canvas->undoPos; k < canvas->undoCount; ++k) {
    c_VmsStore* stores[2];
    for (int s = EntryStores(canvas, canvas->undoHistory[k], stores); s-- > 0;) stores[s]->ClearRedo();
  }
  canvas->undoCount = canvas->undoPos;

  if (canvas->undoCount < kUndoMax) {
    canvas->undoHistory[canvas->undoCount++] = planeIndex;
  } else {
    std::memmove(canvas->undoHistory, canvas->undoHistory + 1, sizeof(int32_t) * (kUndoMax - 1));
    canvas->undoHistory[kUndoMax - 1] = planeIndex;
  }
  canvas->undoPos = canvas->undoCount;

  c_VmsStore* stores[2];
  const int n = EntryStores(canvas, planeIndex, stores);
  for (int s = 0; s < n; ++s) stores[s]->Save();
  DocRefreshUndoButtons();
  return 1;
}

void c_CanvUndo::CanvUndoStep(CanvData* canvas, int flag) {
  ClampCounters(canvas);
  c_VmsStore* stores[2];
  if (flag == 0) {
    if (canvas->undoPos < 1) return;
    --canvas->undoPos;
    const int n = EntryStores(canvas, canvas->undoHistory[canvas->undoPos], stores);
    for (int s = 0; s < n; ++s) stores[s]->Undo();
  } else {
    if (canvas->undoPos >= canvas->undoCount) return;
    const int n = EntryStores(canvas, canvas->undoHistory[canvas->undoPos], stores);
    for (int s = 0; s < n; ++s) stores[s]->Redo();
    ++canvas->undoPos;
  }
  DocRefreshUndoButtons();
}

int c_CanvUndo::CanvUndoRedo(CanvData* canvas, int flag, int refresh) {
  PlatWaitCursor wait;
  AppHistoryLockCreate();  // made at start-up; this only guards a run that skipped it
  PlatLockHold hold(*g_AppState.historyLock);
  CanvUndoStep(canvas, flag);
  if (refresh) DocRefreshCanvas(canvas);
  return 1;
}

int c_CanvUndo::CanvCanUndo(CanvData*) { return 1; }

int c_CanvUndo::CanvCanRedo(CanvData* canvas) {
  if (canvas->undoPos < 0 || canvas->undoPos >= canvas->undoCount || canvas->undoCount > kUndoMax) return 0;
  c_VmsStore* store = StoreOf(canvas, canvas->undoHistory[canvas->undoPos]);
  return store && store->CanStep(1) ? 1 : 0;
}

void c_CanvUndo::CanvUndoReset(CanvData* canvas) {
  const int count = CanvLayerCount(canvas);
  for (int l = 0; l < count; ++l)
    for (PlaneData& p : canvas->planes[l]) {
      if (!p.image) break;
      if (p.image->store) p.image->store->SetUndoDepth(kResetUndoDepth);
    }
  canvas->undoPos = 0;
  canvas->undoCount = 0;
}
