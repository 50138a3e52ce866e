/*
 * Checks gzip writing byte by byte against the fixtures, and gzip reading against names and
 * contents made to go wrong. The writer tests pack a file or a folder, inspect header and trailer,
 * then unpack the result again. The reader tests put MakeGzip's bytes, often altered, into a
 * scratch folder and compare both the status code and the tree left behind. A refused gzip must
 * leave the target as it was, so most failing cases look at the files as well as the code.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "net/archive/archive.h"
#include "tests/net/archive/archive_fixtures.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;


TEST(GzipWriter, AFileGoesInUnderItsName) {
  ScratchFolder dir;
  std::string text(3000, 'r');
  std::string source = dir.Write("report.doc", text);
  std::int64_t before = std::time(nullptr);
  ASSERT_EQ(CreateArchive(source.c_str(), (dir / "report.gz").c_str(), kArchiveGzip), 1);
  std::string gz = FileBytes(dir / "report.gz");
  EXPECT_EQ(gz.substr(0, 4), "\x1F\x8B\x08\x08");
  // The header's time is bracketed between two clock readings, since the archive is stamped while
  // the test runs.
  EXPECT_GE(Le32(gz, 4), before);
  EXPECT_LE(Le32(gz, 4), std::time(nullptr));
  EXPECT_EQ(gz.substr(8, 2), "\x02\x0B");
  EXPECT_EQ(gz.substr(10, 11), std::string("report.doc\0", 11));
  // The fixed header takes 10 bytes and the name with its NUL 11, so deflate data starts at 21.
  // The 29 taken off the length are those 21 plus the 8 trailer bytes.
  EXPECT_EQ(gz.substr(21, gz.size() - 29), RawDeflate(text));
  EXPECT_EQ(Le32(gz, gz.size() - 8), Crc32(text));
  EXPECT_EQ(Le32(gz, gz.size() - 4), text.size());

  ASSERT_EQ(ExtractArchive((dir / "report.gz").c_str(), (dir / "out").c_str(), kArchiveGzip), 1);
  EXPECT_EQ(FileBytes(dir / "out/report.doc"), text);
}

TEST(GzipWriter, AnEmptyFileMakesAValidGzipThatUnpacks) {
  ScratchFolder dir;
  std::string source = dir.Write("empty.txt", "");
  ASSERT_EQ(CreateArchive(source.c_str(), (dir / "e.gz").c_str(), kArchiveGzip), 1);
  std::string gz = FileBytes(dir / "e.gz");
  // The CRC-32 of no bytes is 0, so both trailer fields are zero here.
  EXPECT_EQ(Le32(gz, gz.size() - 8), 0u);
  EXPECT_EQ(Le32(gz, gz.size() - 4), 0u);
  ASSERT_EQ(ExtractArchive((dir / "e.gz").c_str(), (dir / "out").c_str(), kArchiveGzip), 1);
  EXPECT_TRUE(fs::is_regular_file(dir / "out/empty.txt"));
}

TEST(GzipWriter, AFolderGoesInAsATarNamedAfterTheArchive) {
  ScratchFolder dir;
  dir.Write("docs/a.txt", "alpha");
  dir.Write("docs/sub/b.txt", "beta");
  dir.Write("backup.tar", "someone's own tar");  // beside the archive, never touched
  ASSERT_EQ(CreateArchive((dir / "docs").c_str(), (dir / "backup.tgz").c_str(), kArchiveGzip), 1);
  std::string gz = FileBytes(dir / "backup.tgz");
  // The stored name is the archive's with .tar in place of .tgz. It exists only inside the gzip;
  // the file of that name on disk must keep its content.
  EXPECT_EQ(gz.substr(10, 11), std::string("backup.tar\0", 11));
  EXPECT_EQ(FileBytes(dir / "backup.tar"), "someone's own tar");

  ASSERT_EQ(CreateArchive((dir / "docs").c_str(), (dir / "plain.tar").c_str(), kArchiveTar), 1);
  std::string tar = FileBytes(dir / "plain.tar");
  // Equal size and CRC in the trailer show that the gzip holds the same tar as a direct tar of the
  // folder, without inflating it here.
  EXPECT_EQ(Le32(gz, gz.size() - 4), tar.size());
  EXPECT_EQ(Le32(gz, gz.size() - 8), Crc32(tar));

  ASSERT_EQ(ExtractArchive((dir / "backup.tgz").c_str(), (dir / "out").c_str(), kArchiveGzip), 1);
  EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::string>{"docs", "docs/a.txt", "docs/sub",
                                                           "docs/sub/b.txt"}));
  EXPECT_EQ(FileBytes(dir / "out/docs/sub/b.txt"), "beta");
}

TEST(GzipReader, TheStoredNameLosesItsFolders) {
  // Slashes, backslashes and a drive prefix all count as separators, so each name comes down to
  // x.txt. The whole scratch folder is listed, which would show a file written outside out.
  for (const char* name : {"..\\x.txt", "../../x.txt", "/etc/x.txt", "c:x.txt", "a/b\\x.txt"}) {
    ScratchFolder dir;
    std::string path = dir.Write("in.gz", MakeGzip(name, "content"));
    ASSERT_EQ(ExtractArchive(path.c_str(), (dir / "out").c_str(), kArchiveGzip), 1) << name;
    EXPECT_EQ(TreeOf(dir.path()), (std::vector<std::string>{"in.gz", "out", "out/x.txt"})) << name;
  }
  // These leave no usable file name after the folders are cut off, or hold a control character,
  // and are refused instead of being given a made-up name.
  for (const char* name : {"", "a/", "..", "nul\x01"}) {
    ScratchFolder dir;
    std::string path = dir.Write("in.gz", MakeGzip(name, "content"));
    ArchiveStatus status;
    EXPECT_EQ(ExtractArchive(path.c_str(), (dir / "out").c_str(), kArchiveGzip, &status), 0);
    EXPECT_EQ(status.code, 269) << name;
    EXPECT_TRUE(TreeOf(dir / "out").empty()) << name;
  }
}

TEST(GzipReader, ADamagedGzipWritesNothing) {
  std::string text(20000, 'd');
  std::string good = MakeGzip("a.txt", text);
  std::string corrupted = good, wrongCrc = good, wrongSize = good;
  // The trailer is the last eight bytes, CRC first and size second. Flipping a bit at size - 8 or
  // size - 4 therefore damages one field alone; the size then claims 20001 bytes instead of 20000.
  corrupted[good.size() / 2] ^= 0x40;
  wrongCrc[good.size() - 8] ^= 1;
  wrongSize[good.size() - 4] ^= 1;
  std::string tar = TarEntry("docs/a.txt", "in a tar") + TarEntry("docs/b.txt", "also");
  std::string tarWrongCrc = MakeGzip("t.tar", tar);
  tarWrongCrc[tarWrongCrc.size() - 8] ^= 1;
  struct Case {
    const char* what;
    std::string gz;
    int code;
  };
  // For the trailing bytes, xx goes between the deflate data and the trailer, so CRC and size
  // still match and only the early end of the stream gives it away. The 18 bytes of the last case
  // are no more than a fixed header and a trailer together, with no room for data.
  const Case cases[] = {{"corrupted data", corrupted, 261},
                        {"wrong CRC", wrongCrc, 262},
                        {"wrong size", wrongSize, 261},
                        {"trailing bytes", good.substr(0, good.size() - 8) + "xx" +
                                               good.substr(good.size() - 8), 261},
                        {"tar, wrong CRC", tarWrongCrc, 262},
                        {"not gzip", "PK" + good.substr(2), 268},
                        {"too short", good.substr(0, 18), 268}};
  for (const Case& c : cases) {
    ScratchFolder dir;
    // The target already holds a file with the stored name, so writing over it before the checks
    // are done would show.
    dir.Write("out/a.txt", "before");
    std::string path = dir.Write("in.gz", c.gz);
    ArchiveStatus status;
    EXPECT_EQ(ExtractArchive(path.c_str(), (dir / "out").c_str(), kArchiveGzip, &status), 0)
        << c.what;
    EXPECT_EQ(status.code, c.code) << c.what;
    EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::string>{"a.txt"})) << c.what;
    EXPECT_EQ(FileBytes(dir / "out/a.txt"), "before") << c.what;
  }
}

TEST(GzipReader, ABombIsStoppedAtTheLimit) {
  ScratchFolder dir;
  // The 64 MiB of zeros are stated honestly in the trailer, so the 1 MiB limit is what stops this
  // one, with 263, and not the claimed size.
  std::string path = dir.Write("bomb.gz", MakeGzip("zeros.bin", std::string(64 << 20, '\0')));
  Archive archive;
  archive.SetExtractionLimit(1 << 20);
  EXPECT_EQ(archive.ExtractGzip(path.c_str(), (dir / "out").c_str()), 0);
  EXPECT_EQ(archive.status().code, 263);
  EXPECT_TRUE(TreeOf(dir / "out").empty());
}

TEST(GzipReader, InflatingStopsAtTheSizeTheGzipClaims) {
  // Here the trailer understates the data: 8 MiB claim 1024 bytes, and a tar of 100864 bytes
  // claims 2048. Inflating has to stop by the claim, so bytesWritten may not pass it even though
  // nothing is kept.
  const std::string zeros(8 << 20, '\0');
  std::string tar = TarEntry("docs/a.txt", std::string(100000, 'a'));
  struct Case {
    const char* what;
    std::string gz;
    std::uint64_t claimed;
  } cases[] = {
      {"file", MakeGzip("zeros.bin", zeros, 1024), 1024},
      {"tar", MakeGzip("docs.tar", tar, 2048), 2048},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    std::string path = dir.Write("in.gz", c.gz);
    Archive archive;
    EXPECT_EQ(archive.ExtractGzip(path.c_str(), (dir / "out").c_str()), 0) << c.what;
    EXPECT_EQ(archive.status().code, 273) << c.what;
    EXPECT_LE(archive.bytesWritten(), c.claimed) << c.what;
    EXPECT_TRUE(TreeOf(dir / "out").empty()) << c.what;
  }
}
