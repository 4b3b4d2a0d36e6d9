// The instructions of a stub plug-in: the text file beside the DLL with the
// DLL's name and the extension .txt, read anew at every call, one
// instruction a line ("#" starts a comment). What each stub does with them
// is described at the top of stub_reader.cpp and stub_writer.cpp. The stub
// appends what happened to NAME.log beside it when the text says "log".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct StubLine {
  std::string key;
  std::vector<std::string> words;  // the rest of the line, split at blanks
  std::string rest;                // the rest of the line as it stands
  int Int(size_t i, int fallback = 0) const { return i < words.size() ? std::atoi(words[i].c_str()) : fallback; }
};

struct StubText {
  std::vector<StubLine> lines;
  std::string folder;  // the DLL's folder, with its separator
  std::string name;    // the DLL's name without extension

  // Reads NAME.txt; an absent file gives no lines.
  void Load();
  const StubLine* Find(const std::string& key) const;
  int Int(const std::string& key, int fallback) const;
  std::string Text(const std::string& key, const std::string& fallback) const;
  bool Has(const std::string& key) const { return Find(key) != nullptr; }
  // Appends a line to NAME.log when the text asks for a log.
  void Log(const char* format, ...) const;
};
