#include "plugins/companion/kel_exp/kel_list.h"

#include <algorithm>
#include <cstring>

namespace {

// The longest folder the settings file gives back (MAX_PATH less its end).
constexpr size_t kSavedFolderMax = 259;
// The longest command line CreateProcess takes, without its end.
constexpr size_t kCommandLineMax = 32767;

int IsSeparator(char c) { return c == '\\' || c == '/'; }

// The places where a character starts, in order; a lead byte at the very end
// stands alone.
std::vector<size_t> CharStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i) {
    starts.push_back(i);
    if (KelIsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ++i;
  }
  return starts;
}

// The place of the last separator that is a character of its own; npos when
// there is none.
size_t LastSeparator(const std::string& text) {
  size_t last = std::string::npos;
  for (size_t i : CharStarts(text)) {
    if (IsSeparator(text[i])) last = i;
  }
  return last;
}

// 1 when the last character of the text is a separator of its own.
int EndsWithSeparator(const std::string& text) {
  const std::vector<size_t> starts = CharStarts(text);
  return !starts.empty() && starts.back() == text.size() - 1 && IsSeparator(text.back());
}

// The name with the single-byte capitals made small; double-byte characters
// stay as they are.
std::string FoldedName(const std::string& name) {
  std::string folded = name;
  for (size_t i : CharStarts(name)) {
    const char c = name[i];
    if (c >= 'A' && c <= 'Z') folded[i] = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The UNC root "\\server\share" (with or without the last backslash).
int IsShareRoot(const std::string& path) {
  if (path.size() < 5 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return 0;
  std::string rest = path.substr(2);
  if (EndsWithSeparator(rest)) rest.pop_back();
  int separators = 0;
  for (size_t i : CharStarts(rest)) separators += IsSeparator(rest[i]);
  const size_t cut = LastSeparator(rest);
  return separators == 1 && cut != 0 && cut + 1 < rest.size();
}

}  // namespace

int KelIsLead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

int KelIsPicture(const std::string& name) {
  static const char* const kExtensions[] = {"bmp", "jpg", "jpeg", "jpe", "png", "tif", "tiff", "zka"};
  size_t dot = std::string::npos;
  for (size_t i : CharStarts(name)) {
    if (name[i] == '.') dot = i;
  }
  if (dot == std::string::npos || dot == 0) return 0;
  const std::string extension = FoldedName(name.substr(dot + 1));
  for (const char* known : kExtensions) {
    if (extension == known) return 1;
  }
  return 0;
}

std::vector<KelItem> KelListItems(const std::string& folder, const std::vector<KelEntry>& entries) {
  // Each name is folded once, beside its line, rather than in every
  // comparison of the sort.
  struct Keyed {
    std::string folded;
    KelItem item;
  };
  std::vector<Keyed> folders;
  std::vector<Keyed> pictures;
  for (const KelEntry& entry : entries) {
    if (entry.name.empty() || entry.name == "." || entry.name == "..") continue;
    if (entry.folder) folders.push_back({FoldedName(entry.name), {entry.name, 1}});
    else if (KelIsPicture(entry.name)) pictures.push_back({FoldedName(entry.name), {entry.name, 0}});
  }
  auto byName = [](const Keyed& a, const Keyed& b) {
    return a.folded != b.folded ? a.folded < b.folded : a.item.name < b.item.name;
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(pictures.begin(), pictures.end(), byName);
  std::vector<KelItem> items;
  items.reserve(folders.size() + pictures.size() + 1);
  if (!KelParent(folder).empty()) items.push_back({"..", 1});
  for (const Keyed& k : folders) items.push_back(k.item);
  for (const Keyed& k : pictures) items.push_back(k.item);
  return items;
}

std::string KelItemText(const KelItem& item) { return item.folder ? "[" + item.name + "]" : item.name; }

std::string KelJoin(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return EndsWithSeparator(folder) ? folder + name : folder + "\\" + name;
}

int KelIsRoot(const std::string& path) {
  const int drive = path.size() >= 2 && path[1] == ':' &&
                    ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (drive) return path.size() == 2 || (path.size() == 3 && IsSeparator(path[2]));
  return IsShareRoot(path);
}

std::string KelParent(const std::string& path) {
  if (path.empty() || KelIsRoot(path)) return "";
  std::string inner = path;
  if (EndsWithSeparator(inner)) inner.pop_back();
  const size_t cut = LastSeparator(inner);
  if (cut == std::string::npos || cut == 0) return "";
  std::string parent = inner.substr(0, cut);
  if (KelIsRoot(parent)) return parent.size() == 2 && parent[1] == ':' ? parent + "\\" : parent;
  if (parent.size() < 2 || (IsSeparator(parent[0]) && IsSeparator(parent[1]) && LastSeparator(parent) == 1))
    return "";  // "\\server" alone is no folder
  return parent;
}

std::string KelProgramPath(const std::string& selfPath) {
  const std::string own = KelParent(selfPath);
  const std::string above = own.empty() ? "" : KelParent(own);
  return above.empty() ? "" : KelJoin(above, "lumivo.exe");
}

int KelQuoteArgument(const std::string& text, std::string* quoted) {
  if (text.empty() || text.find_first_of("\"\r\n") != std::string::npos) return 0;
  if (text.find_first_of(" \t") == std::string::npos) {
    *quoted = text;
    return 1;
  }
  // Backslashes are plain unless a quote follows them: the closing quote does.
  size_t trailing = 0;
  for (size_t i : CharStarts(text)) {
    trailing = text[i] == '\\' ? trailing + 1 : 0;
  }
  *quoted = "\"" + text + std::string(trailing, '\\') + "\"";
  return 1;
}

int KelStartCommandLine(const std::string& program, const std::string& picture, std::string* commandLine) {
  std::string quotedProgram;
  std::string quotedPicture;
  if (!KelQuoteArgument(program, &quotedProgram) || !KelQuoteArgument(picture, &quotedPicture)) return 0;
  const std::string line = quotedProgram + " " + quotedPicture;
  if (line.size() > kCommandLineMax) return 0;
  *commandLine = line;
  return 1;
}

std::string KelParseSavedFolder(const char* bytes, size_t size) {
  if (!bytes) return "";
  const void* end = std::memchr(bytes, '\n', size);
  std::string line(bytes, end ? static_cast<const char*>(end) - bytes : size);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
  if (line.size() > kSavedFolderMax) return "";
  for (char c : line) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return "";
  }
  // A lead byte without its trail byte: the file was cut short.
  const std::vector<size_t> starts = CharStarts(line);
  if (KelIsLead(static_cast<unsigned char>(line[starts.back()])) && starts.back() + 1 == line.size()) return "";
  return line;
}

std::string KelSavedFolderText(const std::string& folder) { return folder + "\r\n"; }
