/*
 * Allocates a canvas record, gives it start values from the request's geometry and builds its
 * layers; the record outlives a failed build, so get() still works when ok() is false.
 */
#include "tests/core/canv_build_fixture.h"

#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/plat/plat.h"

BuiltCanvas::BuiltCanvas(const NewCanvReq& req, const CanvBuildEnv& env) {
  m_canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  CanvLayerGeom layers[kLayerMax];
  const int count = NewCanvReqGeometry(req, layers);
  CanvDataInit(m_canvas, nullptr, layers, count);
  m_ok = CanvBuildLayersFrom(m_canvas, req, env) == 1;
}

BuiltCanvas::~BuiltCanvas() {
  g_CanvUndo.CanvUndoReset(m_canvas);
  CanvFreeLayers(m_canvas);
  // These blocks go back through PlatGlobalFree, so what a build attaches here must come from
  // PlatGlobalAlloc.
  PlatGlobalFree(m_canvas->exifBlock);
  PlatGlobalFree(m_canvas->profileBlock);
  PlatGlobalFree(m_canvas->xmpBlock);
  PlatGlobalFree(m_canvas->pngChunks);
  PlatGlobalFree(m_canvas->resourceBlock);
  PlatGlobalFree(m_canvas);
}
