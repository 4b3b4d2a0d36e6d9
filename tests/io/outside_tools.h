// Outside programs that check what the Exif code writes (native build
// only): whether one is installed, and what a command prints.
#pragma once

#include <string>

bool HaveMagick();
bool HaveExifTool();
// True when the test run expects the outside programs to be installed
// (scripts/test installs them and sets LUMIVO_OUTSIDE_TOOLS=1): a check
// that needs a missing one then fails instead of being skipped.
bool OutsideToolsExpected();
// The standard output of a shell command.
std::string Output(const std::string& command);
