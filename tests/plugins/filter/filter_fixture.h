// What the filter tests hand the plug-ins: the host's packed bitmap and rows
// served from a picture, with the order of the row calls checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/filter/kernel/filter_rows.h"
#include "tests/plugins/filter/filter_reference.h"

// The packed bitmap the host makes: a 40-byte header, rows bottom-up padded
// to 4 bytes with zeros.
std::vector<uint8_t> PackPicture(const RefPic& pic);
RefPic UnpackPicture(const std::vector<uint8_t>& packed);

// Rows of a line run: Get reads the source, Put writes the result. A row
// read again after it was put, or put twice, is counted as a fault (the host
// would hand back its own mixed result).
class RowsFromPicture {
 public:
  explicit RowsFromPicture(const RefPic& source);
  const FilterRows& Rows() const { return m_rows; }
  const RefPic& Result() const { return m_result; }
  int Faults() const { return m_faults; }
  int Unput() const;

 private:
  static void Get(void* context, int32_t y, uint8_t* row);
  static void Put(void* context, int32_t y, const uint8_t* row);

  RefPic m_source;
  RefPic m_result;
  std::vector<int> m_puts;
  int m_faults = 0;
  FilterRows m_rows;
};

// The number of channels of a and b that differ by more than tolerance.
int CountDifferences(const RefPic& a, const RefPic& b, int tolerance);
// The script call's option text for the dialog's level 0..4.
std::string OptionsForLevel(int level);
// Writes bytes into a file; false when it cannot.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
