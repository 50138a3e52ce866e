/*
 * Checks the tar writer field by field at fixed block offsets, and the tar reader against archives
 * put together in memory. Most reader tests build a string from TarEntry, Patched and PaxEntry,
 * hand it to ExtractTar, which stores it as in.tar and unpacks it into out, then compare the
 * result, status code and tree. Two outcomes need telling apart: entries that are skipped while
 * the extraction still answers 1, and archives that answer 0 with a reason. Entries placed before
 * or after the odd one show whether reading went on and what was kept.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "net/archive/archive.h"
#include "net/archive/tar_format.h"
#include "tests/net/archive/archive_fixtures.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kSummerNoonUtc = 1719835200;  // 2024-07-01 12:00 UTC

void SetModified(const std::string& path, std::int64_t seconds) {
  // Access and modification time are both set, to whole seconds, which is all the header's time
  // field holds.
  timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::int64_t ModifiedOf(const std::string& path) {
  struct stat st {};
  // A file that cannot be read for its time gives -1, which matches none of the expected times.
  return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : -1;
}

int ExtractTar(const ScratchFolder& dir, const std::string& tar, ArchiveStatus* status = nullptr) {
  // Only the archive is replaced, so a test may fill out beforehand to see how existing files and
  // links are treated.
  std::string path = dir.Write("in.tar", tar);
  return ExtractArchive(path.c_str(), (dir / "out").c_str(), kArchiveTar, status);
}

}  // namespace

TEST(TarWriter, HeadersAndBlocksOfFilesAndFolders) {
  // In a zone with summer time, so that a shift through local time would show.
  std::string oldZone = std::getenv("TZ") ? std::getenv("TZ") : "";
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  // Restores the zone on every way out, a failed ASSERT included, so that later tests do not run
  // in this one. The old value was copied before setenv, which may invalidate the pointer from
  // getenv. An empty value is treated as unset.
  struct RestoreZone {
    std::string zone;
    ~RestoreZone() {
      zone.empty() ? ::unsetenv("TZ") : ::setenv("TZ", zone.c_str(), 1);
      ::tzset();
    }
  } restore{oldZone};
  ScratchFolder dir;
  std::string thousand(1000, 'k');
  SetModified(dir.Write("docs/a.txt", thousand), kSummerNoonUtc);
  dir.Write("docs/b.bin", std::string(512, 'b'));
  dir.Write("docs/e", "");
  dir.MakeFolder("docs/sub");
  std::string tarPath = dir / "docs.tar";
  ASSERT_EQ(CreateArchive((dir / "docs").c_str(), tarPath.c_str(), kArchiveTar), 1);
  std::string tar = FileBytes(tarPath);
  // a.txt: header and two blocks; b.bin: header and one; e: header only; sub/: header only.
  // No end blocks.
  ASSERT_EQ(tar.size(), 7u * 512);
  std::string header = tar.substr(0, 512);
  EXPECT_EQ(header.substr(0, 11), std::string("docs/a.txt\0", 11));
  // Mode, owner and group are octal numbers right-aligned in six characters, then a space and a
  // NUL. Owner and group are the same whoever runs the test.
  EXPECT_EQ(header.substr(100, 8), std::string("   644 \0", 8));
  EXPECT_EQ(header.substr(108, 8), std::string("   625 \0", 8));
  EXPECT_EQ(header.substr(116, 8), std::string("     1 \0", 8));
  // 1000 bytes are 1750 in octal. The two 12-byte fields end in a space and have no NUL.
  EXPECT_EQ(header.substr(124, 12), "       1750 ");
  // The file's own time, whatever the local zone and its summer time.
  EXPECT_EQ(header.substr(136, 12), "14640515100 ");
  // A NUL type is the old form of a regular file, which readers take like '0'.
  EXPECT_EQ(header[156], '\0');
  // The checksum ends the other way round from the fields above: six digits, then a NUL, then a
  // space.
  EXPECT_EQ(header.substr(154, 2), std::string("\0 ", 2));
  EXPECT_TRUE(TarChecksumMatches(reinterpret_cast<const unsigned char*>(header.data())));
  EXPECT_EQ(std::stoi(header.substr(148, 6), nullptr, 8),
            static_cast<int>(TarChecksum(reinterpret_cast<const unsigned char*>(header.data()))));
  // The second data block: 488 bytes of data, then 24 zeros.
  EXPECT_EQ(tar.substr(1024, 488), std::string(488, 'k'));
  EXPECT_EQ(tar.substr(1512, 24), std::string(24, '\0'));
  // Each header follows the padded data before it: a.txt fills 0 to 1535, b.bin 1536 to 2559, e
  // has its header at 2560 and sub/ at 3072, which ends the archive at 3584.
  EXPECT_EQ(tar.substr(1536, 10), "docs/b.bin");
  EXPECT_EQ(tar.substr(2048, 512), std::string(512, 'b'));
  EXPECT_EQ(tar.substr(2560, 7), std::string("docs/e\0", 7));
  EXPECT_EQ(tar.substr(2560 + 124, 12), "          0 ");
  std::string folder = tar.substr(3072, 512);
  EXPECT_EQ(folder.substr(0, 10), std::string("docs/sub/\0", 10));
  EXPECT_EQ(folder.substr(124, 12), "          0 ");
  // Folders get time 0, not their own, so the header does not depend on when the folder was made.
  EXPECT_EQ(folder.substr(136, 12), "          0 ");
  // Folders are searchable, or other readers make folders that cannot be entered.
  EXPECT_EQ(folder.substr(100, 8), std::string("   755 \0", 8));
}

TEST(TarWriter, AppendsToAnExistingArchive) {
  ScratchFolder dir;
  std::string source = dir.Write("note.txt", "appended");
  std::string tarPath = dir / "a.tar";
  ASSERT_EQ(CreateArchive(source.c_str(), tarPath.c_str(), kArchiveTar), 1);
  ASSERT_EQ(CreateArchive(source.c_str(), tarPath.c_str(), kArchiveTar), 1);
  std::string tar = FileBytes(tarPath);
  ASSERT_EQ(tar.size(), 4u * 512);
  // Appending is plain concatenation, as there are no end blocks to step back over. The same
  // unchanged source gives the same header and data block twice.
  EXPECT_EQ(tar.substr(0, 1024), tar.substr(1024));
  EXPECT_EQ(tar.substr(0, 9), std::string("note.txt\0", 9));
}

TEST(TarWriter, ANameOf100BytesIsRefusedAndTheArchiveStaysAsItWas) {
  ScratchFolder dir;
  std::string folder(40, 'f');
  // The folder's 40 bytes and a slash leave 58 for a name of 99 in all. One more fills the
  // 100-byte field and leaves no room for the NUL.
  dir.Write(folder + "/" + std::string(58, 'n'), "fits: 99 bytes");
  dir.Write(folder + "/" + std::string(59, 'o'), "100 bytes");
  std::string tarPath = dir.Write("old.tar", std::string(512, '\0'));
  ArchiveStatus status;
  EXPECT_EQ(CreateArchive((dir / folder).c_str(), tarPath.c_str(), kArchiveTar, &status), 0);
  EXPECT_EQ(status.code, 265);
  EXPECT_NE(status.text.find(std::string(59, 'o')), std::string::npos);
  // The file that fits may be written before the other is refused, so the archive has to be
  // brought back to its earlier 512 bytes.
  EXPECT_EQ(FileBytes(tarPath), std::string(512, '\0'));
  // A new archive is not left behind.
  EXPECT_EQ(CreateArchive((dir / folder).c_str(), (dir / "new.tar").c_str(), kArchiveTar), 0);
  EXPECT_FALSE(fs::exists(dir / "new.tar"));
}

TEST(TarHeader, TheChecksumCountsItsOwnFieldAsSpaces) {
  // 20 bytes of 0x7F and one 'g' sum to 2643; with the field as eight spaces, 2899 = 05523.
  unsigned char block[512] = {};
  std::memset(block, 0x7F, 20);
  block[20] = 'g';
  // The digits stand behind two spaces here, unlike the fixtures' leading zeros, and must be read
  // just the same.
  std::memcpy(block + 148, "  5523\0 ", 8);
  EXPECT_TRUE(TarChecksumMatches(block));
  // A single 1 outside the field raises the sum to 2900, and the stored value no longer matches.
  block[300] = 1;
  EXPECT_FALSE(TarChecksumMatches(block));
}

TEST(TarReader, ExtractsFilesAndFoldersWithTheirTimes) {
  ScratchFolder dir;
  // TarEntry takes no time, so this entry is joined by hand and padded to its header and one data
  // block.
  std::string timed = TarHeader("docs/a.txt", 3, '0', kSummerNoonUtc) + "abc";
  timed.resize(1024, '\0');
  // A folder is known either by the slash that ends its name, even with a NUL type, or by type '5'
  // without a slash. The text after the two zero blocks is no valid header and would fail the
  // extraction if it were read.
  std::string tar = timed + TarEntry("docs/sub/", "", '\0') + TarEntry("docs/typed", "", '5') +
                    TarEntry("docs/big.bin", std::string(1500, 'g')) +
                    std::string(1024, '\0') + "anything after the end blocks";
  ASSERT_EQ(ExtractTar(dir, tar), 1);
  EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::string>{"docs", "docs/a.txt", "docs/big.bin",
                                                           "docs/sub", "docs/typed"}));
  EXPECT_EQ(FileBytes(dir / "out/docs/a.txt"), "abc");
  EXPECT_EQ(ModifiedOf(dir / "out/docs/a.txt"), kSummerNoonUtc);
  EXPECT_EQ(FileBytes(dir / "out/docs/big.bin"), std::string(1500, 'g'));
}

TEST(TarReader, WritesOnlyFilesAndFoldersInsideTheTarget) {
  ScratchFolder dir;
  dir.Write("out/docs/old.txt", "kept");
  std::string tar;
  // Bad names are skipped, not fatal. That includes a/../x, which would end up inside the target:
  // a name with .. in it is not resolved, it is passed over.
  for (const char* name : {"../x", "/etc/x", "a/../../x", "..\\x", "c:x", "a/../x"})
    tar += TarEntry(name, "evil");
  // Links, devices and the fifo are left out too, and so is the data of the global header. The
  // hard link has an empty target here, and does not fail the extraction.
  tar += TarEntry("link", "", '2') + TarEntry("hard", "", '1') + TarEntry("char", "", '3') +
         TarEntry("block", "", '4') + TarEntry("fifo", "", '6') + TarEntry("global", "x=1\n", 'g');
  // A good entry comes last, so skipping must also step over the data of the earlier entries
  // correctly. The old file beside it stays.
  tar += TarEntry("docs/new.txt", "good");
  ASSERT_EQ(ExtractTar(dir, tar), 1);
  EXPECT_EQ(TreeOf(dir.path()), (std::vector<std::string>{"in.tar", "out", "out/docs",
                                                          "out/docs/new.txt", "out/docs/old.txt"}));
}

TEST(TarReader, NeverWritesThroughALinkInTheTarget) {
  ScratchFolder dir;
  dir.MakeFolder("outside");
  dir.MakeFolder("out");
  // The entry's name is harmless by itself; the link already in the target would lead it outside.
  // This ends the extraction with 264 instead of skipping the entry.
  fs::create_directory_symlink(dir / "outside", dir / "out/docs");
  ArchiveStatus status;
  EXPECT_EQ(ExtractTar(dir, TarEntry("docs/a.txt", "evil"), &status), 0);
  EXPECT_EQ(status.code, 264);
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
}

TEST(TarReader, DamagedArchivesAnswerZeroAndKeepOnlyWholeEntries) {
  std::string first = TarEntry("first.txt", "whole");
  std::string damaged = TarEntry("second.txt", "data");
  // Byte 10 is the NUL right after the name. Flipping one bit there changes the sum by 1, so
  // nothing but the checksum gives it away.
  damaged[10] ^= 1;
  // 1500 bytes keep the header and 988 of the 2000 data bytes. The other cut leaves 300 bytes,
  // less than one header.
  std::string cut = TarEntry("second.txt", std::string(2000, 'c')).substr(0, 1500);
  std::string cutHeader = TarEntry("second.txt", "x").substr(0, 300);
  struct Case {
    const char* what;
    std::string tar;
    int code;
  };
  const Case cases[] = {{"wrong checksum", first + damaged, 270},
                        {"cut inside the data", first + cut, 205},
                        {"cut inside a header", first + cutHeader, 205}};
  for (const Case& c : cases) {
    ScratchFolder dir;
    ArchiveStatus status;
    EXPECT_EQ(ExtractTar(dir, c.tar, &status), 0) << c.what;
    EXPECT_EQ(status.code, c.code) << c.what;
    // The entry before the damage stays, while the half-read second file must not be left behind.
    EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::string>{"first.txt"})) << c.what;
  }
  ScratchFolder dir;
  ArchiveStatus status;
  // An archive without a single byte is an error of its own and not an empty success.
  EXPECT_EQ(ExtractTar(dir, "", &status), 0);
  EXPECT_EQ(status.code, 271);
}

namespace {

// The header with bytes put at an offset (magic, prefix, link name), its checksum made again.
std::string Patched(std::string header, std::size_t at, const std::string& bytes) {
  // Replaces as many bytes as it puts in, so the header stays 512 long and the later fields do not
  // move.
  header.replace(at, bytes.size(), bytes);
  // The new checksum is made as in TarHeader, spaces first. Patching without this step would end
  // in a checksum error before the patched field was looked at.
  std::memset(&header[148], ' ', 8);
  std::snprintf(&header[148], 8, "%06o", TarChecksum(reinterpret_cast<unsigned char*>(header.data())));
  return header;
}

std::string PaxEntry(const std::string& records) {
  // Type 'x' records apply to the entry that follows, so the result has to stand right before it.
  return TarEntry("PaxHeaders/x", records, 'x');
}

// "LEN key=value\n" with LEN counting the whole record.
std::string PaxRecord(const std::string& key, const std::string& value) {
  std::string body = " " + key + "=" + value + "\n";
  // The length counts its own digits, so it is searched upward from one digit. For
  // linkpath=docs/b.txt the body has 21 bytes: 22 fails, since two digits make 23, and 23 fits.
  std::size_t length = body.size() + 1;
  while (std::to_string(length).size() + body.size() != length) ++length;
  return std::to_string(length) + body;
}

}  // namespace

TEST(TarReader, DotComponentsAreDropped) {
  // What tar -C dir -cf x.tar . writes.
  ScratchFolder dir;
  // The first entry names the target folder itself and must neither fail nor make a folder called
  // a dot.
  std::string tar = TarEntry("./", "", '5') + TarEntry("./a.txt", "a") + TarEntry("./docs/", "", '5') +
                    TarEntry("./docs/./b.txt", "b");
  ASSERT_EQ(ExtractTar(dir, tar), 1);
  EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::string>{"a.txt", "docs", "docs/b.txt"}));
}

TEST(TarReader, OnlyAPosixHeaderHasANamePrefix) {
  // All three headers get the same bytes at the prefix offset; only the magic decides whether they
  // join the name. The literal for ustar is split because \000 would otherwise be read as one
  // octal escape.
  struct Case {
    const char* what;
    std::string magic;  // magic and version, 8 bytes from offset 257
    std::string name;
  } cases[] = {
      {"POSIX ustar", std::string("ustar\0" "00", 8), "times/a.txt"},
      // GNU keeps the access and change times where ustar has its prefix (tar -G).
      {"GNU", std::string("ustar  \0", 8), "a.txt"},
      {"old Unix", std::string(8, '\0'), "a.txt"},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    // The inner call sets the magic and the outer one the prefix, so the checksum is last made
    // over both.
    std::string header = Patched(Patched(TarHeader("a.txt", 1), 257, c.magic), 345, "times");
    ASSERT_EQ(ExtractTar(dir, header + std::string("x") + std::string(511, '\0')), 1) << c.what;
    EXPECT_EQ(FileBytes(dir / ("out/" + c.name)), "x") << c.what;
  }
}

TEST(TarReader, AHardLinkBecomesACopyOfTheFileExtractedBeforeIt) {
  // The link's target sits at offset 157, and the entry has size 0, so no data block follows it.
  std::string link = Patched(TarHeader("docs/b.txt", 0, '1'), 157, "docs/a.txt");
  // The long-name record and the pax record below carry the real target, while the header's own
  // field says cut. Using that field would look for a file that does not exist.
  std::string longLink = TarEntry("././@LongLink", "docs/a.txt", 'K') +
                         Patched(TarHeader("docs/c.txt", 0, '1'), 157, "cut");
  // This one points at docs/b.txt, itself made from a link, so a copy must serve as the source of
  // another.
  std::string paxLink = PaxEntry(PaxRecord("linkpath", "docs/b.txt")) +
                        Patched(TarHeader("d.txt", 0, '1'), 157, "cut");
  std::string tar = TarEntry("docs/a.txt", "shared bytes") + link + longLink + paxLink;
  // The same tar goes through both ways in, because links must also work when the tar comes out of
  // a gzip.
  for (bool gzipped : {false, true}) {
    ScratchFolder dir;
    int result;
    if (gzipped) {
      std::string path = dir.Write("in.gz", MakeGzip("in.tar", tar));
      result = ExtractArchive(path.c_str(), (dir / "out").c_str(), kArchiveGzip);
    } else {
      result = ExtractTar(dir, tar);
    }
    ASSERT_EQ(result, 1) << gzipped;
    EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::string>{"d.txt", "docs", "docs/a.txt",
                                                             "docs/b.txt", "docs/c.txt"}));
    for (const char* name : {"docs/a.txt", "docs/b.txt", "docs/c.txt", "d.txt"})
      EXPECT_EQ(FileBytes(dir / ("out/" + std::string(name))), "shared bytes") << name;
  }
}

TEST(TarReader, WhatCannotBeExtractedAnswersZeroWithItsReason) {
  // The pax case has an ordinary file entry behind its records, so only the GNU.sparse keys tell
  // that its data is a map and pieces. Written as it stands, the file would have wrong content,
  // hence a failure and not a skip.
  struct Case {
    const char* what;
    std::string entry;
    int code;
  } cases[] = {
      {"GNU sparse file", TarEntry("sparse.bin", std::string(600, 's'), 'S'), 274},
      {"pax sparse file",
       PaxEntry(PaxRecord("GNU.sparse.major", "1") + PaxRecord("GNU.sparse.name", "sparse.bin")) +
           TarEntry("GNUSparseFile.0/sparse.bin", "map and data"),
       274},
      {"volume continuation", TarEntry("part.bin", "rest", 'M'), 274},
      {"hard link to nothing extracted", Patched(TarHeader("b.txt", 0, '1'), 157, "missing.txt"),
       275},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    ArchiveStatus status;
    // A good entry comes first, so the answer 0 is due to the second entry alone. For the hard
    // link it also means that something was extracted, just not the named target.
    EXPECT_EQ(ExtractTar(dir, TarEntry("first.txt", "1") + c.entry, &status), 0) << c.what;
    EXPECT_EQ(status.code, c.code) << c.what;
    EXPECT_NE(status.text.find('['), std::string::npos) << status.text;
  }
}
