// Photoshop's image resources and the IPTC record of a photo (its keywords,
// caption, credits): read from an opened JPEG or TIFF file into one block
// that the canvas keeps beside its Exif block, colour profile and XMP
// packet, and written back into a saved JPEG or TIFF file.
//
// The block holds the resources one after the other as Photoshop writes
// them: each a signature ("8BIM", or one of the few others), a 2-byte id, a
// name (a counted string padded to an even length), a 4-byte size and the
// data, padded to an even length; all numbers big-endian. The IPTC record
// is the resource 0x0404.
//   JPEG: the APP13 segments "Photoshop 3.0", their bytes joined in file
//         order (a block larger than one segment is split across segments
//         that follow one another);
//   TIFF: the tag 34377 (image resources) of IFD0, and the tag 33723
//         (IPTC, a byte string that Photoshop declares as LONGs) as the
//         resource 0x0404 when the resources hold none.
// Both are untrusted: the block ends before the first resource that is
// damaged or runs past the end, an IPTC record before its first damaged
// data set, and a block larger than 4 MiB is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/exif/photo_meta.h"

constexpr uint32_t kPhotoResMax = 4u << 20;
constexpr uint32_t kTiffIptcTag = 33723;
constexpr uint32_t kTiffResourcesTag = 34377;
constexpr uint32_t kTiffLayerDataTag = 37724;
constexpr uint32_t kResIptcId = 0x0404;
constexpr uint32_t kResIptcDigestId = 0x0425;  // the MD5 of the record
// The most resource bytes one APP13 segment holds: 65,535 less the length
// field and the 14 bytes of "Photoshop 3.0" and its NUL.
constexpr uint32_t kJpegResChunk = 65519;

// The bytes of the whole resources at the start of a block, and of the
// whole data sets at the start of an IPTC record (0 for none) with the
// zeros that pad it after them (a record in a TIFF tag of LONGs is padded
// to whole values, and its digest counts the padding).
size_t PhotoResCheckedSize(const uint8_t* data, size_t size);
size_t PhotoIptcCheckedSize(const uint8_t* data, size_t size);
// The data of the first resource of the id in a checked block (empty when
// there is none), and the block without the resources of the id. Only
// resources of the signature "8BIM" count.
std::vector<uint8_t> PhotoResData(const std::vector<uint8_t>& block, uint32_t id);
std::vector<uint8_t> PhotoResWithout(const std::vector<uint8_t>& block, uint32_t id);
// The block with the data of the first resource of the id replaced.
std::vector<uint8_t> PhotoResReplaced(const std::vector<uint8_t>& block, uint32_t id, const std::vector<uint8_t>& data);

// The block of a file of the kind, in memory or read from a file; empty
// for a file that holds none or cannot be read.
std::vector<uint8_t> PhotoResFromBytes(const uint8_t* data, size_t size, PhotoMetaKind kind);
std::vector<uint8_t> PhotoResFromFile(const char* path, PhotoMetaKind kind);

// The APP13 segments (markers included) that hold a block in a JPEG file.
std::vector<uint8_t> PhotoJpegResSegments(const uint8_t* block, size_t size);

// ---- What the plug-in host calls ------------------------------------------

// After a document has been read from a JPEG or TIFF file: its block as a
// new block of ExifBlobAlloc (null and 0 when it has none), which the
// canvas keeps (resourceBlock) and frees with ExifBlobFree.
void PhotoResReadFromFile(const char* path, uint8_t** block, int32_t* size);

// After a save of a canvas that has a block to a file of the kind (after
// its Exif data, profile and packet went in): rewrites the saved file so
// that it holds the block too. A JPEG file gets the APP13 segments unless
// it holds one already; a TIFF file the IPTC record as the tag 33723 and
// the other resources as the tag 34377, each unless it holds that tag
// already. 1 when done (also when there is nothing to add), 0 when the
// rewrite failed and the saved file stays as the writer left it. *leftOut
// is 1 when the kind of file cannot hold the block (a PNG file), which the
// save then reports.
int PhotoResInsertIntoFile(const char* path, PhotoMetaKind kind, const uint8_t* block, int32_t size, int* leftOut);

// Whether an Exif block holds Photoshop's layer data (tag 37724 of IFD0),
// which only a TIFF file holds: a JPEG save leaves it out and says so.
bool PhotoResLayerDataIn(const uint8_t* exifBlock, int32_t size);
