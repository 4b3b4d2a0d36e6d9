// A program folder of its own for each settings test, with the state that
// the settings files fill reset before and put back after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/model/app_state.h"
#include "tests/rig/test_folder.h"

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string File(const std::string& name) const { return m_folder.File(name); }
  const std::string& Folder() const { return m_folder.Path(); }
  // palette/pal.env with the separator of the system.
  std::string PaletteFile() const;

 private:
  TestFolder m_folder;
  AppState m_savedState;
};

// Whole files as byte strings.
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExistsNow(const std::string& path);
std::string ReadFileBytes(const std::string& path);  // empty when missing

// Deterministic noise for the bytes that the program carries unread.
std::string NoiseBytes(size_t count, uint32_t seed);

// A block as a byte string, and a value put into a byte string.
template <typename T>
std::string BytesOf(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}
template <typename T>
void PutAt(std::string* bytes, size_t offset, const T& value) {
  bytes->replace(offset, sizeof(value), BytesOf(value));
}
