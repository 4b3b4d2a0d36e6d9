#include "frame/main/drop_name.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "core/base/dbcs.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The device names of the platform; a part of the path named so (with or
// without an extension, trailing blanks ignored) opens the device.
bool IsDeviceName(const std::string& part) {
  std::string base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"})
    if (base == device) return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '0' && base[3] <= '9';
}

// The parts between separators, split at character boundaries.
std::vector<std::string> Parts(const char* text) {
  std::vector<std::string> parts(1);
  for (const char* p = text; *p;) {
    const char* next = DbcsNext(p);
    if (next == p + 1 && IsSeparator(*p)) parts.emplace_back();
    else parts.back().append(p, static_cast<size_t>(next - p));
    p = next;
  }
  return parts;
}

}  // namespace

DropNameVerdict DropNameCheck(const std::string& name) {
  if (name.empty()) return kDropNameEmpty;
  if (name.size() > kDropNameMax) return kDropNameTooLong;
  const char* text = name.c_str();
  if (std::strlen(text) != name.size()) return kDropNameBadChar;  // a zero inside
  const bool share = IsSeparator(text[0]) && IsSeparator(text[1]);
  if (share && (text[2] == '.' || text[2] == '?') && (IsSeparator(text[3]) || !text[3])) return kDropNameDevice;
  if (IsSeparator(text[0]) && text[1] == '?' && text[2] == '?') return kDropNameDevice;  // \??\ names
  const bool drive = std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' && IsSeparator(text[2]);
  // Single-byte characters outside the names of files; trail bytes are
  // stepped over with their lead bytes.
  for (const char* p = text; *p;) {
    const char* next = DbcsNext(p);
    if (next == p + 1) {
      const unsigned char c = static_cast<unsigned char>(*p);
      const bool driveColon = p == text + 1 && std::isalpha(static_cast<unsigned char>(text[0]));
      if (c < 0x20 || std::strchr("<>\"|?*", c) || (c == ':' && !driveColon)) return kDropNameBadChar;
    }
    p = next;
  }
  const std::vector<std::string> parts = Parts(text);
  for (const std::string& part : parts)
    if (IsDeviceName(part)) return kDropNameDevice;
  if (drive) return kDropNamePlain;
  // A share: \\server\share\ and a name after it.
  if (share && parts.size() >= 5 && !parts[2].empty() && !parts[3].empty() && !parts.back().empty())
    return kDropNamePlain;
  return kDropNameRelative;
}
