#pragma once

// With the test log on: one line "heap <blocks> blocks <bytes> bytes" of
// every heap's blocks in use, followed by the sizes that hold the most
// bytes, each as size*count and the first word of its last block (an
// object's table of virtual functions names its class). Where memory piles
// up, the lines of two moments say of what.
void HeapCensusLog();
