// Curve fitting: a list of points (a freehand loop, a traced wire, a line)
// becomes the bezier path of the selection manager.
#pragma once

#include <cstdint>

struct CanvData;

// Fits the working shape's points into the path: the list is closed when
// its ends lie within 8 pixels, resampled to unit steps (kept as given when
// that would make 5120 points or more), split at the point farthest from
// the chord until each piece is straight within 2 pixels or one cubic
// through its points at 1/3 and 2/3 follows it within 4 pixels, and the
// tangents at the joints are smoothed. Sets the node count, the closed flag
// and the nodes; returns 1.
int32_t BezieFit(CanvData* canvas);
