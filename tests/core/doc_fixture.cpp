/*
 * Builds a canvas record with a 24-bit base layer and an 8-bit alpha plane, adds filled layers and
 * masks to it, and reads and writes their pixels. The pixel helpers look up the image through
 * Plane, so their coordinates are those of the image and not of the canvas. A layer or mask must
 * have been added before its number is used there. Messages go through a plain function into one
 * list for the whole file, which all logs share.
 */
#include "tests/core/doc_fixture.h"

#include <cstring>
#include <ostream>

#include "core/dib/dib_rec.h"
#include "core/doc/canv_undo.h"
#include "core/doc/layers.h"
#include "core/plat/plat.h"
#include "core/port/doc_ui.h"
#include "core/vms/vms.h"
#include "res/ids.h"

std::ostream& operator<<(std::ostream& out, const Bgr& p) {
  return out << "(b " << p.b << ", g " << p.g << ", r " << p.r << ")";
}

DocCanvas::DocCanvas(int width, int height, Bgr base, int baseAlpha) {
  m_canvas = static_cast<CanvData*>(PlatGlobalAlloc(sizeof(CanvData)));
  const CanvLayerGeom geometry = {0, 0, width, height, 24};
  // The record is raw memory until this call, so it has to come before the first use of Plane.
  CanvDataInit(m_canvas, nullptr, &geometry, 1);
  PlaneData& colour = Plane(0, kPlaneColor);
  colour.image = g_Vms.VmsCreate(width, height, 24, 255, 1);
  PlaneSetName(&colour, DocText(IDS_BASE_LAYER_NAME));
  PlaneData& alpha = Plane(0, kPlaneAlpha);
  alpha.image = g_Vms.VmsCreate(width, height, 8, baseAlpha, 1);
  PlaneSetName(&alpha, "0T");
  LayerEnableUndo(m_canvas, 1, 0);
  LayerSetUndoDepth(m_canvas, kLayerUndoDepth, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetColor(0, x, y, base);
}

DocCanvas::~DocCanvas() {
  // The undo state and the layers are released through the record, so the record's own memory goes
  // last.
  g_CanvUndo.CanvUndoReset(m_canvas);
  CanvFreeLayers(m_canvas);
  PlatGlobalFree(m_canvas);
}

int DocCanvas::AddLayer(int x, int y, int width, int height, Bgr colour, int alpha, int mode, int transparency) {
  const int index = LayerAdd(m_canvas, x, y, width, height);
  EXPECT_GE(index, 0);
  // LayerAdd returns a plane index, while Plane and the pixel helpers want a layer number, hence
  // the conversion.
  const int layer = PlaneLayerOf(index);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) SetColor(layer, col, row, colour);
  FillValue(layer, kPlaneAlpha, alpha);
  // Blend mode and transparency are set on the layer's colour plane, not on its alpha plane.
  Plane(layer, kPlaneColor).blendMode = mode;
  Plane(layer, kPlaneColor).transparency = transparency;
  LayerEnableUndo(m_canvas, 1, layer);
  LayerSetUndoDepth(m_canvas, kLayerUndoDepth, layer);
  return layer;
}

int DocCanvas::AddMask(int layer, int value) {
  const int index = PlaneAdd(m_canvas, PlaneIndexOf(layer, 0), 0, value);
  EXPECT_GE(index, 0);
  // Callers get the number within the layer, ready to pass to Plane, and not the index over the
  // whole canvas.
  return PlaneNumberOf(index);
}

void DocCanvas::SetColor(int layer, int x, int y, Bgr c) {
  g_Vms.VmsSetPixelRGB(Plane(layer, kPlaneColor).image, x, y, c.r, c.g, c.b);
}

Bgr DocCanvas::GetColor(int layer, int x, int y) {
  // Starting from -1, which no 8-bit channel can hold, makes a read that sets nothing visible in a
  // failed comparison.
  Bgr c{-1, -1, -1};
  g_Vms.VmsGetPixelRGB(Plane(layer, kPlaneColor).image, x, y, &c.r, &c.g, &c.b);
  return c;
}

void DocCanvas::SetValue(int layer, int plane, int x, int y, int value) {
  g_Vms.VmsSetPixel(Plane(layer, plane).image, x, y, value);
}

int DocCanvas::GetValue(int layer, int plane, int x, int y) {
  int value = -1;
  g_Vms.VmsGetPixel(Plane(layer, plane).image, x, y, &value);
  return value;
}

void DocCanvas::FillValue(int layer, int plane, int value) {
  c_Vms* image = Plane(layer, plane).image;
  // The value is cut to its low byte. One row is prepared and written to every line, with width -
  // 1 as the inclusive last column.
  std::vector<uint8_t> row(image->width, static_cast<uint8_t>(value));
  for (int y = 0; y < image->height; ++y) g_Vms.VmsWriteRow(image, y, 0, image->width - 1, row.data());
}

void DocCanvas::CommitBox(int kind, int left, int top, int right, int bottom) {
  SelShape& s = m_canvas->selShapes[kSelCommitted];
  s.kind = kind;
  s.left = left;
  s.top = top;
  s.right = right;
  s.bottom = bottom;
}

std::vector<std::string> DocCanvas::LayerNames() {
  std::vector<std::string> names;
  for (int l = 0; l < CanvLayerCount(m_canvas); ++l) names.push_back(Plane(l, kPlaneColor).name);
  return names;
}

namespace {
std::vector<std::string> g_messages;
void Collect(const char* text) { g_messages.push_back(text); }
}  // namespace

MessageLog::MessageLog() {
  // Messages of an earlier log are dropped here and not in the destructor, so a second log alive
  // at the same time would empty the first one's list.
  g_messages.clear();
  DocSetMessageSink(Collect);
}
MessageLog::~MessageLog() { DocSetMessageSink(nullptr); }
std::vector<std::string>& MessageLog::Messages() { return g_messages; }

Bgr DibPixel(const DibRec* rec, int x, int y) {
  Bgr c{-1, -1, -1};
  g_DibRec.GetRgb(rec, x, y, &c.r, &c.g, &c.b);
  return c;
}

int DibValue(const DibRec* rec, int x, int y) {
  int value = -1;
  g_DibRec.GetPixel8(rec, x, y, &value);
  return value;
}
