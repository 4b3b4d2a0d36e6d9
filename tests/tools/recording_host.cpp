#include "tests/tools/recording_host.h"

#include <algorithm>

#include "tools/select/sel_manager.h"

namespace {

struct Record {
  int originX = 0, originY = 0;
  std::vector<HostRect> redraws, boxes, lines;
  std::vector<int> commands, toolButtons;
  std::vector<XorFigure> figures;
  // What the XOR drawing leaves on the screen: each mark drawn an odd number
  // of times since the last repaint (the rectangle tool's boxes as marks of
  // their own kind).
  std::vector<XorFigure> screen;
  bool quiet = false;  // the host itself draws: nothing is logged
  int repaints = 0, cursor = 0, dcs = 0, flushes = 0, outlines = 0;
} g_rec;

constexpr int32_t kBoxMark = -1;

void Toggle(const XorFigure& f) {
  auto it = std::find(g_rec.screen.begin(), g_rec.screen.end(), f);
  if (it == g_rec.screen.end()) g_rec.screen.push_back(f);
  else g_rec.screen.erase(it);
}

// The display window's paint: the picture anew, then the outline of the
// working shape drawn over it once.
void ShowOutlineQuietly(CanvData* canvas) {
  g_rec.quiet = true;
  SelXorDraw(canvas, 1);
  g_rec.quiet = false;
}

int g_token;

void* GetDc(CanvData*) {
  ++g_rec.dcs;
  return &g_token;
}
void ReleaseDc(CanvData*, void* dc) {
  if (dc) --g_rec.dcs;
}
void Redraw(CanvData*, void*, int l, int t, int r, int b) { g_rec.redraws.push_back({l, t, r, b}); }
void Repaint(CanvData* canvas) {
  ++g_rec.repaints;
  if (g_rec.quiet) return;
  g_rec.screen.clear();
  ShowOutlineQuietly(canvas);
}
void ShowCursor(int show) { g_rec.cursor += show ? 1 : -1; }
void ToClient(CanvData*, int* x, int* y) {
  *x -= g_rec.originX;
  *y -= g_rec.originY;
}
void OutlineHide(CanvData*) { ++g_rec.outlines; }
void OutlineShow(CanvData*, int, int) { ++g_rec.outlines; }
void Box(CanvData*, int l, int t, int r, int b, int handles) {
  if (!g_rec.quiet) g_rec.boxes.push_back({l, t, r, b});
  Toggle({kBoxMark, l, t, r, b, static_cast<uint32_t>(handles)});
}
void* SetCursor(const char*) { return &g_token; }
void RestoreCursor(void*) {}
void CursorPos(CanvData*, int, int) {}
void ToolButton(int command) { g_rec.toolButtons.push_back(command); }
void FrameCommand(int command) { g_rec.commands.push_back(command); }
void ScreenLine(int x0, int y0, int x1, int y1) { g_rec.lines.push_back({x0, y0, x1, y1}); }
void Flush(CanvData*) { ++g_rec.flushes; }
void Figures(CanvData*, const XorFigure* figures, int count) {
  if (!g_rec.quiet) g_rec.figures.insert(g_rec.figures.end(), figures, figures + count);
  for (int i = 0; i < count; ++i) Toggle(figures[i]);
}

const PaintHost kRecording = {GetDc,       ReleaseDc,   Redraw, Repaint, ShowCursor, ToClient,      OutlineHide,
                              OutlineShow, Flush,       Box,    SetCursor, RestoreCursor, CursorPos, ToolButton,
                              ScreenLine,  Figures,     FrameCommand};

}  // namespace

RecordingHost::RecordingHost(int originX, int originY) {
  g_rec = Record();
  g_rec.originX = originX;
  g_rec.originY = originY;
  m_previous = PaintHostSet(&kRecording);
}

RecordingHost::~RecordingHost() { PaintHostSet(m_previous); }

const std::vector<HostRect>& RecordingHost::Redraws() const { return g_rec.redraws; }
int RecordingHost::Repaints() const { return g_rec.repaints; }
int RecordingHost::CursorBalance() const { return g_rec.cursor; }
const std::vector<HostRect>& RecordingHost::Boxes() const { return g_rec.boxes; }
const std::vector<HostRect>& RecordingHost::Lines() const { return g_rec.lines; }
const std::vector<XorFigure>& RecordingHost::Figures() const { return g_rec.figures; }

bool RecordingHost::ScreenRestored() const {
  // Every figure drawn an even number of times leaves the screen as it was.
  std::vector<XorFigure> open;
  for (const XorFigure& f : g_rec.figures) {
    auto it = std::find(open.begin(), open.end(), f);
    if (it == open.end()) open.push_back(f);
    else open.erase(it);
  }
  return open.empty();
}
bool RecordingHost::ShowsOutline(CanvData* canvas) const {
  // Drawing the outline once more must clear the screen; a second drawing
  // puts it back.
  ShowOutlineQuietly(canvas);
  const bool shown = g_rec.screen.empty();
  ShowOutlineQuietly(canvas);
  return shown;
}

int RecordingHost::ScreenMarks() const { return static_cast<int>(g_rec.screen.size()); }

int RecordingHost::OpenDcs() const { return g_rec.dcs; }
int RecordingHost::Flushes() const { return g_rec.flushes; }
int RecordingHost::OutlineDraws() const { return g_rec.outlines; }
const std::vector<int>& RecordingHost::FrameCommands() const { return g_rec.commands; }
const std::vector<int>& RecordingHost::ToolButtons() const { return g_rec.toolButtons; }
void RecordingHost::Clear() {
  g_rec.redraws.clear();
  g_rec.boxes.clear();
  g_rec.figures.clear();
}
