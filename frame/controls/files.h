// File and folder tests, file times and the folders the program makes.
#pragma once

#include <windows.h>

#include <cstdint>

// 1 when the file can be opened for query only (others may read), else 0.
int FileExists(const char* path);
// 1 when the file can be opened for reading.
int FileCanRead(const char* path);
// 1 for a folder, 0 for a file, -1 when nothing of that name exists.
int IsDirectory(const char* path);

// The stamp of the file's local last-write time that names cached
// thumbnails (FileStampFromTime); 0 when the file cannot be opened.
int32_t GetFileStamp(const char* path);
// The local last-write time; 0 when the file cannot be opened.
int GetFileLocalTime(const char* path, SYSTEMTIME* time);

// The shell's path of a special folder (kPathMax bytes); the shell's flag.
int GetSpecialFolderPath(int id, char* path);
int GetMyDocumentsPath(char* path);

// Creates a folder for the program's own files. The folder gets the default
// access rights that it inherits from its parent. Returns 1 (whether the
// folder existed before is not reported).
int CreateSharedDir(const char* path);

// 1 on the NT line of the platform.
int IsWinNT();
// 1 when the system's version is major.minor or later.
int IsWinVersionAtLeast(int major, int minor);

// A new global block (moveable, zero-filled, locked) holding a copy of the
// block; null when memory is short or the pointer is not a global block.
void* DupGlobalBlock(const void* block);

// Single-byte characters to their full-width double-byte forms of code page
// 932 and back; out receives at most capacity bytes with the zero and never
// ends inside a character. The number of bytes written, without the zero.
int ToFullWidth(const char* text, char* out, int capacity);
int ToHalfWidth(const char* text, char* out, int capacity);

// Copies a file through a 32,000-byte block in steps of 30,000 bytes,
// deleting the target first; 1 when every byte was copied.
int CopyFileBlocks(const char* source, const char* target);
// Deletes every file matching "folder*.*" (folder ends with a backslash).
void EmptyFolder(const char* folder);
