/*
 * Reads rows ahead into a ring of 2 reach + 1 slots, where a new row replaces one that has left
 * the window.
 */
#include "plugins/filter/kernel/filter_row_window.h"

FilterRowWindow::FilterRowWindow(const FilterRows& rows, int32_t reach)
    : m_rows(rows), m_reach(reach), m_slots(2 * reach + 1), m_rowBytes(3 * static_cast<uint64_t>(rows.width)) {
  if (m_rows.Empty() || reach < 0) return;
  m_store.Reset(m_rowBytes * static_cast<uint64_t>(m_slots));
}

void FilterRowWindow::MoveTo(int32_t y) {
  const int32_t need = y + m_reach < m_rows.height - 1 ? y + m_reach : m_rows.height - 1;
  // With reach 1, MoveTo(2) puts row 3 in slot 0, over row 0.
  for (; m_next <= need; ++m_next)
    m_rows.Get(m_next, m_store.Data() + m_rowBytes * static_cast<uint64_t>(m_next % m_slots));
}
