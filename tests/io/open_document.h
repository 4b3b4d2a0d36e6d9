// A file opened as the open command opens it: the reader's report into the
// new-canvas request, then the canvas built and filled by the reader (for
// the host's tests and the benchmark).
#pragma once

#include <memory>
#include <string>

#include "tests/core/canv_build_fixture.h"

// Null when the reader refuses the report; ok() false when the build failed.
std::unique_ptr<BuiltCanvas> OpenDocument(const std::string& path);
