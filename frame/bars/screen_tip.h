// The tooltip of the main tool bar, the tool palette and the pen-mode
// button: drawn straight on the screen over whatever lies there, with the
// covered pixels saved in an off-screen bitmap and put back when it goes.
// One object for the whole run; user-interface thread only. It assumes that
// nothing repaints under the tooltip while it is up.
#pragma once

#include <windows.h>

#include "core/dib/dib.h"
#include "frame/bars/screen_tip_calc.h"

class c_ScreenTip {
 public:
  static constexpr UINT kHoverMs = 200;
  static constexpr int kTextMax = 256;

  // Makes the save area, compatible with the screen (at program start,
  // before any window exists); 0 when it cannot be made.
  int Init();
  // Frees the save area (at exit).
  void Release();

  // Draws a tooltip with the text at the screen point; returns the new count
  // of shown tooltips (never 0), the caller's shown value.
  int Show(HWND owner, POINT point, const char* text);
  // Puts the pixels under the last tooltip back.
  void Restore();

  // The button takes the mouse capture and becomes the holder; a 200 ms
  // timer is started on it unless one runs (*timerId != -1).
  void BeginHover(HWND button, HWND* holder, int* timerId);
  // Releases the capture, stops the timer, clears the holder and takes a
  // shown tooltip away.
  void EndHover(int* shown, HWND* holder, int* timerId);

  // Where the last tooltip was drawn, and its text.
  ScreenTipBox Box() const { return m_box; }
  const char* Text() const { return m_text; }

 private:
  // Makes sure the save area holds a box of that size; keeps the old one
  // when a larger one cannot be made.
  void FitSaveArea(int width, int height);
  int SavedWidth() const;
  int SavedHeight() const;

  DibSectionDc m_save = {};
  int m_saveWidth = 0, m_saveHeight = 0;
  ScreenTipBox m_box = {};
  char m_text[kTextMax] = "";
  int m_count = 0;
};

extern c_ScreenTip g_ScreenTip;
