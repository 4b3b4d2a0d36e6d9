#include "tests/tools/text_set_guard.h"

TextSetGuard::TextSetGuard(bool fresh) : m_saved(g_TextSet), m_fresh(fresh) {
  if (!fresh) return;
  // The run's tables stay with the saved copy.
  g_TextSet.faceList = nullptr;
  g_TextSet.faceTable = nullptr;
  g_TextSet.FreeTables();
  g_TextSet.SetStartValues("Gothic UI", "Lumivo");
}

TextSetGuard::~TextSetGuard() {
  if (m_fresh) g_TextSet.FreeTables();
  g_TextSet = m_saved;
}
