// Stand-ins until the rest of the painting exists: see stroke.h.
#include "tools/stroke/stroke.h"

#include "tools/input/input.h"

namespace {
// Blocks until the button that began the stroke is released, so the press is used up before the
// caller goes on.
int32_t FollowButton(int rightButton) {
  if (rightButton) g_Input.InputWaitRUp();
  else g_Input.InputWaitLUp();
  return 0;
}
}  // namespace

int32_t PaintStrokeRim(CanvData*, int rightButton) { return FollowButton(rightButton); }
int32_t PaintStrokeTablet(CanvData*, int rightButton) { return FollowButton(rightButton); }

void PaintFillRect(CanvData*, int, int, int, int, int) {}
void PaintRectOutline(CanvData*, int, int, int, int, int) {}
void PaintEllipseOutline(CanvData*, int, int, int, int, int) {}
void PaintPolyline(CanvData*) {}
void PaintSplinePath(CanvData*) {}
void PaintPolyOutline(CanvData*, int) {}

// The flag is turned round for FollowButton: leftButton 1 passes 0 and waits for the left button.
void PaintSpoit(CanvData*, int leftButton) { FollowButton(leftButton ? 0 : 1); }
