// Reading text values by name from a scratch key under HKEY_CURRENT_USER.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "core/base/reg_find.h"

namespace {

// Gives each test a scratch key that it fills through m_key, while RegFindValue gets the root and
// path and has to find the key itself. The process id in the path keeps runs at the same time
// apart. Tests within one process share the path, so each relies on the previous TearDown having
// removed the key.
class RegFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = "Software\\LumivoTest\\RegFind" + std::to_string(GetCurrentProcessId());
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key,
                              nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(m_key);
    // Removes the key together with its values, so the next test starts with none.
    RegDeleteTreeA(HKEY_CURRENT_USER, m_path.c_str());
  }
  void Set(const char* name, DWORD type, const void* data, DWORD bytes) {
    ASSERT_EQ(RegSetValueExA(m_key, name, 0, type, static_cast<const BYTE*>(data), bytes), ERROR_SUCCESS) << name;
  }
  void SetText(const char* name, const std::string& text, DWORD type = REG_SZ) {
    // The extra byte stores the terminating zero as part of the data, as is usual for registry
    // text.
    Set(name, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
  }

  std::string m_path;
  HKEY m_key = nullptr;
};

TEST_F(RegFindTest, FindsTextValuesByNameIgnoringCase) {
  SetText("DriverDesc", "Monitor A");
  SetText("DriverDescription", "a longer name");
  SetText("Long", std::string(2000, 'x'));
  // In code page 932 表 takes two bytes. After 1022 letters only one byte is left before the
  // terminating zero, so the whole character has to go.
  SetText("LongJapanese", std::string(1022, 'a') + "表示");
  // Expandable text counts as text too, but the lookup returns it as stored, with %TEMP% not
  // replaced.
  SetText("Expand", "%TEMP%\\x", REG_EXPAND_SZ);
  SetText("Empty", "");
  Set("Bare", REG_SZ, "no zero", 7);  // data without its terminating zero
  const DWORD number = 7;
  Set("Number", REG_DWORD, &number, sizeof(number));
  Set("Binary", REG_BINARY, "bytes", 5);

  struct Case {
    const char* name;
    int found;
    std::string text;  // the buffer afterwards; "untouched" when not found
  } cases[] = {
      {"DriverDesc", 1, "Monitor A"},
      {"driverDESC", 1, "Monitor A"},
      {"Driver", 0, "untouched"},  // only the beginning agrees
      {"DriverDescriptions", 0, "untouched"},
      {"Long", 1, std::string(1023, 'x')},
      {"LongJapanese", 1, std::string(1022, 'a')},  // not cut inside 表
      {"Expand", 1, "%TEMP%\\x"},
      {"Empty", 1, ""},
      {"Bare", 1, "no zero"},
      {"Number", 0, "untouched"},
      {"Binary", 0, "untouched"},
      {"Missing", 0, "untouched"},
  };
  for (const Case& c : cases) {
    char text[kRegTextBytes + 8];
    // The fill comes before the starting text, which overwrites just the first 10 bytes. The 8
    // extra bytes keep their '#' unless the lookup writes past its limit.
    std::memset(text, '#', sizeof(text));
    std::strcpy(text, "untouched");
    EXPECT_EQ(RegFindValue(HKEY_CURRENT_USER, m_path.c_str(), c.name, text), c.found) << c.name;
    EXPECT_EQ(std::string(text), c.text) << c.name;
    EXPECT_EQ(text[kRegTextBytes], '#') << c.name;  // nothing past the 1,024 bytes
  }
}

TEST_F(RegFindTest, AMissingKeyLeavesTheBuffer) {
  char text[kRegTextBytes] = "kept";
  // The parent key exists and only the last part of the path is absent. The result is 0, the same
  // as for a missing value.
  const std::string missing = m_path + "\\Absent";
  EXPECT_EQ(RegFindValue(HKEY_CURRENT_USER, missing.c_str(), "DriverDesc", text), 0);
  EXPECT_STREQ(text, "kept");
}

TEST_F(RegFindTest, ValuesLongerThanTheFirstBuffersAreRead) {
  // A name and data beyond the 1,024 bytes the lookup starts with.
  const std::string name(1500, 'n');
  SetText(name.c_str(), std::string(5000, 'd'));
  // A short value beside the oversized one shows that the long name and data do not keep the
  // lookup from finding others.
  SetText("After", "found");
  char text[kRegTextBytes];
  ASSERT_EQ(RegFindValue(HKEY_CURRENT_USER, m_path.c_str(), name.c_str(), text), 1);
  EXPECT_EQ(std::string(text), std::string(1023, 'd'));
  // The buffer still holds 1023 letters from the lookup before, so the comparison also proves that
  // the new text gets its own terminating zero.
  ASSERT_EQ(RegFindValue(HKEY_CURRENT_USER, m_path.c_str(), "after", text), 1);
  EXPECT_STREQ(text, "found");
}

}  // namespace
