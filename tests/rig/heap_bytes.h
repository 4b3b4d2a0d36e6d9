// The bytes of all the process's heap blocks in use, for tests that check
// that something gives back what it took. Windows only.
#pragma once

#include <cstdint>

uint64_t HeapBytesInUse();
