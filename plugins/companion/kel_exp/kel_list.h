// The file list's platform-free half: which entries of a folder it shows
// and in what order, its paths (code page 932, where a trail byte may be a
// backslash), the saved folder, and the command line that opens a picture in
// the program.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One entry of a folder as the system lists it.
struct KelEntry {
  std::string name;
  int folder;  // 1 for a sub-folder
};

// One line of the list: a sub-folder (shown as "[name]") or a picture.
struct KelItem {
  std::string name;  // the entry's own name; ".." for the folder above
  int folder;
};

// 1 for a lead byte of code page 932.
int KelIsLead(unsigned char byte);

// 1 when the name ends in an extension of a picture the program reads
// (bmp, jpg, jpeg, jpe, png, tif, tiff, zka; any case).
int KelIsPicture(const std::string& name);

// The lines for a folder's entries: ".." first unless the folder is a
// drive's root, then the sub-folders, then the pictures, each group in name
// order without regard to the case of ASCII letters. "." and ".." entries
// and files that are not pictures are left out.
std::vector<KelItem> KelListItems(const std::string& folder, const std::vector<KelEntry>& entries);

// The text a line shows.
std::string KelItemText(const KelItem& item);

// The folder with a name inside it: one backslash between them.
std::string KelJoin(const std::string& folder, const std::string& name);

// The folder above a path (without its trailing backslash, "C:\" for a
// drive's root); "" when the path has none.
std::string KelParent(const std::string& path);

// 1 when the path is a drive's root ("C:\" or "C:").
int KelIsRoot(const std::string& path);

// The program beside the parent of the list's own folder: for
// "C:\Lumivo\exp\kel_exp.exe" it is "C:\Lumivo\lumivo.exe". "" when the
// path has no such folder.
std::string KelProgramPath(const std::string& selfPath);

// One argument of a command line as the C runtime parses it back: as it is
// when it holds no blank, else in double quotes with the backslashes before
// the closing quote doubled. 0 for an empty text or one holding a double
// quote or a line break, which no path of this system contains.
int KelQuoteArgument(const std::string& text, std::string* quoted);

// The command line that starts the program on one picture: the program's
// path and the picture's, each quoted as KelQuoteArgument does; 0 when
// either cannot be quoted or the line is longer than the system takes
// (32767 characters).
int KelStartCommandLine(const std::string& program, const std::string& picture, std::string* commandLine);

// The folder saved in the list's settings file (untrusted bytes): its first
// line, at most 259 bytes, without blanks around it; "" when there is none
// or it holds a control byte.
std::string KelParseSavedFolder(const char* bytes, size_t size);

// The settings file's bytes for a folder.
std::string KelSavedFolderText(const std::string& folder);
