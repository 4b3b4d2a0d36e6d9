// The colour profile and the XMP packet of a photo: read from an opened
// JPEG, TIFF or PNG file into blocks that the canvas keeps beside its Exif
// block, and written back into a saved file of one of those kinds.
//
// The program never converts pixels out of a picture's colour space, so a
// saved picture must name the space its pixels are in: the ICC profile of
// the file it came from. Both are kept as the file held them, byte for byte:
//   JPEG: the APP2 "ICC_PROFILE" segments, reassembled by their sequence
//         numbers, and the APP1 segment "http://ns.adobe.com/xap/1.0/"
//         with, for a packet larger than one segment, its extended part
//         (photo_xmp_ext.h);
//   TIFF: the tags 34675 (InterColorProfile) and 700 (XMP) of IFD0;
//   PNG:  the iCCP chunk (inflated) and the iTXt chunk "XML:com.adobe.xmp".
// Both are untrusted: a profile or packet that is malformed, truncated,
// split into chunks that do not fit together, or larger than 4 MiB is left
// out, and the rest of the file is not affected by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The kinds of file that hold a profile and a packet, by extension: jpg and
// jpeg, tif and tiff, png.
enum PhotoMetaKind { kPhotoMetaNone = 0, kPhotoMetaJpeg = 1, kPhotoMetaTiff = 2, kPhotoMetaPng = 3 };
PhotoMetaKind PhotoMetaKindOfPath(const char* path);

// The largest profile or packet kept; a larger one is refused. The largest
// profiles in common use (device links, printer profiles with large tables)
// stay below it.
constexpr uint32_t kPhotoProfileMax = 4u << 20;
constexpr uint32_t kPhotoXmpMax = 4u << 20;
// The most profile bytes one JPEG APP2 segment holds (65,535 less the
// length field and the 14 bytes of name and sequence numbers), and the most
// packet bytes of the main APP1 XMP segment (a larger packet goes in the
// extended form).
constexpr uint32_t kJpegProfileChunk = 65519;
constexpr uint32_t kJpegXmpMax = 65504;

// What a file holds; empty vectors for what it lacks or what was refused.
struct PhotoMeta {
  std::vector<uint8_t> profile;
  std::vector<uint8_t> xmp;
};

// The profile and packet of a file of the kind, held in memory (the fuzz
// target and the tests read bytes), or read from a file. A file that cannot
// be read gives nothing.
PhotoMeta PhotoMetaFromBytes(const uint8_t* data, size_t size, PhotoMetaKind kind);
PhotoMeta PhotoMetaFromFile(const char* path, PhotoMetaKind kind);

// The checks that a kept profile and packet passed: a profile whose header
// gives its own size (at most the bytes there are; it is cut to that size),
// the signature "acsp" and a tag table whose tags lie inside it; a packet
// that holds a whole x:xmpmeta or rdf:RDF element. The profile's size after
// the cut, or 0 when it fails.
size_t PhotoProfileCheckedSize(const uint8_t* data, size_t size);
bool PhotoXmpValid(const uint8_t* data, size_t size);

// The APP2 segments (markers included) that hold a profile in a JPEG file;
// empty when it is empty or too large for 255 segments.
std::vector<uint8_t> PhotoJpegProfileSegments(const uint8_t* profile, size_t size);

// ---- What the plug-in host calls ------------------------------------------

// After a document has been read from a JPEG, TIFF or PNG file: its profile
// and packet as new blocks of ExifBlobAlloc (null and 0 for each it lacks),
// which the canvas keeps (profileBlock, xmpBlock) and frees with
// ExifBlobFree.
void PhotoMetaReadFromFile(const char* path, uint8_t** profile, int32_t* profileSize, uint8_t** xmp,
                           int32_t* xmpSize);

// After a save of a canvas that has a profile or a packet to a file of the
// kind (the saved file's own path may have another extension): rewrites the
// saved file so that it holds them too, each only where the file does not
// hold one already (a packet too large for a JPEG's APP1 segment is
// written in the extended form). The rewritten file takes the saved file's place only when it has
// been written whole. 1 when done (also when there is nothing to add), 0
// when the rewrite failed and the saved file stays as the writer left it.
int PhotoMetaInsertIntoFile(const char* path, PhotoMetaKind kind, const uint8_t* profile, int32_t profileSize,
                            const uint8_t* xmp, int32_t xmpSize);
