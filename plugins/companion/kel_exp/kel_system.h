// What the file list asks of the system: a folder's entries, the saved
// folder, the user's pictures, and starting the program on a picture.
#pragma once

#include <string>
#include <vector>

#include "plugins/companion/kel_exp/kel_list.h"

// The entries of a folder, hidden and system ones left out; 0 when the
// folder cannot be read.
int KelReadFolder(const std::string& folder, std::vector<KelEntry>* entries);

// 1 when the path names an existing folder.
int KelFolderExists(const std::string& path);

// This program's own path.
std::string KelSelfPath();

// The folder the list starts in: the one on the command line, else the one
// saved at the last close, else the user's pictures (or documents).
std::string KelStartFolder(const char* argument);

// Saves the folder for the next start (kel_exp.ini beside the program).
void KelSaveFolder(const std::string& folder);

// Starts the program beside the list's parent folder on the picture by
// CreateProcess with the program's path as the program to run, so that no
// shell reads the names; 1 when it started.
int KelOpenPicture(const std::string& picture);
