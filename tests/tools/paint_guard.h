// Keeps the paint settings of the run for one test: the application state,
// the saved settings and the clone offset are put back afterwards, and the paint-source
// images and the tip that the test made are freed.
#pragma once

#include "core/model/app_state.h"

class PaintGuard {
 public:
  PaintGuard();
  ~PaintGuard();
  PaintGuard(const PaintGuard&) = delete;
  PaintGuard& operator=(const PaintGuard&) = delete;

 private:
  AppState m_app;
  EnvData m_env;
  int32_t m_cloneX, m_cloneY;
};
