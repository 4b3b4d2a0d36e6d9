// The product table through which every alpha and mask weighting runs:
// MulTable[a][b] = (a * b + 128) / 255, so that a blend of old and new by the
// weight w is MulTable[255 - w][old] + MulTable[w][new], which never exceeds
// 255. Rows are 260 bytes, of which the first 256 are used.
#pragma once

#include <cstdint>

constexpr int kMulTableRow = 260;
extern uint8_t MulTable[256][kMulTableRow];

// Fills the table. It is filled before the program starts, so every thread
// finds it ready; filling it again changes nothing.
void MulTableInit();

inline uint8_t MulT(int a, int b) { return MulTable[a][b]; }
