// A log of what the frame does, for the end-to-end test only: when the
// environment variable LUMIVO_TEST_HOOK names a file, each event is appended
// to it as one line. Users never set the variable, and then nothing is
// written or changed.
#pragma once

// 1 when the log is on.
int TestHookOn();
// Appends one printf-formatted line.
void TestHookLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
