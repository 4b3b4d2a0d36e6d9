// The dodge and burn dialogs' arithmetic: a level L of 0..40 lightens (dodge)
// or darkens (burn) by the strength b = L * 140 / 40, on a region image for
// the preview and on the canvas's current plane through its masks (see
// work_mix.h).
#pragma once

struct CanvData;
struct c_Vms;

constexpr int kOoiStartLevel = 10;

inline int OoiStrength(int level) { return level * 140 / 40; }

// A new image: a copy of source lightened (or darkened with burn set) at
// the level and composited over white through alpha when there is one; at
// level 0 the plain copy. Null when it cannot be made.
c_Vms* OoiPreviewImage(c_Vms* source, c_Vms* alpha, int level, int burn);

// The level's effect on the current plane: a work copy, the effect with
// progress to the main frame, the mix through the masks. 0 when the work copy
// cannot be made (the plane is left as it was).
int OoiApplyLevel(CanvData* canvas, int level, int burn);
