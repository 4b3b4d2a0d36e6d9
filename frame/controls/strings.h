// The Japanese string table. Two static buffers of 250 bytes with the
// terminating zero, one per function, so that two texts can be in use at once
// (a format and its argument, a text and a caption). Each call overwrites its
// own buffer; a text that must survive the next call is copied.
#pragma once

constexpr int kLoadStrMax = 250;

// Entry id in the first buffer. A missing entry shows "id[%d]LoadString
// error" in a message box and returns the buffer with its previous text.
const char* LoadStr(int id);
// The same with the second buffer and "id[%d]LoadString2 error".
const char* LoadStr2(int id);
