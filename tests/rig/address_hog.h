// Reserves (without committing) every free stretch of the process's address
// space of at least a given size, in pieces of that size, so that a mapping
// or allocation larger than the piece cannot find room while the hog lives;
// Leave(1) gives one piece back, so that exactly one such stretch is free.
// Windows only.
#pragma once

#include <cstddef>
#include <vector>

class AddressHog {
 public:
  explicit AddressHog(size_t piece);
  ~AddressHog();
  AddressHog(const AddressHog&) = delete;
  AddressHog& operator=(const AddressHog&) = delete;

  // Pieces reserved.
  size_t Count() const { return m_pieces.size(); }
  // Releases count pieces again.
  void Leave(size_t count);

 private:
  std::vector<void*> m_pieces;
};
