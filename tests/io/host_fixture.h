// A program folder for one test of the plug-in host: plug-in folders that
// hold the program's real plug-ins or the test-only stubs (copied under any
// name, tests/plugins/stub_install.h), the registry loaded from it, and the
// host's messages recorded instead of shown.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/io/open_document.h"

#include "tests/plugins/stub_install.h"
#include "tests/rig/test_folder.h"

class HostFolder {
 public:
  HostFolder();
  ~HostFolder();
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;

  // The folder (the program folder for the test) with its separator.
  const std::string& Path() const { return m_folder.Path(); }
  std::string File(const std::string& name) const { return m_folder.File(name); }
  std::string In(const char* folder, const std::string& name) const;  // file_r/NAME
  std::string Reader(const std::string& name) const;  // file_r/NAME.dll (.so)
  std::string Writer(const std::string& name) const;

  // The program's own plug-ins: every reader, every writer with exfile.
  void AddRealReaders();
  void AddRealWriters();
  void AddReal(const char* folder, const char* name);  // "file_r", "l_jpg"
  // A stub under a name, with its text.
  void AddStub(const char* folder, const std::string& name, StubKind kind, const std::string& text);
  // Fills the registry from the folder.
  void Load();
  // A file of that name in the folder that the stub reader "stub" with the
  // text (which names the extension) takes; the registry loaded.
  std::string StubbedFile(const std::string& readerText, const std::string& name);

  // What the host showed: text and caption, in order; cleared by Take.
  std::vector<std::pair<std::string, std::string>> TakeMessages();
  std::string StubLog(const char* folder, const std::string& name) const;

 private:
  TestFolder m_folder;
  std::string m_savedProgramFolder;
};

// A fixture picture that tests/plugins/make-fixtures made with ImageMagick,
// and the build folder that holds the program's plug-ins.
std::string PluginFixture(const std::string& name);
std::string BuildFolderPath();
// A file's bytes ("" when it cannot be read) and writing them.
std::string ReadAll(const std::string& path);
bool WriteAll(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);
// Makes a folder the system temporary folder of this process while the
// object lives (GetTempPath, TMPDIR natively).
class ScopedTempFolder {
 public:
  explicit ScopedTempFolder(const std::string& folder);
  ~ScopedTempFolder();

 private:
  std::string m_saved;
  bool m_had = false;
};
// The names of the files of a folder.
std::vector<std::string> ListFolder(const std::string& folder);
// Where the tests leave saved files for ImageMagick to read afterwards
// (check-saved), with its separator.
std::string SavedFolder();
// A hard link where the file system allows one (the plug-ins are large),
// else a copy; false when neither works.
bool LinkOrCopyFile(const std::string& from, const std::string& to);


// Colour (red, green, blue) and alpha of a layer's pixels, row by row.
struct LayerPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb, alpha;
};
LayerPixels PixelsOf(CanvData* canvas, int layer);
// ImageMagick's decode of a fixture (NAME.rgba beside it) in the same form.
LayerPixels ReferenceOf(const std::string& fixture, int width, int height);
// Largest difference of two colour or alpha byte arrays of one size.
int MaxDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
