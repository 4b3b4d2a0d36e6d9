/*
 * Takes address space with VirtualAlloc reservations until one fails, and gives it back last piece
 * first; the destructor releases whatever is left.
 */
#include "tests/rig/address_hog.h"

#include <windows.h>

AddressHog::AddressHog(size_t piece) {
  for (;;) {
    void* at = VirtualAlloc(nullptr, piece, MEM_RESERVE, PAGE_NOACCESS);
    if (!at) break;
    m_pieces.push_back(at);
  }
}

AddressHog::~AddressHog() { Leave(m_pieces.size()); }

void AddressHog::Leave(size_t count) {
  for (; count > 0 && !m_pieces.empty(); --count) {
    VirtualFree(m_pieces.back(), 0, MEM_RELEASE);
    m_pieces.pop_back();
  }
}
