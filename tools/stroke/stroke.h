// The brush stroke engine, the brush sources, the shape painting and the
// eyedropper.
//
// STAND-IN until the stroke engine is written (stroke_stand_in.cpp): a
// stroke waits for its button to be released and paints nothing, and the
// shape painting paints nothing.
#pragma once

#include <windows.h>

#include <cstdint>

struct CanvData;

// Stroke engine: 1 = a dab closer than the spacing to the previous one is
// skipped; the display window sets it before each stroke.
extern int32_t SkipNearDabs;
// Clone source offset in image pixels; x below -1000 = no source set.
extern int32_t PenCloneSrcX, PenCloneSrcY;

// Strokes and painting.
int32_t PaintStroke(CanvData* canvas, int x, int y, int rightButton);
int32_t PaintStrokeDabs(CanvData* canvas, int x, int y, int rightButton, int restore, int tablet);
int32_t PaintStrokeRim(CanvData* canvas, int rightButton);
void PaintFillRect(CanvData* canvas, int mode, int left, int top, int right, int bottom);
void PaintRectOutline(CanvData* canvas, int given, int left, int top, int right, int bottom);
void PaintEllipseOutline(CanvData* canvas, int given, int left, int top, int right, int bottom);
void PaintLine(CanvData* canvas, HDC dc, double x0, double y0, double x1, double y1, int continuing, int restore,
               int* left, int* top, int* right, int* bottom, int repaint, double spacing, int* first);
void PaintPolyline(CanvData* canvas);
void PaintSplinePath(CanvData* canvas);
void PaintPolyOutline(CanvData* canvas, int record);
void PaintSpoit(CanvData* canvas, int leftButton);
int32_t PenCloneSetSource(HWND display);
