// One drawing per command and tool, in the 16-unit design box.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "canvas.h"

using Glyph = std::function<void(Canvas&)>;
// Drawings by base name (without the "tb_", "tb2_", "tb4_" prefix).
const std::map<std::string, Glyph>& Glyphs();
