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
// Deletes every remembered file that still exists, and the program's own
// fixed-name temporaries of the work folder (TempFileIsOwnFixed); the
// number deleted.
int TempFileDeleteAll();

// True for a file name (no folder) that the program gives its own
// temporaries in the program folder: the text passes' "temp.tmp",
// "temp2.tmp" and "temp3.tmp", the scanner's "twain.tmp", and a canvas's
// initial-content files "~~initcanv" + five digits + ".tmp" or ".fn"
// (ignoring case). Any other name, "temp1.tmp" or "~~initcanv1.tmp" too,
// is not the program's.
bool TempFileIsOwnFixed(const char* name);
// At start, while no other copy of the program runs: deletes the program's
// own temporaries that a crash or an earlier run left in the folder (with
// its trailing backslash), except the files named in keep (full paths,
// ignoring case: pictures handed to this start) and their side files. The
// number deleted.
int TempFileDeleteStale(const char* folder, const char* const* keep, int keepCount);
