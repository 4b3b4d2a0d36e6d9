// A window host for the stroke loops that draws nothing and records what
// it was asked: the repaints with their rectangles, the cursor and outline
// calls, the XOR outlines and what they leave on the screen. Its device context is a token, so the dabs repaint themselves.
// The display window's client area starts at the screen point `origin`.
// Installed for the life of the object.
#pragma once

#include <vector>

#include "tools/stroke/paint_host.h"

struct HostRect {
  int left, top, right, bottom;
};

class RecordingHost {
 public:
  explicit RecordingHost(int originX = 0, int originY = 0);
  ~RecordingHost();
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  const std::vector<HostRect>& Redraws() const;
  int Repaints() const;
  int CursorBalance() const;   // shows minus hides
  const std::vector<HostRect>& Boxes() const;  // inverting rectangles drawn
  const std::vector<HostRect>& Lines() const;  // inverting screen lines drawn
  const std::vector<XorFigure>& Figures() const;  // XOR figures drawn on the display window
  // Whether every XOR figure drawn so far has been drawn again as often, so
  // that the display window shows what it showed before.
  bool ScreenRestored() const;
  // Whether the screen shows exactly the outline of the canvas's working
  // shape: the marks drawn since the last repaint (which shows the outline
  // as the display window's paint does) are the outline's and nothing else.
  bool ShowsOutline(CanvData* canvas) const;
  // The XOR marks the screen shows now.
  int ScreenMarks() const;
  int OpenDcs() const;         // device contexts not released
  int Flushes() const;
  int OutlineDraws() const;    // brush outline draws (each one toggles it)
  const std::vector<int>& FrameCommands() const;  // commands sent to the main frame
  const std::vector<int>& ToolButtons() const;    // main tool-bar buttons repainted
  void Clear();

 private:
  const PaintHost* m_previous;
};
