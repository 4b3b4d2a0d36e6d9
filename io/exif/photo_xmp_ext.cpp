#include "io/exif/photo_xmp_ext.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/base/md5.h"
#include "io/exif/photo_meta.h"

namespace {

const char kXmpName[] = "http://ns.adobe.com/xap/1.0/";        // with its NUL: 29 bytes
const char kExtName[] = "http://ns.adobe.com/xmp/extension/";  // with its NUL: 35 bytes
constexpr size_t kExtHead = sizeof(kExtName) + 32 + 4 + 4;
// The most bytes of the extended part in one segment.
constexpr size_t kExtPieceMax = 65533 - kExtHead;

size_t Find(const std::string& text, const char* what, size_t from = 0) { return text.find(what, from); }

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Where the HasExtendedXMP property of a packet lies (from the blank
// before an attribute or the '<' of an element, to its end) and the GUID
// it gives; false when it has none, or no GUID of 32 hexadecimal digits.
bool FindGuidProperty(const std::string& packet, size_t* from, size_t* to, std::string* guid) {
  for (size_t at = Find(packet, ":HasExtendedXMP"); at != std::string::npos;
       at = Find(packet, ":HasExtendedXMP", at + 1)) {
    size_t start = at;
    while (start > 0 && packet[start - 1] != '<' && packet[start - 1] != '/' &&
           !std::isspace(static_cast<unsigned char>(packet[start - 1])))
      --start;
    if (start == 0 || packet[start - 1] == '/') continue;  // a closing tag
    size_t p = at + std::strlen(":HasExtendedXMP");
    const bool element = packet[start - 1] == '<';
    while (p < packet.size() && std::isspace(static_cast<unsigned char>(packet[p]))) ++p;
    size_t value = 0, end = 0;
    if (element) {
      // The start tag may declare the namespace; an empty element gives none.
      const size_t tagEnd = packet.find('>', p);
      if (tagEnd == std::string::npos || packet[tagEnd - 1] == '/') continue;
      value = tagEnd + 1;
      const size_t close = Find(packet, "</", value);
      const size_t closeEnd = close == std::string::npos ? close : packet.find('>', close);
      if (closeEnd == std::string::npos) continue;
      end = closeEnd + 1;
      *from = start - 1;
    } else {
      if (p >= packet.size() || packet[p] != '=') continue;
      ++p;
      while (p < packet.size() && std::isspace(static_cast<unsigned char>(packet[p]))) ++p;
      if (p >= packet.size() || (packet[p] != '"' && packet[p] != '\'')) continue;
      const size_t close = packet.find(packet[p], p + 1);
      if (close == std::string::npos) continue;
      value = p + 1;
      end = close + 1;
      *from = start - 1;  // the blank before the attribute
    }
    if (value + 32 > packet.size() || !std::all_of(packet.begin() + value, packet.begin() + value + 32, IsHex))
      continue;
    *to = end;
    guid->assign(packet, value, 32);
    return true;
  }
  return false;
}

// The packet without its HasExtendedXMP property.
std::string WithoutGuidProperty(std::string packet) {
  size_t from = 0, to = 0;
  std::string guid;
  while (FindGuidProperty(packet, &from, &to, &guid)) packet.erase(from, to - from);
  return packet;
}

// Where the inside of the packet's rdf:RDF element lies: after its start
// tag, up to its end tag.
bool RdfInside(const std::string& packet, size_t* from, size_t* to) {
  const size_t open = Find(packet, "<rdf:RDF");
  if (open == std::string::npos) return false;
  const size_t openEnd = packet.find('>', open);
  const size_t close = packet.rfind("</rdf:RDF>");
  if (openEnd == std::string::npos || close == std::string::npos || close <= openEnd) return false;
  *from = openEnd + 1;
  *to = close;
  return true;
}

// Where the start tag of an element lies ("<name" up to its '>'); false
// when the packet has none.
bool StartTag(const std::string& packet, const char* name, size_t* from, size_t* to) {
  const std::string open = std::string("<") + name;
  for (size_t at = packet.find(open); at != std::string::npos; at = packet.find(open, at + 1)) {
    const char after = at + open.size() < packet.size() ? packet[at + open.size()] : 0;
    if (after != '>' && after != '/' && !std::isspace(static_cast<unsigned char>(after))) continue;
    const size_t end = packet.find('>', at);
    if (end == std::string::npos) return false;
    *from = at;
    *to = end;
    return true;
  }
  return false;
}

// The attributes (name="value" or name='value') of a start tag.
std::vector<std::pair<std::string, std::string>> Attributes(const std::string& tag) {
  std::vector<std::pair<std::string, std::string>> list;
  size_t p = tag.find_first_of(" \t\r\n");
  while (p != std::string::npos && p < tag.size()) {
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    const size_t equals = tag.find('=', p);
    if (equals == std::string::npos) break;
    size_t quote = equals + 1;
    while (quote < tag.size() && std::isspace(static_cast<unsigned char>(tag[quote]))) ++quote;
    if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) break;
    const size_t close = tag.find(tag[quote], quote + 1);
    if (close == std::string::npos) break;
    std::string name = tag.substr(p, equals - p);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    list.push_back({name, tag.substr(p, close + 1 - p)});
    p = close + 1;
  }
  return list;
}

// The start tag of the element in joined gets the attributes of the same
// tag of the part that it lacks: the namespaces that the part's
// descriptions use, and the toolkit's name.
void TakeAttributes(std::string* joined, const std::string& part, const char* name) {
  size_t from = 0, to = 0, partFrom = 0, partTo = 0;
  if (!StartTag(*joined, name, &from, &to) || !StartTag(part, name, &partFrom, &partTo)) return;
  const auto have = Attributes(joined->substr(from, to - from));
  std::string added;
  for (const auto& attribute : Attributes(part.substr(partFrom, partTo - partFrom)))
    if (std::none_of(have.begin(), have.end(), [&](const auto& a) { return a.first == attribute.first; }))
      added += " " + attribute.second;
  const size_t at = to > from && (*joined)[to - 1] == '/' ? to - 1 : to;
  joined->insert(at, added);
}

// The start tag of the element in the packet, or the default when it has
// none (or an empty element).
std::string OpenTagOr(const std::string& packet, const char* name, const char* otherwise) {
  size_t from = 0, to = 0;
  if (!StartTag(packet, name, &from, &to) || packet[to - 1] == '/') return otherwise;
  return packet.substr(from, to + 1 - from);
}

void PutBig32(std::vector<uint8_t>* out, uint32_t value) { MetaPut32(out, value, false); }

void Append(std::vector<uint8_t>* out, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

void Segment(std::vector<uint8_t>* out, const void* head, size_t headSize, const void* data, size_t size) {
  out->push_back(0xFF);
  out->push_back(0xE1);
  MetaPut16(out, static_cast<uint32_t>(2 + headSize + size), false);
  Append(out, head, headSize);
  Append(out, data, size);
}

// The packet as a whole x:xmpmeta element, without the xpacket wrapper and
// its padding.
std::string Unwrapped(const std::string& packet) {
  const size_t meta = Find(packet, "<x:xmpmeta");
  const size_t metaEnd = packet.rfind("</x:xmpmeta>");
  if (meta != std::string::npos && metaEnd != std::string::npos && metaEnd > meta)
    return packet.substr(meta, metaEnd + std::strlen("</x:xmpmeta>") - meta);
  const size_t rdf = Find(packet, "<rdf:RDF");
  const size_t rdfEnd = packet.rfind("</rdf:RDF>");
  if (rdf == std::string::npos || rdfEnd == std::string::npos || rdfEnd < rdf) return packet;
  return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">" + packet.substr(rdf, rdfEnd + std::strlen("</rdf:RDF>") - rdf) +
         "</x:xmpmeta>";
}

}  // namespace

bool XmpExtPieceOf(const MetaSource& source, uint64_t at, uint32_t bytes, XmpExtPiece* piece) {
  uint8_t head[kExtHead];
  if (bytes < kExtHead || !source.Read(at, head, sizeof(head)) || std::memcmp(head, kExtName, sizeof(kExtName)) != 0)
    return false;
  std::memcpy(piece->guid, head + sizeof(kExtName), 32);
  piece->guid[32] = 0;
  piece->full = MetaGet32(head + sizeof(kExtName) + 32, false);
  piece->offset = MetaGet32(head + sizeof(kExtName) + 36, false);
  piece->at = at + kExtHead;
  piece->bytes = bytes - static_cast<uint32_t>(kExtHead);
  return true;
}

std::vector<uint8_t> XmpJoinExtended(std::vector<uint8_t> main, const MetaSource& source,
                                     const std::vector<XmpExtPiece>& pieces) {
  const std::string packet(main.begin(), main.end());
  size_t from = 0, to = 0;
  std::string guid;
  if (pieces.empty() || !FindGuidProperty(packet, &from, &to, &guid)) return main;
  std::vector<XmpExtPiece> mine;
  for (const XmpExtPiece& piece : pieces)
    if (std::equal(guid.begin(), guid.end(), piece.guid, [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        }))
      mine.push_back(piece);
  if (mine.empty() || mine[0].full == 0 || mine[0].full > kPhotoXmpMax) return main;
  std::sort(mine.begin(), mine.end(), [](const XmpExtPiece& a, const XmpExtPiece& b) { return a.offset < b.offset; });
  // The pieces must give every byte of the part once, in one length.
  const uint32_t full = mine[0].full;
  uint64_t next = 0;
  for (const XmpExtPiece& piece : mine) {
    if (piece.full != full || piece.offset != next) return main;
    next += piece.bytes;
  }
  if (next != full) return main;
  std::string part(full, '\0');
  for (const XmpExtPiece& piece : mine)
    if (!source.Read(piece.at, &part[piece.offset], piece.bytes)) return main;
  char hex[33];
  Md5Hex(part.data(), part.size(), hex);
  if (!std::equal(guid.begin(), guid.end(), hex,
                  [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; }))
    return main;
  if (!PhotoXmpValid(reinterpret_cast<const uint8_t*>(part.data()), part.size())) return main;
  size_t partFrom = 0, partTo = 0, mainFrom = 0, mainTo = 0;
  std::string joined = WithoutGuidProperty(packet);
  if (!RdfInside(part, &partFrom, &partTo) || !RdfInside(joined, &mainFrom, &mainTo)) return main;
  joined.insert(mainTo, part, partFrom, partTo - partFrom);
  TakeAttributes(&joined, part, "rdf:RDF");
  TakeAttributes(&joined, part, "x:xmpmeta");
  if (joined.size() > kPhotoXmpMax) return main;
  return std::vector<uint8_t>(joined.begin(), joined.end());
}

std::vector<uint8_t> XmpJpegSegments(const uint8_t* xmp, size_t size) {
  std::vector<uint8_t> out;
  if (!xmp || size == 0) return out;
  if (size <= kJpegXmpMax) {
    Segment(&out, kXmpName, sizeof(kXmpName), xmp, size);
    return out;
  }
  // A stale HasExtendedXMP of the packet's own source goes, and so do its
  // wrapper and padding; what then fits stays one segment.
  const std::string part = Unwrapped(WithoutGuidProperty(std::string(xmp, xmp + size)));
  if (part.size() <= kJpegXmpMax) {
    Segment(&out, kXmpName, sizeof(kXmpName), part.data(), part.size());
    return out;
  }
  char guid[33];
  Md5Hex(part.data(), part.size(), guid);
  // The main packet opens as the packet does (its toolkit, the namespaces
  // declared there) and holds only the GUID.
  const std::string meta = OpenTagOr(part, "x:xmpmeta", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">");
  const std::string rdf =
      OpenTagOr(part, "rdf:RDF", "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">");
  const std::string main = std::string("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n") + meta +
                           "\n " + rdf +
                           "\n"
                           "  <rdf:Description rdf:about=\"\"\n"
                           "    xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\"\n"
                           "   xmpNote:HasExtendedXMP=\"" +
                           guid +
                           "\"/>\n"
                           " </rdf:RDF>\n"
                           "</x:xmpmeta>\n"
                           "<?xpacket end=\"w\"?>";
  Segment(&out, kXmpName, sizeof(kXmpName), main.data(), main.size());
  std::vector<uint8_t> head;
  for (size_t at = 0; at < part.size(); at += kExtPieceMax) {
    head.assign(kExtName, kExtName + sizeof(kExtName));
    Append(&head, guid, 32);
    PutBig32(&head, static_cast<uint32_t>(part.size()));
    PutBig32(&head, static_cast<uint32_t>(at));
    Segment(&out, head.data(), head.size(), part.data() + at, std::min(kExtPieceMax, part.size() - at));
  }
  return out;
}
