// The canvas undo history: which plane each of the last edits of a canvas
// touched (at most 81), so that Undo and Redo step the right plane's own
// levels. An entry for a colour plane stands for the colour and the alpha
// plane of its layer together. The object keeps no state; the history lives
// in each CanvData. All calls come from the user-interface thread; the step
// runs under the program-wide history lock.
#pragma once

struct CanvData;

class c_CanvUndo {
 public:
  // Records one level before an edit of the plane (-1 = the current plane)
  // and, when markModified is set, marks the canvas modified. The entries
  // that were undone are dropped first, so the new edit is the newest step
  // and nothing is left to redo. Returns 1.
  int CanvUndoSave(CanvData* canvas, int planeIndex, int markModified);
  // One step back (flag 0) or forward (flag 1).
  void CanvUndoStep(CanvData* canvas, int flag);
  // The Undo and Redo commands: the step under the history lock with the
  // wait cursor, then, when refresh is set, the canvas repainted. Returns 1.
  int CanvUndoRedo(CanvData* canvas, int flag, int refresh);
  // Undo is always offered.
  int CanvCanUndo(CanvData* canvas);
  // 1 when an undone entry exists and its plane holds a redo level.
  int CanvCanRedo(CanvData* canvas);
  // Empties the history and gives every plane 100 undo levels (which drops
  // the levels they held).
  void CanvUndoReset(CanvData* canvas);
};

extern c_CanvUndo g_CanvUndo;
