// STAND-INS; see the header.
#include "tools/stroke/rim_tablet_stand_in.h"

#include "tools/input.h"

int32_t TabletIsOpen() { return 0; }
// As no reading comes, both functions return 0 and leave the caller's variables unwritten;
// pressure and altitude must not be used after a 0.
int32_t TabletPressure(int*, int*) { return 0; }
int32_t TabletReadPacket(int, int*, int*) { return 0; }

namespace {
int32_t FollowButton(int rightButton) {
  if (rightButton) g_Input.InputWaitRUp();
  else g_Input.InputWaitLUp();
  return 0;
}
}  // namespace

int32_t PaintStrokeRim(CanvData*, int rightButton) { return FollowButton(rightButton); }
int32_t PaintStrokeTablet(CanvData*, int rightButton) { return FollowButton(rightButton); }
