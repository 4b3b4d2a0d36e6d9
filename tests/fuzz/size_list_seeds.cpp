// Writes the seed corpus of the size-list fuzz target into a folder: lists
// as the program writes them, with blanks, signs, numbers beyond the int
// range, lines without numbers, a negative width that ends the list, a line
// longer than a read block, and more than 50 lines.
#include <string>

#include "tests/fuzz/seed_folder.h"

int main(int argc, char** argv) {
  const SeedFolder seeds(argc, argv);
  seeds.Write("sizes-plain", std::string("1 1\r\n3 3\r\n10 20\r\n"));
  seeds.Write("sizes-odd", std::string("  +7\t-0\nx y\n99999999999 -99999999999\n\n12\n-1 5\n4 4\n"));
  seeds.Write("sizes-empty", std::string());
  std::string many;
  for (int i = 0; i < 60; ++i) many += std::to_string(i * 600) + " " + std::to_string(i) + "\n";
  seeds.Write("sizes-many", many);
  seeds.Write("sizes-long-line", std::string(5000, '9') + " 4\n5 6\r\n" + std::string(300, ' ') + "8 8");
  return 0;
}
