// Colour profiles, XMP packets and the file pieces that hold them, built by
// the tests: a valid RGB display profile of any size, a packet with a
// rating, a title and an edit history, JPEG APP2 chunks with any sequence
// numbers, and the PNG and TIFF pieces that carry the two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A version 2 RGB display profile with the description, white point,
// primaries and tone curves; the red curve is a table long enough to make
// the profile at least minSize bytes.
std::vector<uint8_t> BuildIccProfile(const std::string& description, size_t minSize = 0);
// An XMP packet with its xpacket wrapper.
std::string BuildXmpPacket(int rating, const std::string& title);

// UTF-8 text in UTF-16 (width 2) or UTF-32 (width 4) units of either byte
// order, with a byte-order mark ahead or not.
std::vector<uint8_t> WideText(const std::string& utf8, int width, bool bigEndian, bool mark);

// One APP2 ICC_PROFILE segment holding the bytes, with the given sequence
// number and count (the declared length may be made to claim more).
std::vector<uint8_t> IccSegment(int sequence, int count, const std::vector<uint8_t>& bytes, int extraLength = 0);
// The APP1 XMP segment of a packet.
std::vector<uint8_t> XmpSegment(const std::string& packet);
// A JPEG file with the segments put right after its start marker.
std::vector<uint8_t> JpegWith(const std::vector<uint8_t>& jpeg, const std::vector<std::vector<uint8_t>>& segments);

// The APP2 ICC_PROFILE segments of a JPEG file before its scan: sequence
// number, count and bytes of profile each, in file order.
struct IccSegmentInfo {
  int sequence, count;
  size_t bytes;
};
std::vector<IccSegmentInfo> IccSegmentsOf(const std::vector<uint8_t>& jpeg);

// A PNG chunk (length, type, data, CRC) and a PNG file with the chunks put
// after its IHDR.
std::vector<uint8_t> PngChunkOf(const std::string& type, const std::vector<uint8_t>& data);
std::vector<uint8_t> PngWith(const std::vector<uint8_t>& png, const std::vector<std::vector<uint8_t>>& chunks);
// The data of an iCCP chunk: name, method 0 and the zlib stream.
std::vector<uint8_t> IccpData(const std::vector<uint8_t>& profile);
