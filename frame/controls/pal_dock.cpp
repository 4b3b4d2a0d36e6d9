#include "frame/controls/pal_dock.h"

#include <algorithm>
#include <cstdlib>

bool c_PalDock::Touch(const PalDockRect& upper, const PalDockRect& lower) const {
  return std::abs(lower.top - upper.bottom) < kTouch && std::abs(lower.left - upper.left) < kTouch;
}

int c_PalDock::Index(void* panel) const {
  if (!panel) return -1;
  for (int i = 0; i < kSlots; ++i)
    if (m_slots[i].panel == panel) return i;
  return -1;
}

int c_PalDock::IndexBelow(void* panel) const {
  if (!panel) return -1;
  for (int i = 0; i < kSlots; ++i)
    if (m_slots[i].panel && m_slots[i].upper == panel) return i;
  return -1;
}

void* c_PalDock::UpperOf(void* panel) const {
  const int i = Index(panel);
  return i < 0 ? nullptr : m_slots[i].upper;
}

void* c_PalDock::BottomOf(void* panel) const {
  for (int step = 0; step < kSlots; ++step) {
    const int below = IndexBelow(panel);
    if (below < 0) break;
    panel = m_slots[below].panel;
  }
  return panel;
}

int c_PalDock::Add(void* panel) {
  if (!panel || Index(panel) >= 0) return 0;
  for (Slot& slot : m_slots) {
    if (slot.panel) continue;
    PalDockRect r;
    if (!m_host.GetRect(panel, &r)) return 0;
    slot = Slot{panel, nullptr, r.right - r.left, 0};
    Relink(panel);
    return 1;
  }
  return 0;
}

void c_PalDock::MoveBusy(int slot, int x, int y, int width, int height) {
  m_slots[slot].busy = 1;
  m_host.Move(m_slots[slot].panel, x, y, width, height);
  m_slots[slot].busy = 0;
}

bool c_PalDock::Hangs(void* panel, void* top) const {
  for (int step = 0; step < kSlots && panel; ++step) {
    if (panel == top) return true;
    panel = UpperOf(panel);
  }
  return false;
}

void c_PalDock::Relink(void* panel) {
  const int self = Index(panel);
  // A move the docking makes itself needs no new links.
  if (self < 0 || m_slots[self].busy) return;
  PalDockRect me;
  if (!m_host.GetRect(panel, &me)) return;
  void* oldUpper = m_slots[self].upper;
  m_slots[self].upper = nullptr;
  void* upper = nullptr;
  for (int i = 0; i < kSlots; ++i) {
    PalDockRect other;
    if (i == self || !m_slots[i].panel || !m_host.GetRect(m_slots[i].panel, &other)) continue;
    if (Touch(other, me)) upper = m_slots[i].panel;
  }
  // Dropped under a panel of its own column: that part of the column stays
  // where it is, a column of its own, and the panel hangs under it; no link
  // may lead round in a circle.
  if (upper && Hangs(upper, panel)) {
    const int below = IndexBelow(panel);
    if (below >= 0) m_slots[below].upper = nullptr;
  }
  m_slots[self].upper = upper;
  // A panel dropped under one that already holds a panel goes between the
  // two: the lower one then hangs under the bottom of the dropped chain.
  if (upper) {
    for (int i = 0; i < kSlots; ++i)
      if (i != self && m_slots[i].panel && m_slots[i].upper == upper) m_slots[i].upper = BottomOf(panel);
  }
  // A panel whose top touches this one's bottom hangs under the bottom of
  // this column, so that the panels that follow this one never cover it.
  for (int i = 0; i < kSlots; ++i) {
    PalDockRect other;
    void* lower = m_slots[i].panel;
    if (i == self || !lower || !m_host.GetRect(lower, &other) || !Touch(me, other)) continue;
    void* bottom = BottomOf(panel);
    if (Hangs(panel, lower) || Hangs(bottom, lower)) continue;  // it is above this panel already
    m_slots[i].upper = bottom;
  }
  if (oldUpper != m_slots[self].upper && Index(oldUpper) >= 0) Restack(oldUpper);
  if (m_slots[self].upper || IndexBelow(panel) >= 0) {
    Restack(panel);
  } else {
    MoveBusy(self, me.left, me.top, me.right - me.left, me.bottom - me.top);
  }
}

void c_PalDock::Restack(void* panel) {
  const int self = Index(panel);
  if (m_host.ShiftHeld() || self < 0 || m_slots[self].busy) return;
  void* top = panel;
  for (int step = 0; step < kSlots; ++step) {
    void* upper = UpperOf(top);
    if (!upper || Index(upper) < 0) break;
    top = upper;
  }
  int chain[kSlots];
  int count = 0;
  for (void* member = top; member && count < kSlots;) {
    const int slot = Index(member);
    if (slot < 0 || std::find(chain, chain + count, slot) != chain + count) break;
    chain[count++] = slot;
    const int below = IndexBelow(member);
    member = below >= 0 ? m_slots[below].panel : nullptr;
  }
  if (count == 0) return;
  PalDockRect r;
  if (count == 1) {
    if (m_host.GetRect(m_slots[chain[0]].panel, &r))
      MoveBusy(chain[0], r.left, r.top, m_slots[chain[0]].width, r.bottom - r.top);
    return;
  }
  int width = m_slots[chain[0]].width;
  const int resized = Index(m_resizing);
  if (resized >= 0) {
    width = m_slots[resized].width;
  } else {
    const bool narrowest = m_host.CtrlHeld();
    for (int i = 1; i < count; ++i)
      width = narrowest ? std::min(width, m_slots[chain[i]].width) : std::max(width, m_slots[chain[i]].width);
  }
  PalDockRect above;
  if (!m_host.GetRect(m_slots[chain[0]].panel, &above)) return;
  MoveBusy(chain[0], above.left, above.top, width, above.bottom - above.top);
  m_host.GetRect(m_slots[chain[0]].panel, &above);
  for (int i = 1; i < count; ++i) {
    if (!m_host.GetRect(m_slots[chain[i]].panel, &r)) break;
    MoveBusy(chain[i], above.left, above.bottom, width, r.bottom - r.top);
    m_host.GetRect(m_slots[chain[i]].panel, &above);
  }
}

int c_PalDock::Resize(void* panel) {
  const int self = Index(panel);
  if (self < 0) return 0;
  PalDockRect r;
  if (m_host.GetRect(panel, &r)) m_slots[self].width = r.right - r.left;
  m_resizing = panel;
  Restack(panel);
  m_resizing = nullptr;
  return 1;
}

int c_PalDock::Remove(void* panel) {
  const int self = Index(panel);
  if (self < 0) return 0;
  m_slots[self] = Slot{};
  // Every panel that hung under it (one, while the links are sound) becomes
  // the top of its own chain; no link is left to a window that is gone.
  int hadBelow = 0;
  for (Slot& slot : m_slots)
    if (slot.panel && slot.upper == panel) {
      slot.upper = nullptr;
      hadBelow = 1;
    }
  return hadBelow;
}

int c_PalDock::Replace(void* oldPanel, void* newPanel) {
  const int self = Index(oldPanel);
  if (self < 0 || !newPanel) return 0;
  m_slots[self].panel = newPanel;
  for (Slot& slot : m_slots)
    if (slot.upper == oldPanel) slot.upper = newPanel;
  return 1;
}
