// Path texts of the Windows form ("C:\folder\name.ext", "\\server\share\...")
// held in growable strings. Code-page-932 aware: every backslash and dot is
// found by walking the text, so a double-byte character whose second byte is
// 0x5C never splits a path. Pure text work; nothing here touches the disk.
#pragma once

#include <string>

// For texts longer than one byte, whether the last backslash ends the text;
// otherwise whether the text is "\".
int HasTrailingBackslash(const std::string& text);
// Appends "\" when the text does not end with one; 1 when it appended.
int AddTrailingBackslash(std::string& text);
// Removes one trailing "\"; 1 when there was one.
int RemoveTrailingBackslash(std::string& text);

// The process's current folder as last read (empty at start).
const std::string& PathCurDir();
void PathSetCurDir(const std::string& folder);
// A path that starts with two backslashes or holds a ":" as it is; any other
// path joined to the current folder.
std::string PathMakeAbsolute(const std::string& path);

// Appends "\" to the path when missing, then the name.
void PathJoin(std::string& path, const std::string& name);

// The parts of a path: drive and folder up to and including the last
// backslash (or the drive's ":" when there is none); the name with its
// extension; the name without it; the extension without its dot (empty when
// the name has no dot). Only the last component's dot counts.
std::string PathDriveDir(const std::string& path);
std::string PathNameExt(const std::string& path);
std::string PathName(const std::string& path);
std::string PathGetExt(const std::string& path);
// The path without the extension of its last component; the whole path when
// the name has none, also when a folder above it has a dot.
std::string PathStripExt(const std::string& path);
