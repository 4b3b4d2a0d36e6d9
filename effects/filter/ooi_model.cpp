// Dodge and burn on regions and on the plane.
#include "effects/filter/ooi_model.h"

#include "core/dib/dib.h"
#include "core/vms/vms.h"
#include "effects/crct/preview_model.h"
#include "effects/filter/work_mix.h"

namespace {

// Changes the image in place, so callers pass a copy. Level 10 gives strength 35, level 40 gives
// 140.
void Effect(c_Vms* image, int level, int burn) {
  if (burn)
    g_Dib.Burn(image, OoiStrength(level));
  else
    g_Dib.Dodge(image, OoiStrength(level));
}

}  // namespace

c_Vms* OoiPreviewImage(c_Vms* source, c_Vms* alpha, int level, int burn) {
  c_Vms* image = PreviewCopy32(source);
  if (!image || level == 0) return image;
  Effect(image, level, burn);
  PreviewComposite(image, alpha);
  return image;
}

int OoiApplyLevel(CanvData* canvas, int level, int burn) {
  c_Vms* work = WorkCopyOfPlane(canvas);
  if (!work) return 0;
  Effect(work, level, burn);
  // The plane is first touched here; until then the effect has changed the work copy alone, which
  // is freed whether or not the mix succeeds.
  const int done = WorkMixIntoPlane(canvas, work, 255);
  g_Vms.VmsFree(&work);
  return done;
}
