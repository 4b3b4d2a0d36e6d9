// Stand-ins until the stroke engine exists: see stroke.h.
#include "tools/stroke/stroke.h"

#include "tools/input/input.h"

int32_t SkipNearDabs = 0;
int32_t PenCloneSrcX = -10000, PenCloneSrcY = 0;

// A stroke follows its button until the release and paints nothing; without
// a layer snapshot a restore stroke reports that it could not run.
int32_t PaintStroke(CanvData*, int, int, int rightButton) {
  if (rightButton) {
    g_Input.InputWaitRUp();
    return 0;
  }
  g_Input.InputWaitLUp();
  return 1;
}

int32_t PaintStrokeDabs(CanvData* canvas, int x, int y, int rightButton, int, int) {
  return PaintStroke(canvas, x, y, rightButton);
}

int32_t PaintStrokeRim(CanvData* canvas, int rightButton) { return PaintStroke(canvas, 0, 0, rightButton); }

void PaintFillRect(CanvData*, int, int, int, int, int) {}
void PaintRectOutline(CanvData*, int, int, int, int, int) {}
void PaintEllipseOutline(CanvData*, int, int, int, int, int) {}

void PaintLine(CanvData*, HDC, double, double, double, double, int, int, int*, int*, int*, int*, int, double,
               int*) {}

void PaintPolyline(CanvData*) {}
void PaintSplinePath(CanvData*) {}
void PaintPolyOutline(CanvData*, int) {}

void PaintSpoit(CanvData*, int leftButton) {
  if (leftButton) g_Input.InputWaitLUp();
  else g_Input.InputWaitRUp();
}

int32_t PenCloneSetSource(HWND) {
  g_Input.InputWaitLUp();
  return 0;
}
