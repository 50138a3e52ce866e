/*
 * Checks where a file's creation time comes from: the birth time if the file system records one,
 * otherwise the ordinary time stamps, or a replacement function while one is set.
 */
#include "platform/system/file_times.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "tests/support/scratch_folder.h"

TEST(FileTimes, AFileIsAsOldAsItsBirthWhereTheFileSystemKeepsOne) {
  ScratchFolder dir;
  const std::int64_t before = GetCurrentTimeSeconds();
  std::string path = dir.Write("made-now", "x");
  // Written long ago by its own account: only a file system without birth times believes it.
  timespec times[2] = {{1000000, 0}, {1000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  struct statx info {};
  ASSERT_EQ(statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &info), 0);
  // The mask tells whether statx really delivered a birth time, which decides the answer to
  // expect.
  const bool keepsBirth = (info.stx_mask & STATX_BTIME) && info.stx_btime.tv_sec > 0;

  std::int64_t made = 0;
  ASSERT_TRUE(GetFileCreationTime(path, made));
  if (keepsBirth) {
    // The second of slack allows for file stamps taken from a coarser clock than the one read
    // before.
    EXPECT_GE(made, before - 1);
    EXPECT_LE(made, GetCurrentTimeSeconds());
  } else {
    EXPECT_EQ(made, 1000000);
  }
  EXPECT_FALSE(GetFileCreationTime(dir / "missing", made));

  // Answers with the length of the path, so "abc" gives 3 without a file of that name.
  SetFileCreationTimeSource([](const std::string& p, std::int64_t& seconds) {
    seconds = static_cast<std::int64_t>(p.size());
    return true;
  });
  ASSERT_TRUE(GetFileCreationTime("abc", made));
  EXPECT_EQ(made, 3);
  SetFileCreationTimeSource(nullptr);
  ASSERT_TRUE(GetFileCreationTime(path, made));
  EXPECT_NE(made, 3);
}
