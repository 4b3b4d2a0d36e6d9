// The recent-file list: the paths of the last eight pictures opened or
// saved, most recent first, kept in fhist.dat of the program folder.
#pragma once

#include <cstdint>

constexpr int kFileHistCount = 8;
constexpr int kFileHistEntryBytes = 300;
constexpr int kFileHistRecordBytes = 256;  // one entry's share of fhist.dat
constexpr int kFileHistFileBytes = kFileHistCount * kFileHistRecordBytes;
// The longest path the list takes: a record of fhist.dat holds it whole,
// with its terminating zero or, at full length, without it.
constexpr int kFileHistPathMax = kFileHistRecordBytes;

// Entry i holds a zero-terminated path; an entry whose first byte is 0 is
// empty, and the used entries are always 0..n-1.
struct FileHist {
  char path[kFileHistCount][kFileHistEntryBytes];
};
static_assert(sizeof(FileHist) == 2400, "eight entries of 300 bytes");
static_assert(kFileHistFileBytes == 2048, "fhist.dat is 2,048 bytes");
extern FileHist g_FileHist;

// Number of used entries.
int FileHistCount();

// Puts the path at the front: an entry equal to it ignoring case moves to
// the front with the new spelling, otherwise the others move down and the
// eighth is dropped. The path may be an entry of the list itself. An empty
// path, or one longer than kFileHistPathMax bytes (which fhist.dat could
// only keep cut, naming another file), leaves the list as it is and gives 0.
int FileHistInsert(const char* path);
// Empties all eight entries.
void FileHistEmpty();

// Reads fhist.dat of the program folder: record i into entry i, up to the
// first record the file does not reach, every path ended within its 256
// bytes; entries after the first empty one are emptied, so that the used
// entries stay together. A missing file empties the list. Returns 1.
int FileHistLoad();
// Writes the first 256 bytes of each entry; 0 when the file cannot be
// written.
int FileHistSave();
