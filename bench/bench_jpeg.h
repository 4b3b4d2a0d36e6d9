// A JPEG written straight through the build's JPEG writer plug-in from rows
// made on the fly, so that no picture of its size is ever held.
#pragma once

#include <string>

#include "io/plugin/plug_abi.h"

// The picture of width x height at 300 dpi whose rows row() gives (blue,
// green, red, as the writer asks for them); false when the writer does not
// load or fails.
bool BenchWriteJpeg(const std::string& writerPath, const std::string& path, int width, int height, PlugGetLineFn row);
