// The rules of the canvas commands that run without windows: which commands
// rebuild a stale selection mask first, the zoom steps and presets, and the
// path rule that keeps one picture from opening twice.
#include <gtest/gtest.h>

#include <cstring>

#include "core/doc/canv_edit.h"
#include "core/model/canv_data.h"
#include "core/port/doc_ui.h"
#include "frame/canvas/canv_cmd_rules.h"
#include "res/ids.h"

namespace {

TEST(CanvCommandPrologue, OnlyTheListedCommandsLeaveAStaleMaskAlone) {
  struct Case {
    int id;
    bool rebuilds;
  };
  const Case cases[] = {
      {10001, false}, {10004, true},  {10018, false}, {11011, false}, {11012, true},  {11013, false},
      {11015, false}, {11016, true},  {11017, false}, {11018, false}, {11019, true},  {11020, false},
      {11021, true},  {11022, false}, {11030, true},  {11031, false}, {11045, false}, {11046, true},
      {11999, true},  {12000, false}, {12004, false}, {12005, true},  {13000, false}, {13001, false},
      {13002, true},  {14005, true},  {14010, true},  {20500, false}, {20501, true},  {21027, true},
      {21028, false}, {21065, false}, {21067, true},  {22999, true},  {23000, false}, {23002, false},
      {23010, true},  {24999, true},  {25000, false}, {25002, false}, {25003, true},
  };
  for (const Case& c : cases) EXPECT_EQ(CanvCommandRebuildsSelMask(c.id), c.rebuilds) << c.id;
}

TEST(CanvCommandZoom, StepsStopAtTheLimitsAndPresetsFollowTheIds) {
  struct Step {
    double zoom, in, out;
  };
  const Step steps[] = {{995, 1000, 985}, {15, 25, 10}, {1000, 1000, 990}, {10, 20, 10}, {100, 110, 90}};
  for (const Step& s : steps) {
    EXPECT_DOUBLE_EQ(CanvZoomIn(s.zoom), s.in) << s.zoom;
    EXPECT_DOUBLE_EQ(CanvZoomOut(s.zoom), s.out) << s.zoom;
  }
  const double presets[] = {10, 25, 50, 75, 100, 150, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
  for (int i = 0; i < 15; ++i) EXPECT_DOUBLE_EQ(CanvZoomPreset(11031 + i), presets[i]);
  EXPECT_EQ(CanvZoomPreset(11030), 0);
  EXPECT_EQ(CanvZoomPreset(11046), 0);
}

// The path rule behind opening a picture twice: the same path in any letter
// case is the open picture; double-byte characters compare exactly; an
// untitled canvas is never the picture asked for.
TEST(CanvOpenTwice, TheSamePathInAnyCaseIsTheOpenPicture) {
  struct Case {
    const char* open;
    const char* asked;
    bool same;
  };
  const Case cases[] = {
      {"C:\\Pictures\\One.bmp", "C:\\Pictures\\One.bmp", true},
      {"C:\\Pictures\\One.bmp", "c:\\PICTURES\\one.BMP", true},
      {"C:\\Pictures\\One.bmp", "C:\\Pictures\\One.bm", false},
      {"C:\\Pictures\\One.bmp", "C:\\Pictures\\Two.bmp", false},
      // "ア" and "ャ" differ only in a trail byte that looks like 'A' and 'a'.
      {"C:\\\x83\x41.bmp", "C:\\\x83\x61.bmp", false},
      {"C:\\\x83\x41.bmp", "c:\\\x83\x41.BMP", true},
  };
  static CanvData canvas;
  for (const Case& c : cases) {
    std::strcpy(canvas.path, c.open);
    EXPECT_EQ(CanvHasPath(&canvas, c.asked), c.same) << c.open << " / " << c.asked;
  }
  // Two untitled canvases are not one picture.
  const char* untitled = DocText(IDS_UNTITLED);
  std::strcpy(canvas.path, untitled);
  EXPECT_FALSE(CanvHasPath(&canvas, untitled));
}

}  // namespace
