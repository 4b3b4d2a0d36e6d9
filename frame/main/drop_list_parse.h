// Reading a drop list (the 20-byte DROPFILES header of the Windows shell
// followed by zero-terminated names and an empty name) from bytes that
// another process handed over, so untrusted: every name must end inside the
// bytes. Names are returned whatever they hold; whether one may be opened is
// decided name by name (frame/main/drop_name.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kDropListHeaderBytes = 20;

// The names in order: code-page bytes into ansi when the list's wide flag
// is 0, UTF-16 code units into wide otherwise. False, with no names, when
// the header is short, its list offset lies outside the bytes or below the
// header, the list is of the kind whose vector is null, or a name is not
// terminated inside the bytes. A list that ends at the end of the bytes
// without its empty name is taken as ended there.
bool DropListParse(const uint8_t* data, size_t size, std::vector<std::string>* ansi,
                   std::vector<std::u16string>* wide);
