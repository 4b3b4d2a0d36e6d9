// Names for files of the program's folders: what leads out of the folder or
// cannot name a file is refused; double-byte characters whose trail bytes
// look like path characters are not.
#include <gtest/gtest.h>

#include "frame/dialogs/name_check.h"

namespace {

TEST(NameCheck, RefusesPathCharactersAndParentSteps) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"leaf", true},         {"表示", true},        // trail byte 0x5C
      {"ソフト", true},       {"a.b", true},         {".hidden", true},
      {"", true},             {"a\\b", false},       {"a/b", false},
      {"c:x", false},         {"*", false},          {"what?", false},
      {"\"q\"", false},       {"<a>", false},        {"a|b", false},
      {"..", false},          {"a..b", false},       {"tab\tname", false},
      {"\x7f", false},        {"\x95", false},       // a lead byte without its trail byte
  };
  for (const Case& c : cases) EXPECT_EQ(NameIsSafe(c.name), c.safe) << c.name;
  EXPECT_FALSE(NameIsSafe(nullptr));
}

}  // namespace
