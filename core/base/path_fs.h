// Paths against the file system (Windows). Wildcards are never expanded: a
// path with "*" or "?" names no file.
#pragma once

#include <string>

// Reads the process's current folder into PathCurDir().
void PathReadCurDir();
// The path with each component, from the first down, replaced by its long
// name on disk; from the first component that is not found on, the rest is
// kept as it is. Drive ("C:\") and share ("\\server\share\") prefixes stay.
std::string PathLongName(const std::string& path);
// Makes the folder named by the (made absolute) path, with the missing
// folders above it; 1 when it exists or was made, 0 otherwise (also when the
// path names a file).
int PathCreateTree(const std::string& path);
// Whether a file or folder of that (made absolute) path exists.
int PathExists(const std::string& path);
