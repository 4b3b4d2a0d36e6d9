#include "frame/bars/screen_tip.h"

#include <algorithm>

#include "core/base/dbcs.h"
#include "core/model/app_state.h"
#include "core/win/gdi_draw.h"
#include "frame/controls/text_draw.h"

c_ScreenTip g_ScreenTip;

namespace {
constexpr int kSaveBits = 24;
constexpr int kTextHeight = 14;
constexpr int kShadowOffset = 6;
constexpr int kTimerIdLimit = 30000;
}  // namespace

int c_ScreenTip::Init() {
  if (m_save.dc) return 1;
  if (!g_Dib.CreateDibSectionDc(kScreenTipSaveWidth, kScreenTipSaveHeight, kSaveBits, nullptr, &m_save)) {
    m_save = {};
    return 0;
  }
  m_saveWidth = kScreenTipSaveWidth;
  m_saveHeight = kScreenTipSaveHeight;
  return 1;
}

void c_ScreenTip::Release() {
  if (m_save.dc) g_Dib.ReleaseDibSectionDc(&m_save);
  m_save = {};
  m_saveWidth = m_saveHeight = 0;
}

void c_ScreenTip::FitSaveArea(int width, int height) {
  int needWidth, needHeight;
  if (m_save.dc && !ScreenTipSaveNeeds(m_saveWidth, m_saveHeight, width, height, &needWidth, &needHeight)) return;
  if (!m_save.dc) ScreenTipSaveNeeds(0, 0, width, height, &needWidth, &needHeight);
  DibSectionDc larger = {};
  if (!g_Dib.CreateDibSectionDc(needWidth, needHeight, kSaveBits, nullptr, &larger)) return;
  Release();
  m_save = larger;
  m_saveWidth = needWidth;
  m_saveHeight = needHeight;
}

// What is saved of the box: the part on the screen (a copy from beyond its
// edge copies nothing under Wine), within the saved bitmap.
int c_ScreenTip::SavedWidth() const {
  return std::max(0, std::min({m_box.width, m_saveWidth, g_AppState.screenWidth - m_box.x}));
}
int c_ScreenTip::SavedHeight() const {
  return std::max(0, std::min({m_box.height, m_saveHeight, g_AppState.screenHeight - m_box.y}));
}

int c_ScreenTip::Show(HWND, POINT point, const char* text) {
  if (++m_count == 0) m_count = 1;
  DbcsCopy(m_text, sizeof(m_text), text ? text : "");

  HDC screen = GetDC(nullptr);
  SIZE extent = {0, 0};
  GetTextExtentPoint32A(screen, m_text, lstrlenA(m_text), &extent);
  // The text is drawn in the UI face at its own height: a box measured by
  // the screen's default font is never narrower or lower than that line,
  // whose pixels it saves and puts back (a proportional face's W is wider
  // than a fixed-pitch default font's).
  SIZE drawn = {0, 0};
  TextMeasure(screen, nullptr, 0, kTextHeight, m_text, &drawn, 0);
  extent.cx = std::max(extent.cx, drawn.cx);
  extent.cy = std::max(extent.cy, drawn.cy);
  m_box = ScreenTipPlace(point.x, point.y, extent.cx, extent.cy, g_AppState.screenWidth, g_AppState.screenHeight);
  const int x = m_box.x, y = m_box.y, w = m_box.width, h = m_box.height;

  FitSaveArea(w, h);
  if (m_save.dc) BitBlt(m_save.dc, 0, 0, SavedWidth(), SavedHeight(), screen, x, y, SRCCOPY);

  GdiFillRect(screen, x + kShadowOffset, y + kShadowOffset, x + w - 1, y + h - 1, RGB(0, 0, 0));
  GdiRaisedBox(screen, x, y, x + w - kShadowOffset, y + h - kShadowOffset, RGB(255, 255, 255));
  DrawTextAt(screen, x + 2, y + 2, kTextHeight, m_text, RGB(0, 0, 0), nullptr, nullptr);
  ReleaseDC(nullptr, screen);
  return m_count;
}

void c_ScreenTip::Restore() {
  if (!m_save.dc) return;
  HDC screen = GetDC(nullptr);
  BitBlt(screen, m_box.x, m_box.y, SavedWidth(), SavedHeight(), m_save.dc, 0, 0, SRCCOPY);
  ReleaseDC(nullptr, screen);
}

void c_ScreenTip::BeginHover(HWND button, HWND* holder, int* timerId) {
  SetCapture(button);
  *holder = button;
  if (*timerId != -1) return;
  for (int id = 0; id < kTimerIdLimit; ++id) {
    if (SetTimer(button, static_cast<UINT_PTR>(id), kHoverMs, nullptr)) {
      *timerId = id;
      return;
    }
    // A refused id leaves nothing running that could show a tooltip later.
    KillTimer(button, static_cast<UINT_PTR>(id));
  }
}

void c_ScreenTip::EndHover(int* shown, HWND* holder, int* timerId) {
  ReleaseCapture();
  if (*timerId != -1 && *holder) KillTimer(*holder, static_cast<UINT_PTR>(*timerId));
  *timerId = -1;
  *holder = nullptr;
  if (*shown) {
    Restore();
    *shown = 0;
  }
}
