// A small RGB drawing surface for the program's art: filled and outlined
// shapes in a 16-unit design box scaled to the picture, and BMP, icon and
// cursor writers. Built and run on the build machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r, g, b;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb fill);
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  Rgb Get(int x, int y) const;
  void Set(int x, int y, Rgb c);

  // Shapes in design units: the 16 by 16 box maps onto the picture's
  // square of side min(width, height), centred.
  void Rect(double x0, double y0, double x1, double y1, Rgb c);
  void Frame(double x0, double y0, double x1, double y1, double width, Rgb c);
  void Line(double x0, double y0, double x1, double y1, double width, Rgb c);
  void Dashed(double x0, double y0, double x1, double y1, double width, Rgb c);
  void Disc(double cx, double cy, double rx, double ry, Rgb c);
  void Ring(double cx, double cy, double rx, double ry, double width, Rgb c, bool dashed = false);
  void Arc(double cx, double cy, double r, double from, double to, double width, Rgb c);
  void Poly(const std::vector<double>& xy, Rgb c);
  void PolyLine(const std::vector<double>& xy, double width, Rgb c, bool closed = false);

  // Pixel-space helpers.
  void PixelRect(int x0, int y0, int x1, int y1, Rgb c);  // inclusive
  std::vector<uint8_t> Bmp24() const;

 private:
  double Px(double u) const { return m_ox + u * m_scale; }
  double Py(double u) const { return m_oy + u * m_scale; }
  void Dot(double px, double py, double radius, Rgb c);

  int m_width, m_height;
  double m_scale, m_ox, m_oy;
  std::vector<Rgb> m_pixels;
};

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
// A 32 by 32 icon file holding the canvas (32 bits with alpha; pixels of
// the colour key are transparent).
std::vector<uint8_t> IconFile(const Canvas& canvas, Rgb key);
// A 32 by 32 monochrome cursor: black where the canvas is black, white where
// it is white, transparent where it holds the key; with its hot spot.
std::vector<uint8_t> CursorFile(const Canvas& canvas, Rgb key, int hotX, int hotY);
