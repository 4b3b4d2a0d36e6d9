// The rotation dialog's choice and its preview turn.
#include "effects/geometry/rotate_model.h"

#include "core/dib/dib.h"

// Keeps the dialog's kind and free angle in globals for the run, and passes a preview turn to
// g_Dib: the three fixed kinds to RotateQuarter, the free one to Rotate.
int RotateKind = kRotateRight;
float RotateAngle = 0.0f;

namespace {

int g_firstOpening = 1;

}  // namespace

void RotateFirstOpening() {
  if (!g_firstOpening) return;
  g_firstOpening = 0;
  RotateAngle = kRotateFirstAngle;
}

c_Vms* RotatePreviewTurn(c_Vms* source, int kind, float angle) {
  if (!source) return nullptr;
  switch (kind) {
    case kRotateRight:
    case kRotateHalf:
    // The kind goes through unchanged and the angle is ignored.
    case kRotateLeft: return g_Dib.RotateQuarter(source, kind);
    case kRotateFree: return g_Dib.Rotate(source, angle);
    default: return nullptr;
  }
}
