// A scratch program folder for a fuzz target that reads its input as a file
// of the folder, as the program reads its settings files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The folder of this run with its trailing separator (made at the first
// call, in memory when the system allows, removed with its content at the
// end of the run); empty when none could be made.
const std::string& FuzzFolder();

// Writes the bytes as the whole file folder + name; false when it could not.
bool FuzzWriteFile(const std::string& name, const uint8_t* data, size_t size);
