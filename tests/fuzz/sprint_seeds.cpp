// Writes the seed corpus of the sprint.par fuzz target into a folder: sheet
// lists as they are written by hand, with CR LF and LF lines, text before the
// first sheet, a cut record, names longer than their field and cut inside a
// double-byte character, counts and sizes out of range, and more than 100
// sheets.
#include <string>

#include "tests/fuzz/seed_folder.h"

namespace {

std::string Sheet(const std::string& name, const std::string& counts, const std::string& margins,
                  const std::string& size, const std::string& pitch, const char* end = "\r\n") {
  return "paper" + std::string(end) + name + end + counts + end + margins + end + size + end + pitch + end;
}

}  // namespace

int main(int argc, char** argv) {
  const SeedFolder seeds(argc, argv);
  seeds.Write("sprint-plain", "sheets\r\n" + Sheet("A-ONE 12", "3 4", "7.5 10", "60 40", "65 45") +
                                  Sheet("\x83\x89\x83\x78\x83\x8b", "2 2", "5 5", "90 50", "95 55", "\n"));
  seeds.Write("sprint-odd", Sheet(std::string(150, 'n') + "\x82", "-5 1000", "1e39 -inf", "nan 3", "1e30 -1e30") +
                                Sheet("x", "2147483648 -2147483649", "", "12", "0 0") + "paper\nlast\n3");
  std::string many;
  for (int i = 0; i < 110; ++i) many += Sheet("s" + std::to_string(i), "1 1", "0 0", "10 10", "10 10", "\n");
  seeds.Write("sprint-many", many);
  seeds.Write("sprint-empty", std::string());
  return 0;
}
