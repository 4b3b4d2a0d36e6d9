// A canvas record built from a new-canvas request the way a canvas window's
// creation builds it, without the window.
#pragma once

#include "core/doc/canv_build.h"
#include "core/doc/new_canv_req.h"
#include "core/model/canv_data.h"

class BuiltCanvas {
 public:
  // Builds the request's canvas; ok() tells whether the build succeeded.
  explicit BuiltCanvas(const NewCanvReq& req, const CanvBuildEnv& env = {});
  ~BuiltCanvas();
  BuiltCanvas(const BuiltCanvas&) = delete;
  BuiltCanvas& operator=(const BuiltCanvas&) = delete;

  bool ok() const { return m_ok; }
  CanvData* operator->() { return m_canvas; }
  CanvData* get() { return m_canvas; }

 private:
  CanvData* m_canvas;
  bool m_ok;
};
