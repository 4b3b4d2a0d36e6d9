#include "core/base/reg_find.h"

#include <cstring>
#include <vector>

#include "core/base/dbcs.h"
#include "core/base/str_util.h"

namespace {
// Value names hold at most 16,383 characters.
constexpr size_t kLongestName = 16384;

// Closes a key at the end of its scope.
struct KeyHold {
  HKEY key = nullptr;
  ~KeyHold() {
    if (key) RegCloseKey(key);
  }
};
}  // namespace

int RegFindValue(HKEY root, const char* subKey, const char* valueName, char* text) {
  KeyHold key;
  if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &key.key) != ERROR_SUCCESS) return 0;
  DWORD longestName = 0, longestData = 0;
  if (RegQueryInfoKeyA(key.key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longestName,
                       &longestData, nullptr, nullptr) != ERROR_SUCCESS)
    return 0;
  // One byte more than the longest entry for each terminating zero, and at
  // least 1,024 bytes as a start.
  std::vector<char> name(longestName + 1 < 1024 ? 1024 : longestName + 1);
  std::vector<char> data(longestData + 1 < 1024 ? 1024 : longestData + 1);
  int found = 0;
  for (DWORD index = 0;;) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD dataLength = static_cast<DWORD>(data.size() - 1);  // room for a zero after the data
    DWORD type = 0;
    LONG status = RegEnumValueA(key.key, index, name.data(), &nameLength, nullptr, &type,
                                reinterpret_cast<BYTE*>(data.data()), &dataLength);
    if (status == ERROR_MORE_DATA) {
      // A value grew after the key was measured: make room and ask again.
      const bool dataShort = dataLength + 1 > data.size();
      if (!dataShort && name.size() >= kLongestName) break;
      if (dataShort)
        data.resize(dataLength + 1);
      else
        name.resize(kLongestName);
      continue;
    }
    if (status != ERROR_SUCCESS) break;
    ++index;
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || CompareNoCase(name.data(), valueName) != 0) continue;
    // The data need not end with a zero: copy by its size.
    data[dataLength] = 0;
    DbcsCopy(text, kRegTextBytes, data.data());
    found = 1;
  }
  return found;
}
