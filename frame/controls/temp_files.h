// The temporary files that this program makes in its work folder (clipboard,
// scanner and text bitmaps): each is named here and remembered, so that the
// exit deletes exactly these and never another program's files that happen
// to match "*.tmp" in the same folder.
#pragma once

// A new, empty temporary file in the folder (with its trailing backslash),
// named by the system with the prefix (up to three characters); its path goes
// to path (at least 260 bytes) and it is remembered for the exit. 0 when no
// file could be made.
int TempFileMake(const char* folder, const char* prefix, char* path);
// Deletes the file and forgets it (a file that was deleted already is only
// forgotten).
void TempFileRemove(const char* path);
// Deletes every remembered file that still exists; the number deleted.
int TempFileDeleteAll();
