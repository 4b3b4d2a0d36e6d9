// Fuzz target of the file list's settings file kel_exp.ini: the first 512
// bytes of the input are read as the saved folder, as the list's start does,
// and the folder is then walked up, joined with names and listed, and a
// picture in it put on the program's command line. The folder must be one
// line without control bytes within its length, must read back from the text
// that saves it, and no path arithmetic may leave its text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugins/companion/kel_exp/kel_list.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

constexpr size_t kFileRead = 512;  // what the list reads of the file
constexpr size_t kFolderMax = 259;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder =
      KelParseSavedFolder(reinterpret_cast<const char*>(data), size < kFileRead ? size : kFileRead);
  Check(folder.size() <= kFolderMax);
  for (char c : folder) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
  const std::string text = KelSavedFolderText(folder);
  Check(KelParseSavedFolder(text.data(), text.size()) == folder);

  int steps = 0;
  for (std::string up = folder; !up.empty() && steps < 300; up = KelParent(up), ++steps) {
    Check(up.size() <= folder.size() + 1);
    KelIsRoot(up);
  }
  Check(steps < 300);
  const std::vector<KelEntry> entries = {{"b.JPG", 0}, {"sub", 1}, {"a.bmp", 0}, {"notes.txt", 0}, {"..", 1}};
  for (const KelItem& item : KelListItems(folder, entries)) KelItemText(item);
  const std::string picture = KelJoin(folder, "a.bmp");
  const std::string program = KelProgramPath(KelJoin(KelJoin(folder, "exp"), "kel_exp.exe"));
  std::string line;
  if (!program.empty()) KelStartCommandLine(program, picture, &line);
  return 0;
}
