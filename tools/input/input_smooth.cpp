// The cursor smoothing ring of c_Input.
#include "tools/input/input.h"

void c_Input::SetSmoothCount(int count) {
  if (count < 0) count = 0;
  if (count > kRingMax) count = kRingMax;
  m_smoothCount = count;
  if (m_count > count) m_count = 0;  // the next position restarts the ring
}

void c_Input::SmoothAdd(int px, int py, int restart, double* x, double* y) {
  int n = m_smoothCount;
  // A count of 0 comes here every time, so the raw position is returned and m_count is never 0 at
  // the division.
  if (restart || n == 0 || m_count <= 0) {
    m_ringX[0] = px;
    m_ringY[0] = py;
    m_count = 1;
    m_sumX = px;
    m_sumY = py;
  } else if (m_count < n) {
    m_ringX[m_count] = px;
    m_ringY[m_count] = py;
    ++m_count;
    m_sumX += px;
    m_sumY += py;
  } else {
    // The full ring drops its oldest position: with 10, 20, 30 held and 40 added, the sum goes 60
    // - 10 + 40 = 90 and the average is 30.
    m_sumX -= m_ringX[0];
    m_sumY -= m_ringY[0];
    for (int i = 1; i < m_count; ++i) {
      m_ringX[i - 1] = m_ringX[i];
      m_ringY[i - 1] = m_ringY[i];
    }
    m_ringX[m_count - 1] = px;
    m_ringY[m_count - 1] = py;
    m_sumX += px;
    m_sumY += py;
  }
  *x = static_cast<double>(m_sumX) / m_count;
  *y = static_cast<double>(m_sumY) / m_count;
}
