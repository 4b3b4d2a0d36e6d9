// A window host for the stroke loops that draws nothing and records what
// it was asked: the repaints with their rectangles, the cursor and outline
// calls. Its device context is a token, so the dabs repaint themselves.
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
  int OpenDcs() const;         // device contexts not released
  int Flushes() const;
  int OutlineDraws() const;    // brush outline draws (each one toggles it)
  void Clear();

 private:
  const PaintHost* m_previous;
};
