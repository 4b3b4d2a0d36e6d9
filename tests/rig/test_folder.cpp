/*
 * Names a folder after the running test plus a serial number and creates it under the temp folder,
 * trying further serials until one is new.
 */
#include "tests/rig/test_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/plat/plat.h"

namespace {
std::atomic<int> g_serial{0};
}

TestFolder::TestFolder() {
  char temp[kPlatMaxPath];
  PlatTempFolder(temp, sizeof(temp));
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "lumivo";
  // Keeps the name a single path component: a parameterised suite "Sizes/Fit" becomes "Sizes-Fit".
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
  std::error_code ec;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::filesystem::path p = std::filesystem::path(temp) /
                              ("lumivo-" + name + "-" + std::to_string(g_serial.fetch_add(1)));
    // False without an error means the folder already exists, so the next serial is tried; a real
    // error ends the loop below.
    if (std::filesystem::create_directory(p, ec)) {
      m_path = p.string();
      break;
    }
    if (ec) break;
  }
  if (m_path.empty()) ADD_FAILURE() << "cannot make a scratch folder in " << temp;
#ifdef _WIN32
  m_path += '\\';
#else
  m_path += '/';
#endif
}

TestFolder::~TestFolder() {
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}
