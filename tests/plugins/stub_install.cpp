/*
 * Copies a built stub to a chosen folder and name, writes its instructions beside it under the
 * same name, and reads back the log found there. The shared base name ties the three files
 * together, so the folder passed in must end with a separator.
 */
#include "tests/plugins/stub_install.h"

#include <vector>

#include "tests/plugins/plug_harness.h"

namespace {
const char* StubName(StubKind kind) {
  switch (kind) {
    case StubKind::Reader: return "stub_reader";
    case StubKind::Writer: return "stub_writer";
    case StubKind::ReaderWithoutInfo: return "stub_reader_noinfo";
    case StubKind::WriterWithoutInfo: return "stub_writer_noinfo";
  }
  return "";
}

std::string StubFolder() {
  const std::string build = BuildFolder();
  // The build folder ends with the platform's separator, which is reused here.
  const char sep = build.back();
  return build + "tests" + sep + "plugins" + sep + "stubs" + sep;
}
}  // namespace

bool InstallStub(const std::string& folder, const std::string& name, StubKind kind, const std::string& text) {
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  // The text is written after a successful copy; either failure gives false.
  return CopyFile(PluginFile(StubFolder(), StubName(kind)), PluginFile(folder, name)) &&
         SaveBytes(folder + name + ".txt", bytes);
}

std::string StubLog(const std::string& folder, const std::string& name) {
  const std::vector<uint8_t> bytes = LoadBytes(folder + name + ".log");
  return std::string(bytes.begin(), bytes.end());
}
