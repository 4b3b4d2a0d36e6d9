// The read-only dictionaries of the IFD classes: for each IFD a tag table
// (number and name) and a description table whose records are keyed by a tag
// name, or by a name, an underscore and a value for one value of an
// enumerated tag ("MeteringMode_2"), with a Japanese and an English text.
#pragma once

#include <cstddef>
#include <cstdint>

struct ExifTagName {
  uint32_t tag;
  char name[48];
};

struct ExifTagDesc {
  char key[48];
  char japanese[100];
  char english[100];
};
static_assert(sizeof(ExifTagDesc) == 248, "ExifTagDesc layout");

struct ExifDictionary {
  const ExifTagName* tags;
  size_t tagCount;
  const ExifTagDesc* descs;
  size_t descCount;
};

extern const ExifDictionary kIfd0Dictionary;
extern const ExifDictionary kExifDictionary;
extern const ExifDictionary kGpsDictionary;
extern const ExifDictionary kInteropDictionary;

// The name of a tag number, null when the table does not list it.
const char* ExifDictName(const ExifDictionary& dict, uint32_t tag);
// The record of a key (exact, case-sensitive), null when absent.
const ExifTagDesc* ExifDictFind(const ExifDictionary& dict, const char* key);
