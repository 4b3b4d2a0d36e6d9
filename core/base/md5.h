// The MD5 digest of a run of bytes (RFC 1321): what names the extended part
// of a JPEG's XMP packet, and what Photoshop's IPTC digest resource holds.
#pragma once

#include <cstddef>
#include <cstdint>

// The 16 bytes of the digest of size bytes at data.
void Md5Digest(const void* data, size_t size, uint8_t digest[16]);
// The digest as 32 upper-case hexadecimal digits and a NUL.
void Md5Hex(const void* data, size_t size, char hex[33]);
