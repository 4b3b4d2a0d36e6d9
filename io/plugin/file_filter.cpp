/*
 * Builds the filter text of the file dialogs and applies the name rules of Save As. Each extension
 * is kept twice, in the double-zero-terminated text and in a list whose order gives the dialog's
 * 1-based index, so both must grow together. The all-files entry exists only in the text and must
 * be added last.
 */
#include "io/plugin/file_filter.h"

#include <cstring>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"

namespace {

constexpr size_t kNameMax = 255;  // longest path the dialogs hand out

// The offset of the dot that starts the file name's extension, -1 when the
// file name has none.
int ExtensionDot(const char* path) {
  int dot = -1;
  // Steps by whole characters, because the second byte of a code-page-932 character can equal a
  // backslash. A separator forgets earlier dots: "C:\a.b\pic" gives -1.
  for (const char* p = path; *p; p = DbcsNext(p)) {
    if (*p == '\\' || *p == '/' || *p == ':') dot = -1;
    else if (*p == '.') dot = static_cast<int>(p - path);
  }
  return dot;
}

}  // namespace

void FileFilterList::AddFormat(const char* description, const char* extensionList) {
  const char* item = extensionList;
  while (*item) {
    const char* end = item;
    while (*end && *end != ';') ++end;
    // Empty items are skipped: "jpg;;jpeg" makes two entries.
    if (end > item) {
      const std::string ext(item, end);
      const std::string pattern = "*." + ext;
      m_text += std::string(description) + "[" + pattern + "]";
      m_text += '\0';
      m_text += pattern;
      m_text += '\0';
      m_extensions.push_back(ext);
    }
    item = *end ? end + 1 : end;
  }
}

void FileFilterList::AddAllFiles(const char* text) {
  m_text += text;
  m_text += '\0';
  // Covers only the extensions added so far; jpg and jpeg give "*.jpg;*.jpeg;".
  for (const std::string& ext : m_extensions) m_text += "*." + ext + ";";
  m_text += '\0';
  m_allFiles = true;
}

// The pointer goes stale when another entry is added.
const char* FileFilterList::Text() const {
  // Every pair ends with a zero of its own, and the string's terminator is
  // the list's second zero.
  static const char kEmpty[2] = {0, 0};
  return m_text.empty() ? kEmpty : m_text.c_str();
}

const char* FileFilterList::ExtensionAt(int index) const {
  return index >= 1 && index <= Count() ? m_extensions[index - 1].c_str() : nullptr;
}

bool FileFilterList::PatternAt(int index, std::string* pattern) const {
  if (const char* ext = ExtensionAt(index)) {
    *pattern = std::string("*.") + ext;
    return true;
  }
  if (m_allFiles && index == Count() + 1) {
    *pattern = "*.*";
    return true;
  }
  return false;
}

bool FileFilterList::Lists(const char* ext) const {
  for (const std::string& e : m_extensions)
    if (CompareNoCase(e.c_str(), ext) == 0) return true;
  return false;
}

void FileDlgProposedName(const char* path, char* out) {
  DbcsCopy(out, kPathMax, path);
  const int dot = ExtensionDot(out);
  if (dot >= 0) out[dot] = 0;
}

bool FileDlgFinalName(char* path, const char* chosenExt, const FileFilterList& saveList) {
  const int dot = ExtensionDot(path);
  // With jpg in the list and png chosen, "photo.jpg" becomes "photo.png", while "2024.05.01"
  // becomes "2024.05.01.png" as long as no entry is called 01.
  if (dot >= 0 && saveList.Lists(path + dot + 1)) path[dot] = 0;
  // The 1 counts the dot; exactly 255 bytes still pass, and the terminator makes 256.
  if (std::strlen(path) + 1 + std::strlen(chosenExt) > kNameMax) {
    path[DbcsFitLength(path, kNameMax)] = 0;
    return false;
  }
  std::strcat(path, ".");
  std::strcat(path, chosenExt);
  return true;
}
