// Writes the seed corpus of the kel_exp.ini fuzz target into a folder: saved
// folders as the list writes them, drive roots, shares, blanks around the
// folder, double-byte names with a trail byte that is a backslash, a
// folder cut inside a character, one too long and lines with control bytes.
#include <string>

#include "tests/fuzz/seed_folder.h"

int main(int argc, char** argv) {
  const SeedFolder seeds(argc, argv);
  seeds.Write("kel-plain", std::string("C:\\Users\\me\\Pictures\r\n"));
  seeds.Write("kel-root", std::string("D:\\\r\n"));
  seeds.Write("kel-share", std::string("\\\\server\\share\\photos\n"));
  seeds.Write("kel-blanks", std::string(" \t C:\\a b\\c \t\r\nsecond line\n"));
  seeds.Write("kel-dbcs", std::string("C:\\\x95\x5c\\\x83\x5c\x83\x74\x83\x67\r\n"));
  seeds.Write("kel-cut", std::string("C:\\pics\\\x82"));
  seeds.Write("kel-long", "C:\\" + std::string(300, 'x') + "\r\n");
  seeds.Write("kel-control", std::string("C:\\a\x01" "b\r\n", 8));
  seeds.Write("kel-quote", std::string("C:\\a\"b\\ c\\\r\n"));
  seeds.Write("kel-empty", std::string());
  return 0;
}
