/*
 * Exercises the registry functions on a store file in a scratch folder. The fixture points the
 * store there before each test and has helpers to create keys and to write and read text values.
 * Tests close a key and open it again to see what the store kept, and one edits the file by hand
 * in between. Every handle opened successfully has to be closed by the test that got it.
 */
#include "platform/system/registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/scratch_folder.h"

namespace {

class Registry : public ::testing::Test {
 protected:
  // The "store" folder does not exist yet, so the first write has to create it.
  void SetUp() override { SetRegistryStoreFile(dir / "store/registry"); }
  void TearDown() override { SetRegistryStoreFile(""); }

  // A failure is reported but does not stop the test, and the caller then gets a null key.
  HKEY Create(const char* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, access, nullptr, &key,
                             disposition),
              ERROR_SUCCESS);
    return key;
  }

  // The size leaves out the terminating zero, so the stored value has none and GetText must go by
  // the size it gets back.
  LONG SetText(HKEY key, const char* name, const std::string& text) {
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                         static_cast<DWORD>(text.size()));
  }

  std::string GetText(HKEY key, const char* name, LONG* result = nullptr) {
    char data[64] = {};
    // One byte less than the buffer is offered, which leaves a zero at the end. A value longer
    // than 63 bytes comes back as an empty string, with the error in result.
    DWORD size = sizeof data - 1, type = 0;
    LONG r = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    if (result) *result = r;
    return r == ERROR_SUCCESS ? std::string(data, size) : std::string();
  }

  ScratchFolder dir;
};

}  // namespace

TEST_F(Registry, ValuesPersistInTheStoreFile) {
  DWORD disposition = 0;
  HKEY key = Create("Software\\Quillnote\\Settings", KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  ASSERT_EQ(SetText(key, "Lang", "de"), ERROR_SUCCESS);
  // Tabs separate the fields of the store and line feeds its records, and "%" starts an escape. A
  // name and a text holding these characters show that they are escaped on the way out and
  // restored on the way in.
  ASSERT_EQ(SetText(key, "odd\tname\n%", "line one\nline two"), ERROR_SUCCESS);
  RegCloseKey(key);

  // Parents along the path exist, names fold ASCII case, "/" and doubled separators are one.
  HKEY parent = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\QUILLNOTE", 0, KEY_READ, &parent),
            ERROR_SUCCESS);
  RegCloseKey(parent);
  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software/Quillnote\\\\settings\\", 0, KEY_READ,
                         &again),
            ERROR_SUCCESS);
  EXPECT_EQ(GetText(again, "LANG"), "de");
  EXPECT_EQ(GetText(again, "odd\tname\n%"), "line one\nline two");
  RegCloseKey(again);

  // Another root is another tree.
  HKEY other = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Quillnote", 0, KEY_READ, &other),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(other, nullptr);
}

TEST_F(Registry, QueryReportsSizesTypesAndMissingValues) {
  HKEY key = Create("Software\\Q");
  DWORD number = 0x01020304;
  ASSERT_EQ(RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
            ERROR_SUCCESS);
  // Without a data buffer the call succeeds and reports just the type and the size needed.
  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueEx(key, "Count", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(size, 4u);
  BYTE small[2];
  size = sizeof small;
  // Two bytes cannot hold the four of a DWORD. The call fails, but size still becomes 4, so the
  // caller can retry with enough room.
  EXPECT_EQ(RegQueryValueEx(key, "Count", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  LONG result = 0;
  GetText(key, "Absent", &result);
  EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(Registry, AccessRightsOfTheHandleCount) {
  RegCloseKey(Create("Software\\Q"));
  HKEY reader = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Q", 0, KEY_READ, &reader), ERROR_SUCCESS);
  // The rights belong to the handle, not to the key: the same key was created with full access
  // above.
  EXPECT_EQ(SetText(reader, "x", "1"), ERROR_ACCESS_DENIED);
  RegCloseKey(reader);
  HKEY writer = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Q", 0, KEY_WRITE, &writer), ERROR_SUCCESS);
  LONG result = 0;
  GetText(writer, "x", &result);
  // The value "x" was not stored, yet the answer is a refusal and not "not found", so the rights
  // are checked first.
  EXPECT_EQ(result, ERROR_ACCESS_DENIED);
  RegCloseKey(writer);
  EXPECT_EQ(RegOpenKeyEx(nullptr, "Software", 0, KEY_READ, &reader), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, DamagedLinesAreSkipped) {
  HKEY key = Create("Software\\Q");
  ASSERT_EQ(SetText(key, "Good", "yes"), ERROR_SUCCESS);
  RegCloseKey(key);
  // The stream is a temporary and closes at the end of the statement, so the lines are on disk
  // before the key is opened again. They hold data that is not hexadecimal, a line with no fields,
  // and a record that breaks off inside an escape.
  std::ofstream(dir / "store/registry", std::ios::app)
      << "V\t2\tSoftware\\Q\tBad\t1\tZZ\n"
      << "garbage without tabs\n"
      << "V\t2\tSoftware\\Q\tCut%4";
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Q", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(GetText(key, "Good"), "yes");
  LONG result = 0;
  GetText(key, "Bad", &result);
  EXPECT_EQ(result, ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(Registry, AStoreThatCannotBeWrittenFailsTheWrite) {
  // A plain file stands where the folder of the store would have to be. Unlike missing
  // permissions, this stops root as well.
  dir.Write("blocker", "a file");
  SetRegistryStoreFile(dir / "blocker/registry");
  HKEY key = nullptr;
  // Creating a key already writes to the store, so the failure shows here and not at the first
  // value.
  EXPECT_NE(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Q", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(key, nullptr);
}
