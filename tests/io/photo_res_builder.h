// Photoshop image resources, IPTC records and large XMP packets as real
// photos carry them, built by the tests: an IPTC record with its character
// set, keywords, caption, by-line and credits; 8BIM resources (resolution
// info, the record, its digest, a thumbnail); the APP13 segments of a JPEG
// file split where a writer splits them; and a TIFF picture whose IFD0 holds
// the record as Photoshop writes it (a byte string declared as LONGs), the
// resources and layer data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the record holds, as exiftool names it.
struct IptcFacts {
  std::vector<std::string> keywords;
  std::string caption;  // Caption-Abstract
  std::string byline;   // By-line
  std::string credit;
};
IptcFacts RealisticIptc();
// The record: 1:90 (UTF-8), 2:00, then the facts' data sets.
std::string IptcRecord(const IptcFacts& facts);
// One 8BIM resource of an id with a name (padded) and its data (padded).
std::string PhotoshopResource(uint16_t id, const std::string& name, const std::string& data);
// The resolution info resource 0x03ED at a resolution in pixels per inch.
std::string ResolutionInfo(int dpi);
// A thumbnail resource 0x040C whose JPEG data is the bytes given.
std::string ThumbnailResource(const std::string& jpeg);
// The resources a photo edited in Photoshop carries: resolution info, the
// record, its MD5 digest (0x0425), and a thumbnail of thumbBytes bytes.
std::string PhotoshopBlock(const IptcFacts& facts, size_t thumbBytes);
// The APP13 segments ("Photoshop 3.0") of a block, split after each of the
// given lengths of it.
std::vector<std::vector<uint8_t>> App13Segments(const std::string& block, const std::vector<size_t>& splits);

// An uncompressed 8 x 4 RGB TIFF picture in the byte order, with the record
// in tag 33723 as LONGs, the resources in tag 34377 and layer data of
// layerBytes bytes in tag 37724 (each left out when empty or 0).
std::vector<uint8_t> TiffWithResources(bool little, const std::string& iptc, const std::string& resources,
                                       size_t layerBytes);

// An XMP packet of about the size given: the rating, a title, a creator
// and a document-ancestors bag of as many entries as it takes.
std::string LargeXmpPacket(size_t size);
