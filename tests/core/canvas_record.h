// A zero-filled canvas record without planes, for the tests of coordinates,
// zoom maps and tiles.
#pragma once

#include "core/doc/view_coords.h"
#include "core/model/canv_data.h"
#include "core/plat/plat.h"

class CanvasRecord {
 public:
  CanvasRecord() : m_canvas(static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)))) {}
  ~CanvasRecord() { PlatGlobalFree(m_canvas); }
  CanvasRecord(const CanvasRecord&) = delete;
  CanvasRecord& operator=(const CanvasRecord&) = delete;

  CanvData* get() { return m_canvas; }
  // The size and zoom, with the zoom maps built for them.
  void Set(int width, int height, double zoom) {
    m_canvas->width = width;
    m_canvas->height = height;
    m_canvas->zoom = zoom;
    CanvBuildZoomMaps(m_canvas);
  }

 private:
  CanvData* m_canvas;
};
