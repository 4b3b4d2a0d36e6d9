// What the plug-ins need of the system: progress messages to the program's
// window, the plug-in's own folder (for its side files), unique temporary
// files, deleting files, the per-thread load state and a debug channel for
// the codecs' messages. Windows calls in the DLLs; plain POSIX in the
// native build.
#pragma once

#include <cstdint>

#include "io/plugin/plug_abi.h"

// Sends a status message (code, percentage) to the window. A window of
// another thread gets it posted, so that a reader on a worker thread never
// waits for a busy user-interface thread.
void PlugSendStatus(PlugWindow window, int code, int percent);

// The folder of the module that holds this code, with its trailing
// separator, in `out` (size bytes). False when it does not fit.
bool PlugModuleFolder(char* out, int size);

// Creates a new empty file with a unique name in the system's temporary
// folder and returns its full path in out (size bytes).
bool PlugTempFile(char* out, int size, const char* prefix);

bool PlugDeleteFile(const char* path);
// The file's size in bytes, -1 when it cannot be opened.
int64_t PlugFileSize(const char* path);

// The load mode of the calling thread's last ReadFileInit (0 when none).
int PlugThreadMode();
void PlugSetThreadMode(int mode);

// Says to the program that the call now returning 0 failed for want of
// memory (the thread's last error, natively errno, as plug_abi.h tells);
// the last thing done before returning.
void PlugSayNoMemory();

// A codec's error or warning text, for a debugger; never shown or printed.
void PlugDebugText(const char* text);
