/*
 * Checks which files CleanCache deletes from the cache folder. Each run fills a scratch folder,
 * cleans it once and compares the sorted names left with those expected. File ages come from a
 * replaced creation-time source that looks up times recorded by MakeFiles, or else from the file
 * system.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "platform/system/file_system.h"
#include "platform/system/file_times.h"
#include "tests/support/scratch_folder.h"

namespace {

class CleanCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { control.cacheFolder = dir.path().c_str(); }
  // The source's lambda holds a pointer to this fixture, so it must be removed before the fixture
  // goes.
  void TearDown() override { SetFileCreationTimeSource(nullptr); }

  // Files named by their age in days ("age-7" is seven days old), each of the given size.
  void MakeFiles(int count, int bytes) {
    const std::int64_t now = GetCurrentTimeSeconds();
    for (int age = 0; age < count; ++age) {
      std::string path = dir.Write("age-" + std::to_string(age), std::string(bytes, 'c'));
      // The extra minute keeps even age-0 in the past; age-2 is 172860 seconds old.
      made[path] = now - age * std::int64_t{86400} - 60;
    }
    SetFileCreationTimeSource([this](const std::string& path, std::int64_t& seconds) {
      auto found = made.find(path);
      if (found == made.end()) return false;
      seconds = found->second;
      return true;
    });
  }
  std::vector<std::string> Left() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> Youngest(int count) {
    std::vector<std::string> names;
    for (int age = 0; age < count; ++age) names.push_back("age-" + std::to_string(age));
    // Sorted as text, like Left, so "age-10" comes before "age-2".
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder dir;
  CTarvoXEditorCtrl control;
  std::map<std::string, std::int64_t> made;
};

}  // namespace

TEST_F(CleanCacheTest, TheOldestGoFirstByCountOrElseBySize) {
  // A unit is 1000 bytes, rounded down for each file. Deleting starts above 200 files or 5000
  // units, not at them, and goes on until fewer than 100 files or 3000 units remain: 75 files of
  // 40 units make exactly 3000, so one more goes.
  struct Case {
    const char* name;
    int files;
    int bytes;
    int kept;
  } cases[] = {
      {"more than 200 files", 201, 10, 99},
      {"200 files", 200, 10, 200},
      {"above 5000 units", 150, 40000, 74},  // 6000 units: 74 files of 40 make 2960
      {"units rounded down", 150, 40999, 74},
      {"5000 units", 200, 25000, 200},
      {"one rule a start", 201, 40000, 99},  // 3960 units left, still above 3000
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    made.clear();
    MakeFiles(c.files, c.bytes);
    dir.MakeFolder("folder");  // neither counted nor deleted
    control.CleanCache();
    std::vector<std::string> expected = Youngest(c.kept);
    expected.insert(std::upper_bound(expected.begin(), expected.end(), "folder"), "folder");
    EXPECT_EQ(Left(), expected) << c.name;
  }
}

TEST_F(CleanCacheTest, OfFilesOfOneAgeTheOneListedLastGoesFirst) {
  // Made now, with the file system's own times: all of one age.
  for (int i = 0; i < 201; ++i) dir.Write("f" + std::to_string(i), "x");
  std::vector<DirectoryEntry> listed;
  // Listed before cleaning, because the listing's order decides between files of equal age.
  ASSERT_TRUE(ListDirectory(dir.path(), listed));
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < 99; ++i) expected.push_back(listed[i].name);
  std::sort(expected.begin(), expected.end());
  control.CleanCache();
  EXPECT_EQ(Left(), expected);
}
