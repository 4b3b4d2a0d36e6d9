// Stand-ins for the parts of the application frame that the image core calls,
// used until the frame is built: the status bar, the main tool bar, the
// canvas view's hook after a layer move and its zoom maps, the view
// rendering, the splash and the resized-duplicate dialog. Long operations report their
// progress with StatusMsg; while there is no main frame and no status bar the
// messages go nowhere. The frame replaces this file with its own status
// message protocol, tool bar and view operations.
#pragma once

#include <cstdint>

#include "frame/handles.h"

struct CanvData;

// Where a status message goes: the main frame forwards every status message
// to the status bar; some operations talk to the bar directly.
enum StatusTarget { kStatusToFrame = 0, kStatusToBar = 1 };

// Codes of the status message protocol used by the image core.
enum { kStatusDone = 0, kStatusWorking = 3 };

// Sends one status message (code and value, a percentage for kStatusWorking).
void StatusMsg(StatusTarget target, int code, intptr_t value);

// The button of the main tool bar that issues the command; null while there
// is no tool bar.
HWND ToolBarFindCommand(int command);

// Called at the end of every layer move; the view has nothing to redo for it.
// Returns 1.
int CanvOnLayerMoved(CanvData* canvas);

// The view's zoom maps (the canvas view operations): the conversions
// compute every value while the maps are not built, so there is nothing to
// fill yet.
void CanvBuildZoomMaps(CanvData* canvas);

// The view rendering of an image rectangle as the current plane shows it, a
// new 32-bit record or null. Until the view rendering exists every plane
// shows the composite of the layers.
struct DibRec;
DibRec* CanvRender(CanvData* canvas, int x0, int y0, int x1, int y1, int overlays, int rawBase);

#ifdef _WIN32
// The status bar's coordinates field: there is no status bar yet.
void StatusSetCoords(CanvData* canvas, int x, int y);
// Closes the splash when it is up: there is no splash yet.
void SplashClose();
// The resized-duplicate dialog: answers as cancelled (0).
int ShowResizeDupDlg(HWND owner, int* width, int* height);
#endif
