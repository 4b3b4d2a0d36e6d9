// Build tool for compilers that cannot give string literals the program's
// code page (clang knows no -fexec-charset but UTF-8): copies a UTF-8 source
// file and writes every non-ASCII character inside its narrow string and
// character literals as octal escapes of its code-page-932 bytes, so that
// the compiled program holds the same bytes as with GCC's
// -fexec-charset=CP932. Comments and everything else stay as they are; a
// #line directive keeps the diagnostics pointing at the original file.
//
// Usage: cp932_literals INPUT OUTPUT
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool ToCp932(const std::string& utf8, std::string* out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
  char* inp = &in[0];
  size_t inLeft = in.size();
  std::string result(in.size() * 2 + 4, '\0');
  char* outp = &result[0];
  size_t outLeft = result.size();
  const size_t done = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1) || inLeft != 0) return false;
  result.resize(result.size() - outLeft);
  *out = result;
  return true;
}

void OctalEscapes(const std::string& bytes, std::string* out) {
  for (unsigned char c : bytes) {
    char escape[5];
    std::snprintf(escape, sizeof(escape), "\\%03o", c);
    *out += escape;
  }
}

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The literal prefix just before a quote at position `quote` (u8, u, U, L,
// R and their combinations); empty for a plain literal.
std::string PrefixBefore(const std::string& text, size_t quote) {
  size_t start = quote;
  while (start > 0 && IsIdentifierChar(text[start - 1])) --start;
  return text.substr(start, quote - start);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cp932_literals INPUT OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cp932_literals: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out = "#line 1 \"" + std::string(argv[1]) + "\"\n";
  out.reserve(text.size() + 1024);
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {  // line comment
      const size_t end = text.find('\n', i);
      const size_t stop = end == std::string::npos ? text.size() : end;
      out.append(text, i, stop - i);
      i = stop;
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {  // block comment
      const size_t end = text.find("*/", i + 2);
      const size_t stop = end == std::string::npos ? text.size() : end + 2;
      for (size_t k = i; k < stop; ++k) line += text[k] == '\n';
      out.append(text, i, stop - i);
      i = stop;
      continue;
    }
    if (c != '"' && c != '\'') {
      out += c;
      ++i;
      continue;
    }
    const std::string prefix = c == '"' ? PrefixBefore(text, i) : std::string();
    const bool raw = !prefix.empty() && prefix.back() == 'R';
    const bool plain = prefix.empty() || prefix == "R";
    // A literal: copied up to its closing quote, its non-ASCII runs escaped.
    size_t end;
    if (raw) {
      const size_t open = text.find('(', i);
      const std::string delimiter = ")" + text.substr(i + 1, open - i - 1) + "\"";
      end = text.find(delimiter, open);
      end = end == std::string::npos ? text.size() : end + delimiter.size();
    } else {
      end = i + 1;
      while (end < text.size() && text[end] != c && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
      end = end < text.size() ? end + 1 : text.size();
    }
    const std::string literal = text.substr(i, end - i);
    bool ascii = true;
    for (unsigned char b : literal) ascii = ascii && b < 0x80;
    if (ascii || !plain) {
      out += literal;
    } else if (raw) {
      std::fprintf(stderr, "%s:%d: raw string with non-ASCII text: write it as a plain literal\n", argv[1], line);
      return 1;
    } else {
      for (size_t k = 0; k < literal.size();) {
        if (static_cast<unsigned char>(literal[k]) < 0x80) {
          out += literal[k++];
          continue;
        }
        size_t run = k;
        while (run < literal.size() && static_cast<unsigned char>(literal[run]) >= 0x80) ++run;
        std::string bytes;
        if (!ToCp932(literal.substr(k, run - k), &bytes)) {
          std::fprintf(stderr, "%s:%d: text that code page 932 cannot hold\n", argv[1], line);
          return 1;
        }
        OctalEscapes(bytes, &out);
        k = run;
      }
    }
    for (char b : literal) line += b == '\n';
    i = end;
  }
  std::ofstream file(argv[2], std::ios::binary);
  file << out;
  if (!file) {
    std::fprintf(stderr, "cp932_literals: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
