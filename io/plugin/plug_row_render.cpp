#include "io/plugin/plug_row_render.h"

#include "core/dib/dib_rec.h"
#include "core/doc/view_render.h"

PlugRowRender::~PlugRowRender() { DibRecRelease(&m_rec); }

const uint8_t* PlugRowRender::Row(CanvData* canvas, int y, int x0, int x1) {
  const int width = x1 - x0 + 1;
  if (width < 1) return nullptr;
  if (!m_rec || m_rec->width != width) {
    DibRecRelease(&m_rec);
    m_rec = DibRecMake(width, 1, 32);
    if (!m_rec) return nullptr;
  }
  if (!CanvRenderInto(canvas, x0, y, m_rec, 0, 0)) return nullptr;
  return DibRecRow(m_rec, 0);
}
