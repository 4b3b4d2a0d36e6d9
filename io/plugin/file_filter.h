// The file-type lists of the open and Save As dialogs, built from the
// plug-ins' format information, and the name rules of Save As. Pure text
// work (code-page-932 aware); the dialogs themselves are file_dlg.cpp.
#pragma once

#include <string>
#include <vector>

// A common-dialog filter: pairs of display text and pattern, each ending
// with a zero, the whole ending with a second zero; one entry per extension.
class FileFilterList {
 public:
  // One entry "description[*.ext]" / "*.ext" for every non-empty item of
  // the extension list ("jpg;jpeg").
  void AddFormat(const char* description, const char* extensionList);
  // The last entry of the open dialog: every pattern of the list, each
  // followed by ';', under the text.
  void AddAllFiles(const char* text);

  // The list for the common dialog (valid while the object lives).
  const char* Text() const;
  // Extension entries, not counting the all-files entry.
  int Count() const { return static_cast<int>(m_extensions.size()); }
  bool HasAllFiles() const { return m_allFiles; }
  // The extension of entry index (1-based, as the common dialog counts);
  // null for the all-files entry or an index outside the list.
  const char* ExtensionAt(int index) const;
  // The pattern of entry index: "*.ext", or "*.*" for the all-files entry;
  // false when the index names no entry.
  bool PatternAt(int index, std::string* pattern) const;
  // True when an entry's extension equals ext, ignoring case.
  bool Lists(const char* ext) const;

 private:
  std::string m_text;
  std::vector<std::string> m_extensions;
  bool m_allFiles = false;
};

// The name Save As proposes for a document path: the path without the
// extension of its file name (the folder's dots stay), into out (260
// bytes).
void FileDlgProposedName(const char* path, char* out);

// The chosen name made final (path, 260 bytes): an extension the user
// typed is removed only when the save list offers it, so that a name like
// "2024.05.01" keeps its dots; then "." and the chosen type's extension are
// appended. False, with the path cut to 255 bytes, when the result would
// not fit 255 bytes.
bool FileDlgFinalName(char* path, const char* chosenExt, const FileFilterList& saveList);
