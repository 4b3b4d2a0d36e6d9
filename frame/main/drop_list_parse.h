// Reading a drop list (the 20-byte DROPFILES header of the Windows shell
// followed by zero-terminated ANSI names and an empty name) from bytes that
// another process handed over, so untrusted: every name must end inside the
// bytes and fit a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kDropListHeaderBytes = 20;

// The names in order. False, with no names, when the header is short, its
// list offset lies outside the bytes or below the header, the names are wide
// characters, a name is not terminated inside the bytes, or a name is
// longer than a path may be (259 bytes). A list that ends at the end of the
// bytes without its empty name is taken as ended there.
bool DropListParse(const uint8_t* data, size_t size, std::vector<std::string>* names);
