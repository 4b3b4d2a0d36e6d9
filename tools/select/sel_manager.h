// The selection manager: the one object with the bezier path of the curve
// tools and the floating paste's state, the dispatchers through which the
// display window's mouse reaches the area and shape tools, the outline of
// the working shape, the after-shape action and the selection-history
// folder.
#pragma once

#include <cstdint>

#include "core/model/sel_records.h"

struct CanvData;
struct c_Vms;

// One node of the curve tools' bezier path, in canvas pixels.
struct BezieNode {
  int32_t x, y;                 // the anchor
  int32_t afterX, afterY;       // the control point after it
  int32_t beforeX, beforeY;     // the control point before the next anchor
};
static_assert(sizeof(BezieNode) == 24, "a bezier node is six ints in the draft files");

constexpr int kBezieNodeRoom = 5130;  // allocated
constexpr int kBezieNodeMax = 5120;   // used by the path and the draft files

struct c_SelMgr {
  int32_t floatPlaced;       // > 0 while a floating paste is placed
  int32_t shadowX, shadowY;  // drop-shadow offset of the paste
  int32_t floatX, floatY;    // top-left of the floating image
  int32_t floatWidth, floatHeight;
  int32_t PasteMode;         // 0 picture, 1 plain text, 2 decorated text, 4 direct write
  BezieNode* nodes;          // kBezieNodeRoom nodes, zeroed
  int32_t nodeCount;
  int32_t closed;            // 1 when the path is closed
  int32_t inProgress;        // anchors placed by a bezier tool not yet finished
  int32_t selectedNode;      // -1 none
  int32_t floatShadow;       // a drop shadow goes with the floating image
  c_Vms* floatImage;
  c_Vms* floatAlpha;
  c_Vms* floatSelMask;
  c_Vms* floatTextMask;
  CanvData* draftCanvas;     // canvas of the draft polygon or wire, or of the floating paste
  int32_t floatCommitted;
  int32_t corners[4][2];     // corner points of the floating image
};
extern c_SelMgr g_SelMgr;

// The after-shape setting: 0 nothing, 1 stroke the finished shape, 2 fill
// it. The engine's start-up sets 0 on every run.
extern int32_t g_SelAfterShape;

// Life of the manager: at start-up and at exit.
void SelMgrInit();
void SelMgrFree();

// Draws (a second call erases, XOR) the outline of the working shape by its
// kind; with draw 0 nothing.
void SelXorDraw(CanvData* canvas, int draw);
// On every mouse move: the cursor the current tool asks for.
void SelHover(CanvData* canvas);
// Left button down: the current tool's mouse-down; 1 when a tool took it.
int32_t SelMouseDown(CanvData* canvas);
// Right button and double click of the multi-click tools; 1 when taken.
int32_t SelRClick(CanvData* canvas);
// A right click within 100 view pixels of the working shape's box opens
// the area menu; the chosen command goes to the main frame. 1 when chosen.
int32_t SelAreaPopup(CanvData* canvas);
// 1 when the cursor lies strictly within 100 view pixels of the working
// shape's box on both axes (a shape there is).
int32_t SelAreaReaches(CanvData* canvas);
// After a tool finished a shape: the after-shape setting's stroke or fill,
// then a repaint.
void SelAfterShape(CanvData* canvas);
// Drops a half-drawn polygon or wire of the current tool.
void SelCancelDraft(CanvData* canvas);
// The brush set up for a shape paint: both radii half the brush panel's
// shape size, a solid square tip (square flag) or an anti-aliased hard
// ellipse, built without the preset; and the tip built from the current
// preset again afterwards.
void SelShapeBrushBegin();
void SelShapeBrushEnd();
// Makes the folder "selhist" of the program folder.
void SelHistInit();
