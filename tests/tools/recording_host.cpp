/*
 * Keeps one file-wide record that the host callbacks write and the RecordingHost accessors read
 * back. Constructing a RecordingHost resets the record, stores the origin and installs the
 * callback table; destroying it puts the previous table back. Since the record is shared,
 * constructing a second host while one is alive wipes the first one's counts.
 */
#include "tests/tools/recording_host.h"

namespace {

struct Record {
  int originX = 0, originY = 0;
  std::vector<HostRect> redraws, boxes, lines;
  int repaints = 0, cursor = 0, dcs = 0, flushes = 0, outlines = 0;
} g_rec;

int g_token;

// The count rises here and falls in ReleaseDc, so a balanced stroke ends at 0. The token must not
// be null, because ReleaseDc doesn't count a null.
void* GetDc(CanvData*) {
  ++g_rec.dcs;
  return &g_token;
}
void ReleaseDc(CanvData*, void* dc) {
  if (dc) --g_rec.dcs;
}
void Redraw(CanvData*, void*, int l, int t, int r, int b) { g_rec.redraws.push_back({l, t, r, b}); }
void Repaint(CanvData*) { ++g_rec.repaints; }
void ShowCursor(int show) { g_rec.cursor += show ? 1 : -1; }
// With the origin at (100, 50), the screen point (130, 70) becomes (30, 20).
void ToClient(CanvData*, int* x, int* y) {
  *x -= g_rec.originX;
  *y -= g_rec.originY;
}
void OutlineHide(CanvData*) { ++g_rec.outlines; }
void OutlineShow(CanvData*, int, int) { ++g_rec.outlines; }
void Box(CanvData*, int l, int t, int r, int b, int) { g_rec.boxes.push_back({l, t, r, b}); }
void* SetCursor(const char*) { return &g_token; }
void RestoreCursor(void*) {}
void CursorPos(CanvData*, int, int) {}
void ToolButton(int) {}
void ScreenLine(int x0, int y0, int x1, int y1) { g_rec.lines.push_back({x0, y0, x1, y1}); }
void Flush(CanvData*) { ++g_rec.flushes; }

// Filled by position: OutlineShow and CursorPos share a signature, so swapping them would still
// compile.
const PaintHost kRecording = {GetDc,       ReleaseDc,   Redraw, Repaint, ShowCursor, ToClient,      OutlineHide,
                              OutlineShow, Flush,       Box,    SetCursor, RestoreCursor, CursorPos, ToolButton,
                              ScreenLine};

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
int RecordingHost::OpenDcs() const { return g_rec.dcs; }
int RecordingHost::Flushes() const { return g_rec.flushes; }
int RecordingHost::OutlineDraws() const { return g_rec.outlines; }
// Lines, counters and the origin survive, so compare those with an earlier reading.
void RecordingHost::Clear() {
  g_rec.redraws.clear();
  g_rec.boxes.clear();
}
