// The bezier tool (20011): builds the path node by node, drags anchors,
// control handles, whole segments and the whole finished path, inserts and
// deletes nodes through popup menus and commits the path as the selection.
// The drags, the move and the popups also serve the finished paths of the
// wire (20009) and the free bezier (20012).
#pragma once

#include <cstdint>

struct CanvData;

// A press: a drag of a finished path's part or of the whole path, else a
// new node (Alt held: the last node's outgoing handle dragged again).
// Returns 1.
int32_t SelBezieDown(CanvData* canvas);
// A drag of a finished path's anchor, handle of the selected node or
// segment under the cursor; 0 when nothing of it is there.
int32_t SelBezieDrag(CanvData* canvas);
// A move of the whole finished path, pressed strictly inside the anchors'
// box; 0 when the press is elsewhere.
int32_t SelBezieMove(CanvData* canvas);
// Right button or double click: a path being built is closed and committed
// (dropped when it is too short); on a finished path the anchor menu, else
// the segment menu. 1 when something was done.
int32_t SelBezieRClick(CanvData* canvas);
// The node menu on an anchor of a path of more than 2 nodes ("ポイント削除")
// and the segment menu on the curve ("ポイント追加"); 1 when they acted.
int32_t SelBeziePegPopup(CanvData* canvas);
int32_t SelBezieLinePopup(CanvData* canvas);
// The cursor over a finished path: "posmove2" on an anchor or a handle of
// the selected node, "posmove" on the curve, "move" inside the anchors' box.
void SelBezieHover(CanvData* canvas, char* name);
// The outline of the path for the working shapes of the three curve kinds.
void SelBezieXor(CanvData* canvas);
// The mask of a bezier shape: the polygon of its flattened points when the
// path is closed, everything selected (the box of the anchors) when open.
int32_t SelBezieRaster(CanvData* canvas);

// Whether the working shape is a finished path of one of the curve kinds.
bool SelBezieFinished(CanvData* canvas);
