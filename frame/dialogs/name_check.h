// Names that the user types for files of the program's own folders (the
// parts box): a name is taken only when it names one file in that folder.
#pragma once

// False for a name that holds a character a file name cannot hold or that
// would lead out of the folder: \ / : * ? " < > |, a control character, or
// "..". Double-byte characters are stepped over whole, so their trail
// bytes (which can look like \ or |) are never taken for such characters.
bool NameIsSafe(const char* name);
