// The rows of the Exif panel: which entries of a block it lists, under which
// label and with which value text. Pure text work, apart from the windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kExifPanelRowMax = 100;

struct ExifPanelRow {
  std::string label;
  std::string value;
};

// The rows for a block of size bytes, at most kExifPanelRowMax: the entries
// of IFD0, the Exif, Interoperability and GPS IFDs in ascending tag order,
// less the hidden ones, with the panel's labels and formatted values.
std::vector<ExifPanelRow> ExifPanelRows(const uint8_t* block, size_t size);

// The integer before the last "/" of a text divided by the one after it;
// 0 without a "/", for an empty text and for a zero divisor.
double ExifParseFraction(const char* text);
// The F number of an APEX aperture value: 2 ^ (x / 2).
double ExifApexToF(double x);
