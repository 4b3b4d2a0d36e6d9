// A file opened as the open command opens it: the reader's report into the
// new-canvas request, then the canvas built and filled by the reader (for
// the host's tests and the benchmark).
#pragma once

#include <memory>
#include <string>

#include "tests/core/canv_build_fixture.h"

// Null when the reader refuses the report; ok() false when the build failed.
std::unique_ptr<BuiltCanvas> OpenDocument(const std::string& path);

// The file opened as above and saved whole under the path through
// PlugSaveFile: its result, or -1 when the file did not open.
int SaveOpenedAs(const std::string& source, const std::string& path);
