// A small document for the layer, undo, pixel-access and compositing tests:
// a canvas record with an opaque white base layer, built as a new canvas is,
// with helpers to add filled layers and read and write their pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/canv_data.h"
#include "core/model/plane_data.h"

// Blue, green, red of a 4-byte pixel.
struct Bgr {
  int b, g, r;
  bool operator==(const Bgr& o) const { return b == o.b && g == o.g && r == o.r; }
};
std::ostream& operator<<(std::ostream& out, const Bgr& p);

class DocCanvas {
 public:
  DocCanvas(int width, int height, Bgr base = {255, 255, 255}, int baseAlpha = 255);
  ~DocCanvas();
  DocCanvas(const DocCanvas&) = delete;
  DocCanvas& operator=(const DocCanvas&) = delete;

  CanvData* operator->() { return m_canvas; }
  CanvData* get() { return m_canvas; }

  // A layer filled with one colour and one alpha value, undo recording on;
  // its layer number.
  int AddLayer(int x, int y, int width, int height, Bgr colour, int alpha, int mode = BlendNormal,
               int transparency = 0);
  // An 8-bit mask plane of a layer filled with value; its plane number.
  int AddMask(int layer, int value);
  PlaneData& Plane(int layer, int plane) { return m_canvas->planes[layer][plane]; }

  // Pixels in the coordinates of the plane's own image.
  void SetColor(int layer, int x, int y, Bgr colour);
  Bgr GetColor(int layer, int x, int y);
  void SetValue(int layer, int plane, int x, int y, int value);
  int GetValue(int layer, int plane, int x, int y);
  void FillValue(int layer, int plane, int value);

  // The names of the existing layers, bottom up.
  std::vector<std::string> LayerNames();

  // The committed selection's kind and box (its corners as given), without
  // a mask.
  void CommitBox(int kind, int left, int top, int right, int bottom);

 private:
  CanvData* m_canvas;
};

// Records every message the document shows while the object lives.
class MessageLog {
 public:
  MessageLog();
  ~MessageLog();
  std::vector<std::string>& Messages();
};

// Blue, green, red of pixel x of a 32-bit record's row y.
Bgr DibPixel(const DibRec* rec, int x, int y);
int DibValue(const DibRec* rec, int x, int y);
