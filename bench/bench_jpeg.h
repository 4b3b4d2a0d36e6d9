// The benchmarks' photo-like picture (shading, hard edges and grain), and
// that picture as a JPEG written straight through the build's JPEG writer
// plug-in from rows made on the fly, so that no picture of its size is ever
// held.
#pragma once

#include <cstdint>
#include <string>

// The shading runs down over this many rows.
constexpr int kBenchPhotoHeight = 4000;

// Row y (below kBenchPhotoHeight) of the picture width pixels wide, as
// four-byte pixels (blue, green, red, 0).
void BenchPhotoRow(int y, int width, uint8_t* out);

// The picture as a JPEG of width x height at 300 dpi, its rows from
// kBenchPhotoHeight on repeating it from the top; false when the writer
// does not load or fails.
bool BenchWritePhotoJpeg(const std::string& writerPath, const std::string& path, int width, int height);
