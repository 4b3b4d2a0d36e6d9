/*
 * Gathers the window chores that dialogs and panels share, each built directly on Windows calls.
 * Variants of a task go through one common routine: the number setters through SetNumberText, the
 * centring through PlaceWindow, the scroll steps through StepScrollBar. PlaceWindow gathers the
 * window, screen and cursor measures and leaves the arithmetic to PlaceWindowPos, which touches no
 * window. No state is kept between calls, so callers store the returned scroll positions
 * themselves.
 */
#include "frame/controls/dlg_util.h"

#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/num_parse.h"
#include "core/win/gdi_draw.h"

void RefreshWindow(HWND window) {
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

void RefreshWindowAndChildren(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void RepaintAfterLayout(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

namespace {
template <typename T>
void SetNumberText(HWND window, T value, void (*format)(char*, T)) {
  char text[32];
  format(text, value);
  SetWindowTextA(window, text);
}
// Takes a float so that the template finds one T for value and formatter; NumFormatFloat itself
// works on a double.
void FormatSingle(char* out, float value) { NumFormatFloat(out, value); }
}  // namespace

void SetWindowInt(HWND window, int value) { SetNumberText(window, value, NumFormatInt); }
void SetWindowFloat(HWND window, float value) { SetNumberText(window, value, FormatSingle); }
void SetWindowDouble(HWND window, double value) { SetNumberText(window, value, NumFormatFloat); }
void SetWindowSigned(HWND window, int value) { SetNumberText(window, value, NumFormatSigned); }

void PaintDialog(HWND dialog) {
  PAINTSTRUCT ps;
  BeginPaint(dialog, &ps);
  EndPaint(dialog, &ps);
  DrawDialogFrame(dialog);
}

void PaintOverChildren(HWND window) {
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  EndPaint(window, &ps);
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void DrawDialogFrame(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  HDC dc = GetDC(window);
  if (!dc) return;
  int w = r.right, h = r.bottom;
  GdiRectFrame(dc, 1, 1, w - 2, h - 2, RGB(102, 102, 102));
  // The highlight comes after the outline because it covers the outline's top and left sides.
  GdiLine(dc, 1, 1, w, 1, RGB(250, 255, 255));
  GdiLine(dc, 1, 1, 1, h, RGB(250, 255, 255));
  ReleaseDC(window, dc);
}

POINT PlaceWindowPos(int mode, int width, int height, int screenWidth, int screenHeight, POINT cursor) {
  POINT p;
  if (mode == 1) {
    // A window 480 wide on a screen of 1920 has 1440 free and starts at 960.
    p.x = 2 * (screenWidth - width) / 3;
    p.y = 2 * (screenHeight - height) / 3;
  } else if (mode == 2) {
    p.x = cursor.x - width / 2;
    p.y = cursor.y - height / 2;
    // With the cursor at 1900, a window 400 wide would start at 1700 and is pulled back to 1520 on
    // a screen of 1920. The tests against 0 come last, so a window larger than the screen shows
    // its top left corner. The other modes do not clamp.
    if (p.x + width > screenWidth) p.x = screenWidth - width;
    if (p.y + height > screenHeight) p.y = screenHeight - height;
    if (p.x < 0) p.x = 0;
    if (p.y < 0) p.y = 0;
  } else {
    p.x = (screenWidth - width) / 2;
    p.y = (screenHeight - height) / 2;
  }
  return p;
}

void PlaceWindow(HWND window, int mode) {
  RECT r;
  GetWindowRect(window, &r);
  POINT cursor = {0, 0};
  if (mode == 2) GetCursorPos(&cursor);
  int w = r.right - r.left, h = r.bottom - r.top;
  POINT p = PlaceWindowPos(mode, w, h, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), cursor);
  MoveWindow(window, p.x, p.y, w, h, TRUE);
}

void CenterWindow(HWND window) { PlaceWindow(window, 0); }

void SetScrollBar(HWND window, int bar, int min, int count, int page, int position) {
  SCROLLINFO info;
  std::memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = min;
  // With min 0, count 100 and page 10 the range is 0..99, and Windows lets the position go up to
  // 90, where the last page is in full view. A count of 0 gives a maximum of 0 instead of -1.
  info.nMax = count - 1 < 0 ? 0 : count - 1;
  info.nPage = page < 0 ? 0 : static_cast<UINT>(page);
  info.nPos = position;
  SetScrollInfo(window, bar, &info, TRUE);
}

int GetProgramFolder(HMODULE module, char* folder) {
  char path[MAX_PATH + 1];
  DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  // A length of MAX_PATH means that the name was cut short, so it counts as a failure just as 0
  // does.
  if (length == 0 || length >= MAX_PATH) {
    folder[0] = 0;
    return -1;
  }
  path[length] = 0;
  // Walked by character, so the second byte of a double-byte character is
  // never taken for the backslash.
  const char* cut = nullptr;
  for (const char* p = path; *p; p = DbcsNext(p))
    if (*p == '\\') cut = p + 1;
  // Counts the bytes up to and including the last backslash: 8 for C:\Draw\p.exe. Without a
  // backslash the folder is empty and the result is -1.
  size_t keep = cut ? static_cast<size_t>(cut - path) : 0;
  std::memcpy(folder, path, keep);
  folder[keep] = 0;
  return keep ? 0 : -1;
}

void WaitMs(DWORD time) {
  DWORD start = GetTickCount();
  for (;;) {
    DWORD now = GetTickCount();
    // The unsigned difference is compared only after the wrap test. The counter advances in steps
    // of roughly 10 to 16 ms, so short waits are no finer than that.
    if (now < start || now - start >= time) return;
  }
}

namespace {
// Note the order of the parameters: max comes before min.
int StepScrollBar(HWND control, unsigned code, int value, int max, int min, int track, int page) {
  int v = value;
  switch (LOWORD(code)) {
    case SB_LINEUP: v -= 1; break;
    case SB_PAGEUP: v -= page; break;
    case SB_LINEDOWN: v += 1; break;
    case SB_PAGEDOWN: v += page; break;
    case SB_THUMBTRACK:
      // Without track, dragging leaves both value and thumb alone until the thumb is released and
      // SB_THUMBPOSITION arrives.
      if (!track) return value;
      [[fallthrough]];
    // The cast to short keeps negative positions: a high word of 0xFFFB is -5, not 65531.
    // Positions are thus limited to -32768..32767.
    case SB_THUMBPOSITION: v = static_cast<short>(HIWORD(code)); break;
    default: return value;
  }
  if (v > max) v = max;
  if (v < min) v = min;
  // A scroll-bar control does not move its own thumb, which would spring back without this call.
  SetScrollPos(control, SB_CTL, v, TRUE);
  return v;
}
}  // namespace

int ScrollBarStep(HWND control, unsigned code, int value, int max, int min, int track) {
  return StepScrollBar(control, code, value, max, min, track, 1);
}

int ScrollBarStepPage5(HWND control, unsigned code, int value, int max, int min, int track) {
  return StepScrollBar(control, code, value, max, min, track, 5);
}

void SetScrollBarRange(HWND window, int bar, int min, int max, int position) {
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;  // no page: every position of the range
  info.nMin = min;
  info.nMax = max < min ? min : max;
  // Clamps against the corrected maximum: min 5 and max 3 give the range 5..5 and the position 5.
  info.nPos = position < min ? min : position > info.nMax ? info.nMax : position;
  SetScrollInfo(window, bar, &info, TRUE);
}
