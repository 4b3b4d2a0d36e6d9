// The scratch files of a save. The writer writes the new file beside the
// target under a name of its own ("~lmv", this process's id as eight
// hexadecimal digits, "-", a number, ".tmp"), the Exif thumbnail is made
// under such a name too, and the Exif rewrite and the colour profile and
// XMP rewrite write theirs beside the writer's ("<scratch>.exf" or
// "<scratch>.xmp" and a number), each a full copy of the picture. A save
// that is killed before it puts the new file in the target's place leaves
// them behind, and the next save into that folder removes them.
//
// A file is taken for a dead save's only when the process of its name no
// longer runs and neither it nor another file of the same scratch
// ("<scratch>" and its rewrites) was written for kPlugSaveLeftoverMinutes.
// The process id alone tells nothing of a save run by another Wine prefix
// or another machine that shares the folder: their ids are not this
// system's. A live save writes its files as it goes (the writer row by
// row, each rewrite as one copy) and has long ended after that time; its
// longest pause, the thumbnail or the colour reduction of the largest
// canvas, takes well under a minute.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kPlugSaveLeftoverMinutes = 10;

// Creates a new empty scratch file in the folder (which ends with a
// separator) and writes its path to out (capacity bytes). False when none
// can be made.
bool PlugCreateSaveScratch(const char* folder, char* out, size_t capacity);

// The process id that a scratch file's name (no folder) carries; false for
// a name of another form.
bool PlugSaveScratchOwner(const char* name, uint32_t* owner);

// Deletes the scratch files of the folder that a dead save left, as above;
// the number deleted. The times are those of the folder's own clock (a
// file server's, for a shared folder): present names a file just written
// in the folder, whose write time is now. Nothing is deleted when that
// time cannot be read.
int PlugRemoveSaveLeftovers(const char* folder, const char* present);
