// The bezier path of the curve tools (the nodes of the selection manager):
// flattening into the working shape's points, the nearest point on it,
// splitting and inserting nodes, walking the nodes, hit testing in view
// pixels and the XOR drawing. Segment i runs from node i's anchor through
// its two controls to the anchor of node i + 1, or of node 0 for the last
// segment of a closed path.
#pragma once

#include <cstdint>

struct CanvData;

// Flattens segments first..end-1 (end 0: all of them) of the path, open or
// closed as given, into the working shape's points and count: samples more
// than a pixel apart, then the range's end anchor. A path too long for the
// points' capacity is flattened more coarsely; every anchor is a point
// whatever the length, and the last point is the end anchor, so that a
// closed outline stays closed. A whole closed path of as many nodes as the
// points hold leaves out its start, which is the same node as its end.
void BezieFlatten(CanvData* canvas, int closed, int first, int end);

// What BezieNearest finds: the sample nearest to the point (the later of
// equal ones), its segment, the segment's anchors, the squared distance and
// the curve parameter.
struct BezieSearch {
  double x, y;  // the point searched for (in)
  int32_t point;    // stored points when the sample was taken
  int32_t segment;  // -1 when no sample was taken
  int32_t startX, startY, endX, endY;
  double dist2;
  double t;
};
// The same flattening with its own minimum spacing, also finding the
// nearest sample when search is given.
void BezieNearest(CanvData* canvas, double spacing, int first, int end, BezieSearch* search);

// The distance of a point from the line through A and B; -1 when A = B.
double BezieSegDist(double px, double py, double ax, double ay, double bx, double by);
// Splits segment index at t (de Casteljau); a split point closer than the
// minimum distance to an anchor moves that anchor onto it instead. 1 when a
// node was inserted.
int BezieSplit(int index, double t, double minDistance);
// Inserts a node where the path passes nearest to the canvas point; 1 when
// one was inserted.
int BezieInsert(CanvData* canvas, double x, double y);

// Closes an open path of more than 2 nodes, dropping its last node.
void BezieClose();
// Whether node i has a following segment; the next and the previous node
// (-1 before node 0 of an open path).
int BezieHasNext(int i);
int BezieNext(int i);
int BeziePrev(int i);
// Empties the path: no nodes, open, nothing in progress, nothing selected.
void BezieClear();

// The segment that passes within 3 view pixels of the view point; -1 none.
int BezieHitTest(CanvData* canvas, int viewX, int viewY);
// Draws the path in XOR-type raster modes (drawn again, it is erased):
// the flattened curve (dotted, or solid in the curve colour), a square at
// every anchor, and for one node its handle lines, with their squares when
// handles is set. tailOnly draws only the last two segments of an open path
// of more than 3 nodes. Flattens the path into the working shape's points.
void BezieDraw(CanvData* canvas, int showNode, int dotted, int node, int handles, int tailOnly);

// The path's first nodeCount nodes, open or closed, become the working
// shape: a bezier path with nothing in progress or selected, flattened and
// committed. 1.
int32_t BezieCommitPath(CanvData* canvas, int nodeCount, int closed);

// The box of the anchors (canvas pixels); 0 for an empty path.
int BezieAnchorBox(int* left, int* top, int* right, int* bottom);
