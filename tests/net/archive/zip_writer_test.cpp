/*
 * The tests pack real files and folders from a scratch folder, read the finished zip back as bytes
 * and compare its headers, names and compressed data with values worked out independently. A small
 * parser finds the end record, follows its offset to the central directory and returns the records
 * in order, and most tests judge the archive by that list. They cover header fields, entry names,
 * links, wildcard patterns and failures. File modes and times are set before packing, because the
 * expected headers are derived from them.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <ctime>
#include <filesystem>
#include <random>

#include "net/archive/archive.h"
#include "tests/net/archive/archive_fixtures.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// One central directory record as the byte-level checks read it.
struct CentralRecord {
  // Method is 0 for stored and 8 for deflated data. The high byte of madeBy names the system and
  // the low byte the version, 20 standing for 2.0.
  std::uint16_t madeBy, flags, method;
  std::uint32_t crc, compressedSize, size;
  std::uint16_t internal;
  // The upper 16 bits of external hold the Unix type and mode, the lower ones the DOS attributes;
  // offset is where the entry's local header starts, counted from the start of the archive.
  std::uint32_t external, offset;
  std::string name;
};

std::vector<CentralRecord> CentralRecords(const std::string& zip) {
  // The end record is 22 bytes long when the archive has no comment, so it can be found by
  // counting back from the end. The input must hold at least that many bytes, or the unsigned
  // subtraction wraps round.
  std::size_t end = zip.size() - 22;
  EXPECT_EQ(Le32(zip, end), 0x06054B50u);
  std::vector<CentralRecord> records;
  // In the end record, offset 16 holds the start of the directory and offset 10 the number of
  // entries, which bounds the loop.
  std::size_t at = Le32(zip, end + 16);
  for (unsigned i = 0; i < Le16(zip, end + 10); ++i) {
    EXPECT_EQ(Le32(zip, at), 0x02014B50u);
    std::uint16_t nameLength = Le16(zip, at + 28);
    records.push_back({Le16(zip, at + 4), Le16(zip, at + 8), Le16(zip, at + 10), Le32(zip, at + 16),
                       Le32(zip, at + 20), Le32(zip, at + 24), Le16(zip, at + 36),
                       Le32(zip, at + 38), Le32(zip, at + 42), zip.substr(at + 46, nameLength)});
    // The step is the 46 fixed bytes plus the name, so it fits only records without an extra field
    // or comment. With either, the signature check of the next round would fail.
    at += 46 + nameLength;
  }
  return records;
}

// The same seed gives the same text in each run. Words in random order compress well but not
// trivially, so the deflate stream has some length to compare.
std::string RandomText(std::size_t size, unsigned seed) {
  static const char* words[] = {"archive ", "quill ", "note ", "deflate ", "block ", "entry\n"};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < size) text += words[random() % 6];
  // The loop adds whole words and may run past the size, so the last word is cut to fit.
  text.resize(size);
  return text;
}

}  // namespace

TEST(ZipWriter, FolderEntriesHaveTheHeadersOfTheirKind) {
  ScratchFolder dir;
  std::string jpg = RandomText(5000, 1);
  std::string jpgPath = dir.Write("photos/a.jpg", jpg);
  const std::time_t modified = 1719835201;  // odd seconds: DOS times count in steps of two
  timespec times[2] = {{modified, 0}, {modified, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, jpgPath.c_str(), times, 0), 0);
  std::string empty = dir.Write("photos/b.txt", "");
  dir.MakeFolder("photos/sub");
  // The modes are set explicitly so that the umask of the test run cannot change the expected
  // attributes. Changing a mode leaves the modification time set above alone.
  ASSERT_EQ(::chmod(jpgPath.c_str(), 0640), 0);
  ASSERT_EQ(::chmod(empty.c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir / "photos/sub").c_str(), 0750), 0);
  std::string zipPath = dir / "out.zip";
  ASSERT_EQ(CreateArchive((dir / "photos").c_str(), zipPath.c_str(), kArchiveZip), 1);

  std::string zip = FileBytes(zipPath);
  std::vector<CentralRecord> records = CentralRecords(zip);
  ASSERT_EQ(records.size(), 3u);  // no entry for "photos/" itself
  const CentralRecord& a = records[0];
  EXPECT_EQ(a.name, "photos/a.jpg");
  EXPECT_EQ(a.method, 8);
  EXPECT_EQ(a.crc, Crc32(jpg));
  EXPECT_EQ(a.size, jpg.size());
  EXPECT_EQ(a.compressedSize, RawDeflate(jpg).size());
  EXPECT_EQ(a.internal, 1);
  // Made by Unix (3), with the file's type and mode above the DOS archive bit.
  EXPECT_EQ(a.madeBy, 0x0314);
  // For a.jpg, 0100640 is a regular file with mode 0640, or 0x81A0, so the whole field is
  // 0x81A00020.
  EXPECT_EQ(a.external, (0100640u << 16) | 0x20);
  // Empty entries are stored: other readers refuse a deflated entry without data.
  const CentralRecord& b = records[1];
  EXPECT_EQ(b.name, "photos/b.txt");
  EXPECT_EQ(b.method, 0);
  // The OR is zero only if each of the three values is zero, so one check covers them all.
  EXPECT_EQ(b.size | b.compressedSize | b.crc, 0u);
  EXPECT_EQ(b.internal, 1);
  EXPECT_EQ(b.external, (0100755u << 16) | 0x20);
  const CentralRecord& sub = records[2];
  EXPECT_EQ(sub.name, "photos/sub/");
  EXPECT_EQ(sub.size | sub.compressedSize, 0u);
  EXPECT_EQ(sub.internal, 0);
  EXPECT_EQ(sub.madeBy, 0x0314);
  // Here 040750 marks a folder with mode 0750, and 0x10 is the DOS folder bit in place of the
  // archive bit.
  EXPECT_EQ(sub.external, (040750u << 16) | 0x10);

  // The local header of a.jpg: signature, version 20, flags 0, the sizes, no extra field, and
  // the raw deflate data right behind the name.
  ASSERT_EQ(a.offset, 0u);
  EXPECT_EQ(Le32(zip, 0), 0x04034B50u);
  EXPECT_EQ(Le16(zip, 4), 20);
  EXPECT_EQ(Le16(zip, 6), 0);
  EXPECT_EQ(Le16(zip, 8), 8);
  std::tm local{};
  ::localtime_r(&modified, &local);
  // A DOS time packs the hour from bit 11, the minute from bit 5 and half the seconds below. In
  // UTC the chosen time is 12:00:01, so the odd second is rounded down and the field is 0x6000.
  EXPECT_EQ(Le16(zip, 10), local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  // DOS years count from 1980 and tm_year from 1900, hence the 80; DOS months start at 1. For 1
  // July 2024 in UTC this gives 44, 7 and 1, or 0x58E1.
  EXPECT_EQ(Le16(zip, 12), (local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
  EXPECT_EQ(Le32(zip, 14), a.crc);
  EXPECT_EQ(Le32(zip, 18), a.compressedSize);
  EXPECT_EQ(Le32(zip, 22), a.size);
  EXPECT_EQ(Le16(zip, 26), a.name.size());
  EXPECT_EQ(Le16(zip, 28), 0);
  EXPECT_EQ(zip.substr(30 + a.name.size(), a.compressedSize), RawDeflate(jpg));
  // The end record: counts, directory size (46 + name per entry) and offset.
  std::size_t end = zip.size() - 22;
  EXPECT_EQ(Le16(zip, end + 8), 3);
  // The names are 12, 12 and 11 bytes long, so the directory takes 138 + 35 = 173 bytes.
  EXPECT_EQ(Le32(zip, end + 12), 3 * 46 + 12 + 12 + 11);
  // The directory must end exactly where the end record begins, so its start follows from the two
  // sizes.
  EXPECT_EQ(Le32(zip, end + 16), zip.size() - 22 - Le32(zip, end + 12));
}

TEST(ZipWriter, AFileLargerThanOneReadPieceIsOneDeflateStream) {
  // Compressing in pieces gives the bytes of compress2 minus its 2-byte header and 4-byte
  // trailer.
  ScratchFolder dir;
  std::string text = RandomText(700000, 2);
  std::string source = dir.Write("big.txt", text);
  ASSERT_EQ(CreateArchive(source.c_str(), (dir / "big.zip").c_str(), kArchiveZip), 1);
  std::string zip = FileBytes(dir / "big.zip");
  // compressBound gives room for the worst case; compress2 then replaces length with the bytes
  // really used, and the checks below count on that smaller value.
  uLongf length = compressBound(text.size());
  std::string zlib(length, '\0');
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(zlib.data()), &length,
                      reinterpret_cast<const Bytef*>(text.data()), text.size(), -1),
            Z_OK);
  EXPECT_EQ(CentralRecords(zip)[0].name, "big.txt");
  EXPECT_EQ(Le32(zip, 18), length - 6);
  // The data starts after the 30 fixed header bytes and the seven of "big.txt". The comparison
  // skips the two zlib header bytes and stops before the trailer.
  EXPECT_EQ(zip.substr(30 + 7, length - 6), zlib.substr(2, length - 6));
}

TEST(ZipWriter, AnEmptyFolderGivesOnlyTheEndRecord) {
  ScratchFolder dir;
  dir.MakeFolder("empty");
  ASSERT_EQ(CreateArchive((dir / "empty").c_str(), (dir / "e.zip").c_str(), kArchiveZip), 1);
  std::string zip = FileBytes(dir / "e.zip");
  ASSERT_EQ(zip.size(), 22u);
  EXPECT_EQ(zip.substr(0, 4), std::string("PK\5\6"));
  // With no entries, the counts, the directory size, its offset and the comment length are all
  // zero.
  EXPECT_EQ(zip.substr(4), std::string(18, '\0'));
}

TEST(ZipWriter, NonAsciiNamesSetTheUtf8Flag) {
  ScratchFolder dir;
  dir.Write("docs/grüße.txt", "x");
  dir.Write("docs/plain.txt", "y");
  ASSERT_EQ(CreateArchive((dir / "docs").c_str(), (dir / "d.zip").c_str(), kArchiveZip), 1);
  std::string zip = FileBytes(dir / "d.zip");
  std::vector<CentralRecord> records = CentralRecords(zip);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "docs/grüße.txt");
  // Bit 11 says that the name is UTF-8. It must agree in the central and the local header, and it
  // is set per entry: the plain name beside it keeps flags of 0.
  EXPECT_EQ(records[0].flags, 0x800);
  EXPECT_EQ(Le16(zip, records[0].offset + 6), 0x800);
  EXPECT_EQ(records[1].flags, 0);
}

TEST(ZipWriter, AFolderEntersUnderTheNameItWasGiven) {
  ScratchFolder dir;
  dir.Write("docs/a.txt", "a");
  // A link given as the source itself is followed, and its own name becomes the prefix, not that
  // of the folder it points to.
  fs::create_directory_symlink(dir / "docs", dir / "alias");
  const std::pair<std::string, std::string> cases[] = {
      {"docs/", "docs/a.txt"}, {"docs/.", "docs/a.txt"}, {"alias", "alias/a.txt"}};
  for (const auto& [source, name] : cases) {
    ASSERT_EQ(CreateArchive((dir / source).c_str(), (dir / "n.zip").c_str(), kArchiveZip), 1);
    std::vector<CentralRecord> records = CentralRecords(FileBytes(dir / "n.zip"));
    ASSERT_EQ(records.size(), 1u) << source;
    EXPECT_EQ(records[0].name, name) << source;
  }
}

TEST(ZipWriter, LinksInsideTheFolderAreFollowedOnlyToFilesAndOnlyWhenAsked) {
  // A link to a folder could lead round in a circle, or anywhere: it is passed over.
  ScratchFolder dir;
  std::string target = dir.Write("elsewhere.txt", "linked");
  dir.Write("docs/a.txt", "a");
  fs::create_symlink(target, dir / "docs/file-link");
  // A link without a target is passed over under both settings and does not turn the result into a
  // failure.
  fs::create_symlink(dir / "missing", dir / "docs/dangling");
  fs::create_directory_symlink(dir / "docs", dir / "docs/loop");
  const std::pair<FileLinks, std::vector<std::string>> cases[] = {
      {FileLinks::kFollow, {"docs/a.txt", "docs/file-link"}},
      {FileLinks::kSkip, {"docs/a.txt"}},
  };
  for (const auto& [links, expected] : cases) {
    Archive archive;
    archive.SetFileLinks(links);
    ASSERT_EQ(archive.CreateZip((dir / "docs").c_str(), (dir / "l.zip").c_str(), -1), 1);
    std::vector<std::string> names;
    for (const CentralRecord& r : CentralRecords(FileBytes(dir / "l.zip"))) names.push_back(r.name);
    EXPECT_EQ(names, expected);
  }
}

TEST(ZipWriter, TheArchiveInsideTheFolderIsNotPackedIntoItself) {
  ScratchFolder dir;
  dir.Write("docs/a.txt", "a");
  // The output lies in the folder being packed, so the walk can come across it; the listing must
  // still hold a.txt alone.
  std::string zipPath = dir / "docs/self.zip";
  ASSERT_EQ(CreateArchive((dir / "docs").c_str(), zipPath.c_str(), kArchiveZip), 1);
  std::vector<CentralRecord> records = CentralRecords(FileBytes(zipPath));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "docs/a.txt");
}

TEST(ZipWriter, APatternGivesItsMatchesWithoutPrefix) {
  ScratchFolder dir;
  dir.Write("docs/a.txt", "a");
  dir.Write("docs/b.txt", "b");
  dir.Write("docs/c.png", "c");
  dir.Write("docs/t.txt.d/inner", "i");
  // The pattern matches a.txt, b.txt and the folder t.txt.d but not c.png. A matched folder gets
  // an entry of its own and brings its contents, all without the docs/ prefix.
  std::string pattern = dir / "docs/*.txt*";
  ASSERT_EQ(CreateArchive(pattern.c_str(), (dir / "p.zip").c_str(), kArchiveZip), 1);
  std::vector<std::string> names;
  for (const CentralRecord& r : CentralRecords(FileBytes(dir / "p.zip"))) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "t.txt.d/", "t.txt.d/inner"}));
}

TEST(ZipWriter, FailuresLeaveNoArchive) {
  ScratchFolder dir;
  std::string zipPath = dir.Write("out.zip", "an older archive");
  ArchiveStatus same;
  // Source and target are the same file, which has to be noticed before the target is opened for
  // writing, or the source would be emptied.
  EXPECT_EQ(CreateArchive(zipPath.c_str(), zipPath.c_str(), kArchiveZip, &same), 0);
  EXPECT_EQ(same.code, 215);
  EXPECT_EQ(FileBytes(zipPath), "an older archive");  // the source is left alone

  dir.Write("docs/a.txt", "a");
  std::string locked = dir.Write("docs/locked.txt", "secret");
  struct Case {
    std::string source;
    int code;
  };
  // A missing source and a pattern that matches nothing share one code.
  std::vector<Case> cases = {{dir / "missing", 214}, {dir / "docs/*.none", 214}};
  if (::geteuid() != 0) {  // root opens any file
    ::chmod(locked.c_str(), 0);
    // The folder also holds a readable a.txt, so this case shows that one file that cannot be
    // opened fails the whole archive.
    cases.push_back({dir / "docs", 211});
  }
  for (const Case& c : cases) {
    // The older archive is put back for each case because a failed run is expected to remove it,
    // unlike the refusal above.
    dir.Write("out.zip", "an older archive");
    ArchiveStatus status;
    EXPECT_EQ(CreateArchive(c.source.c_str(), zipPath.c_str(), kArchiveZip, &status), 0);
    EXPECT_EQ(status.code, c.code) << c.source;
    EXPECT_FALSE(status.text.empty());
    EXPECT_FALSE(fs::exists(zipPath)) << c.source;
  }
}
