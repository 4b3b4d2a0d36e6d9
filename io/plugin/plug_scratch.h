// The scratch file of a save: the writer writes the new file beside the
// target under a name of its own ("~lmv", this process's id as eight
// hexadecimal digits, "-", a number, ".tmp"), and the Exif rewrite its file
// beside that ("<scratch>.exf" and a number). A save that is killed before
// it puts the new file in the target's place leaves them behind; since the
// names carry the id of the process that made them, the next save into
// that folder finds the ones whose process no longer runs and removes them.
#pragma once

#include <cstddef>
#include <cstdint>

// Creates a new empty scratch file in the folder (which ends with a
// separator) and writes its path to out (capacity bytes). False when none
// can be made.
bool PlugCreateSaveScratch(const char* folder, char* out, size_t capacity);

// The process id that a scratch file's name (no folder) carries; false for
// a name of another form.
bool PlugSaveScratchOwner(const char* name, uint32_t* owner);

// Deletes the scratch files of the folder whose process no longer runs;
// the number deleted.
int PlugRemoveSaveLeftovers(const char* folder);
