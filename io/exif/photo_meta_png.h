// What a PNG file says of its picture beside the colour profile and the
// XMP packet (photo_meta.h): its texts and colour-space chunks, which travel
// with the picture to a PNG save, and its Exif data, which the canvas keeps
// as its Exif block like a JPEG's.
//
// The chunks kept, as the file held them (length, type, data and CRC), in
// file order: tEXt, zTXt and iTXt (Comment, Title, Author, the raw profile
// texts of other programs, ...), and the first sRGB, gAMA and cHRM. Left
// out are the iTXt "XML:com.adobe.xmp", which is the XMP packet, and the
// texts "Raw profile type exif" and "Raw profile type APP1", whose Exif data
// the canvas keeps in its Exif block: a PNG save writes that block as an
// eXIf chunk, so that the file never carries two Exif structures that may
// disagree. Every chunk is untrusted: one whose CRC does not match, whose
// length runs past the file's end or whose fields are malformed (a text
// without its keyword or whose compressed text does not inflate, a colour
// chunk of the wrong length) is left out, and
// so is any chunk past kPhotoPngChunksMax bytes or kPhotoPngChunkCount
// chunks.
//
// The Exif data: the TIFF structure of the first eXIf chunk, before or after
// the image data; without one, that of a raw profile text "Raw profile type
// exif" or "APP1" (hexadecimal digits after the profile's name and length,
// as other programs write it). A leading "Exif\0\0" is passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t kPhotoPngChunksMax = 16u << 20;
constexpr int kPhotoPngChunkCount = 1024;
// The largest Exif structure taken from a PNG file.
constexpr uint32_t kPhotoPngExifMax = 4u << 20;

// The chunks kept of a PNG file in memory or on disk; empty for none or a
// file that is no PNG.
std::vector<uint8_t> PhotoPngChunksFromBytes(const uint8_t* data, size_t size);
std::vector<uint8_t> PhotoPngChunksFromFile(const char* path);
// The Exif structure of a PNG file; empty for none.
std::vector<uint8_t> PhotoPngExifFromBytes(const uint8_t* data, size_t size);
std::vector<uint8_t> PhotoPngExifFromFile(const char* path);

// ---- What the plug-in host calls ------------------------------------------

// After a document has been read from a PNG file: the chunks kept as a new
// block of ExifBlobAlloc (null and 0 for none), which the canvas keeps
// (pngChunks) and frees with ExifBlobFree.
void PhotoPngChunksReadFromFile(const char* path, uint8_t** block, int32_t* size);

// After a PNG save: rewrites the saved file with the chunks of a block of
// PhotoPngChunksReadFromFile (null for none) and an eXIf chunk holding the
// Exif structure (null for none) right after its IHDR. The program's PNG
// writer writes none of these chunks itself. The rewritten file takes the
// saved file's place only once it has been written whole. 1 when done (also
// when there is nothing to add), 0 when the rewrite failed and the saved
// file stays as the writer left it.
int PhotoPngInsertIntoFile(const char* path, const uint8_t* chunks, int32_t chunksSize, const uint8_t* exif,
                           int32_t exifSize);
