// Outside programs that check what the Exif code writes (native build
// only): whether one is installed, and what a command prints.
#pragma once

#include <string>

bool HaveMagick();
bool HaveExifTool();
// The standard output of a shell command.
std::string Output(const std::string& command);
