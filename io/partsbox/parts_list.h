// The parts box's file list: the picture files of one folder, grouped by
// extension in the order the extensions are searched and sorted without
// regard to case inside each group. Free of the platform: the folder search
// comes in through PartsSearch.
#pragma once

#include <cstddef>

constexpr int kPartsMaxFiles = 5120;
constexpr int kPartsSlotBytes = 256;   // a path of at most 255 bytes and its zero
constexpr int kPartsListSpare = 100;   // zero bytes after the last slot
constexpr int kPartsMaxExtension = 100;

// One folder search of a pattern such as "C:\pics\*.jpg": First starts it
// and gives the first name, Next the following ones; each false when no
// further name comes. Close ends the search (also after a false First).
class PartsSearch {
 public:
  virtual ~PartsSearch() = default;
  virtual bool First(const char* pattern, char* name, size_t capacity) = 0;
  virtual bool Next(char* name, size_t capacity) = 0;
  virtual void Close() = 0;
};

// The list: count paths in slots of kPartsSlotBytes bytes of one zero-filled
// block of capacity slots and kPartsListSpare bytes; block null when empty.
struct PartsList {
  char* block;
  int count;
  int capacity;
};

// The path of entry index, "" outside the list.
const char* PartsListPath(const PartsList& list, int index);
// Frees the block and empties the list.
void PartsListFree(PartsList* list);

// Gathers the files of folder (ending with a backslash) for filter: "*"
// takes every extension of the reader lists (each a ";"-separated list, in
// the readers' order), anything else is one extension. The same file comes
// twice when two extensions match it; at most kPartsMaxFiles are kept, and a
// path that would not fit its slot is left out rather than cut. An old list
// is freed first. 1 on success; 0 when the block cannot be allocated (the
// list is empty then). *badExtension is set to 1 when some extension was
// longer than kPartsMaxExtension (that one is skipped).
int PartsListBuild(PartsList* list, const char* folder, const char* filter, const char* const* readerLists,
                   int readerCount, PartsSearch& search, int* badExtension);

// The folder the box shows for a folder argument: without its last byte
// (the trailing backslash) when that names a folder (isDirectory 1), else
// the part up to and including its last backslash. Written with a trailing
// backslash into out (capacity bytes); 0 when the argument has no
// backslash or the result does not fit.
int PartsBoxFolderOf(const char* folder, int (*isDirectory)(const char* path), char* out, size_t capacity);

// The extension filter of a pattern "*.ext" ("*" for "*.*"): the pattern
// without its first two bytes; 0 when the pattern is shorter than three
// bytes or the filter does not fit.
int PartsBoxFilterOf(const char* pattern, char* out, size_t capacity);
