// The benchmarks' picture: a canvas of full-size layers, each filled with a
// colour pattern of its own and an alpha that takes every value (the base
// opaque).
#pragma once

#include <string>

struct CanvData;
struct c_Vms;

// A new canvas of the size with its base layer painted; null when its images
// cannot be made. Free it with BenchFreeCanvas.
CanvData* BenchNewCanvas(int width, int height);
// Adds painted full-size layers until the canvas has count; false when a
// layer cannot be made.
bool BenchAddLayers(CanvData* canvas, int count);
void BenchFreeCanvas(CanvData* canvas);
// Writes the colour image as a binary PPM file (red, green, blue), the
// peers' copy of a benchmark's picture; false when the file cannot be
// written.
bool BenchWritePpm(c_Vms* image, const std::string& path);
