// A JPEG's XMP packet larger than one APP1 segment, in the standard
// extended form: the main packet in the "http://ns.adobe.com/xap/1.0/"
// segment names, in xmpNote:HasExtendedXMP, the GUID of the extended part
// (the MD5 of its bytes in 32 upper-case hexadecimal digits), and APP1
// segments "http://ns.adobe.com/xmp/extension/" each hold the GUID, the
// extended part's full length and the offset of the piece they carry (both
// 4 bytes, big-endian), then the piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/exif/photo_meta_bytes.h"

// One extension segment's piece: the GUID it names, the full length and
// offset it gives, and where its bytes lie in the file.
struct XmpExtPiece {
  char guid[33];
  uint32_t full, offset;
  uint64_t at;
  uint32_t bytes;
};

// Whether the APP1 payload of bytes at `at` is an extension segment; its
// piece in *piece.
bool XmpExtPieceOf(const MetaSource& source, uint64_t at, uint32_t bytes, XmpExtPiece* piece);

// The main packet with the extended part that its HasExtendedXMP names
// joined in: the descriptions of the extended part's rdf:RDF go at the end
// of the main packet's, and the HasExtendedXMP property goes. The main
// packet as it was when it names none, or when the pieces of that GUID do
// not give the whole part exactly once, their lengths disagree, the part's
// MD5 is not the GUID or it is no whole packet.
std::vector<uint8_t> XmpJoinExtended(std::vector<uint8_t> main, const MetaSource& source,
                                     const std::vector<XmpExtPiece>& pieces);

// The APP1 segments (markers included) that hold a packet in a JPEG file:
// one segment when it fits, else a main packet that names the extended
// part and the extension segments that carry the whole packet (without its
// wrapper). Empty for an empty packet.
std::vector<uint8_t> XmpJpegSegments(const uint8_t* xmp, size_t size);
