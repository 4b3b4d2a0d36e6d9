// Reading and rewriting the small settings files of the program folder.
// Every file is read as untrusted bytes; every rewrite goes to a new file
// beside the old one that then takes its place in one step, so that a
// failed or interrupted exit never leaves a settings file missing or cut.
#pragma once

#include <cstdint>

// Joins the program folder (with its trailing separator) and a file name
// into out (kPathMax bytes). 0 when the path does not fit.
int SettingsPath(char* out, const char* folder, const char* name);

// Reads at most `capacity` bytes from the start of the file into buffer.
// Returns 1 when the file opened (got then holds the bytes read, possibly
// 0), 0 when it did not (nothing is written to buffer).
int SettingsFileRead(const char* path, void* buffer, uint32_t capacity, uint32_t* got);

// Writes the bytes as the whole new content of the file: into "<path>.tmp",
// flushed, then moved over the old file. Returns 1 when the file holds
// exactly these bytes; 0 when anything failed, in which case the old file is
// as it was and the scratch file is gone.
int SettingsFileWrite(const char* path, const void* data, uint32_t bytes);

// The lines of a text file, read in blocks. Each line gives at most
// kLineMax bytes; the rest of a longer line is passed over, so a long line
// is still one line. Lines end at LF; a CR before it stays in the line
// (the number scanner takes it for a blank).
class SettingsTextReader {
 public:
  static constexpr int kLineMax = 250;

  explicit SettingsTextReader(const char* path);
  ~SettingsTextReader();
  SettingsTextReader(const SettingsTextReader&) = delete;
  SettingsTextReader& operator=(const SettingsTextReader&) = delete;

  bool IsOpen() const;
  // The next line, zero-terminated, in line (kLineMax + 1 bytes); false at
  // the end of the file.
  bool NextLine(char* line);

 private:
  bool Fill();

  intptr_t m_file;
  uint64_t m_offset = 0;
  char m_block[4096];
  uint32_t m_have = 0, m_at = 0;
};

// Scans "%d %d" at the start of text as the C library does (blanks before
// each number, an optional sign, decimal digits) with numbers beyond the
// int range held at its ends. 1 when both numbers were found.
int ScanIntPair(const char* text, int32_t* first, int32_t* second);
