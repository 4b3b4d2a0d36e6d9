// The rules of the canvas commands that need no window: which commands
// rebuild a stale selection mask first, and the zoom steps and presets.
#pragma once

// False for the commands that leave a stale selection mask as it is (view,
// panel, help and layer commands, deselect, selection display style).
bool CanvCommandRebuildsSelMask(int id);

// The range of the zoom, per cent.
constexpr double kCanvZoomMin = 10.0, kCanvZoomMax = 1000.0;

// The zoom after zoom in (plus 10, at most 1000) and zoom out (minus 10, at
// least 10), per cent.
double CanvZoomIn(double zoom);
double CanvZoomOut(double zoom);

// The zoom preset of commands 11031..11045 (10 to 1000 per cent), or 0 for
// any other id.
double CanvZoomPreset(int id);
