/*
 * Exercises RegGetOrSetString against a registry store kept in a scratch file. The one buffer
 * carries the value name in and the value out, so it has to be filled again before each new
 * lookup. Helpers prepare that buffer and write raw values of a chosen type; the tests then cover
 * defaults, cuts at the buffer's end, binary data and a store that cannot be written.
 */
#include "foundation/registry_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tests/support/scratch_folder.h"

namespace {

class RegGetOrSetStringTest : public ::testing::Test {
 protected:
  // The fixture is built anew for each test, so the store is set to a file in that test's own
  // folder before its body runs.
  void SetUp() override { SetRegistryStoreFile(dir / "registry"); }
  void TearDown() override { SetRegistryStoreFile(""); }

  // A heap buffer of exactly the documented size, so the sanitizer sees any byte written past it.
  std::unique_ptr<char[]> Buffer(const char* name) {
    auto buffer = std::make_unique<char[]>(kRegStringBufferSize);
    // make_unique zeroes the array and the copy stops one byte short, so the name is terminated
    // even when it is cut.
    std::strncpy(buffer.get(), name, kRegStringBufferSize - 1);
    return buffer;
  }

  void Store(const char* name, DWORD type, const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Quillnote", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size leaves out the terminating zero, so a text value is stored without one and the
    // reader has to add it.
    ASSERT_EQ(RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                            static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  ScratchFolder dir;
};

}  // namespace

TEST_F(RegGetOrSetStringTest, MissingValueWithDefaultIsWrittenAndReturned) {
  auto buffer = Buffer("Lang");
  EXPECT_EQ(RegGetOrSetString(buffer.get(), "Software\\Quillnote", "en", HKEY_CURRENT_USER), 1);
  EXPECT_STREQ(buffer.get(), "en");

  // Stored: a later read without a default finds it, and a new default does not replace it.
  buffer = Buffer("Lang");
  EXPECT_EQ(RegGetOrSetString(buffer.get(), "Software\\Quillnote", nullptr, HKEY_CURRENT_USER), 1);
  EXPECT_STREQ(buffer.get(), "en");
  buffer = Buffer("Lang");
  EXPECT_EQ(RegGetOrSetString(buffer.get(), "Software\\Quillnote", "de", HKEY_CURRENT_USER), 1);
  EXPECT_STREQ(buffer.get(), "en");
}

TEST_F(RegGetOrSetStringTest, MissingValueWithoutDefaultGivesZeroAndWritesNothing) {
  auto buffer = Buffer("Lang");
  EXPECT_EQ(RegGetOrSetString(buffer.get(), "Software\\Missing", nullptr, HKEY_CURRENT_USER), 0);
  // On failure the buffer still holds the name.
  EXPECT_STREQ(buffer.get(), "Lang");
  HKEY key = nullptr;
  // The lookup must not create the key it searched for.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegGetOrSetString(buffer.get(), "Software", nullptr, nullptr), 0);
}

TEST_F(RegGetOrSetStringTest, LongValuesAreCutToTheBuffer) {
  Store("Long", REG_SZ, std::string(250, 'x'));
  auto buffer = Buffer("Long");
  EXPECT_EQ(RegGetOrSetString(buffer.get(), "Software\\Quillnote", "unused", HKEY_CURRENT_USER), 1);
  // The 250 characters are cut to 199, which leaves one byte for the terminator.
  EXPECT_EQ(std::strlen(buffer.get()), 199u);

  // A cut never splits a UTF-8 character: 198 bytes, then a two-byte one that would not fit.
  Store("Accent", REG_SZ, std::string(198, 'a') + "\xC3\xA9");
  buffer = Buffer("Accent");
  EXPECT_EQ(RegGetOrSetString(buffer.get(), "Software\\Quillnote", nullptr, HKEY_CURRENT_USER), 1);
  EXPECT_EQ(std::strlen(buffer.get()), 198u);

  auto longDefault = Buffer("Fresh");
  std::string text(300, 'd');
  // A default goes through the same cut: 300 characters come back as 199.
  EXPECT_EQ(RegGetOrSetString(longDefault.get(), "Software\\Quillnote", text.c_str(),
                              HKEY_CURRENT_USER),
            1);
  EXPECT_EQ(std::strlen(longDefault.get()), 199u);
}

TEST_F(RegGetOrSetStringTest, AnyTypeArrivesAsItsBytes) {
  // The explicit length 4 keeps the zero bytes, which would otherwise end the string after the
  // first byte.
  Store("Flag", REG_DWORD, std::string("\x01\0\0\0", 4));
  auto buffer = Buffer("Flag");
  EXPECT_EQ(RegGetOrSetString(buffer.get(), "Software\\Quillnote", nullptr, HKEY_CURRENT_USER), 1);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[1], 0);
}

TEST_F(RegGetOrSetStringTest, DefaultIsAnsweredWhereTheStoreCannotBeWritten) {
  dir.Write("blocker", "a file, not a folder");
  // The path runs through a regular file as if it were a folder, so the store cannot be created
  // there.
  SetRegistryStoreFile(dir / "blocker/registry");
  auto buffer = Buffer("Lang");
  // The result is still 1, so it does not tell the caller whether the default was stored.
  EXPECT_EQ(RegGetOrSetString(buffer.get(), "Software\\Quillnote", "en", HKEY_CURRENT_USER), 1);
  EXPECT_STREQ(buffer.get(), "en");
}
