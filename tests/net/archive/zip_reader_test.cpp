/*
 * Each test builds a small zip in memory from fixture entries, writes it into a scratch folder,
 * extracts it and then compares the return value, the status code and the resulting tree with
 * fixed expectations. The archives range from well-formed ones to ones with hostile names, wrong
 * checksums or sizes, cut ends and oversized contents. Most tests go through one helper that calls
 * ExtractArchive; the limit tests also use an Archive object, since the limit must be set on it
 * before extraction. A return of 1 means success and 0 failure, with the code telling which check
 * stopped it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "net/archive/archive.h"
#include "tests/net/archive/archive_fixtures.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The archive always goes to in.zip in the scratch folder, so a second call in one test overwrites
// the first archive while the targets of earlier calls stay. The target is relative to that
// folder, and a null status means the caller looks only at the return value.
int Extract(const ScratchFolder& dir, const std::string& zip, const std::string& target,
            ArchiveStatus* status = nullptr) {
  std::string path = dir.Write("in.zip", zip);
  return ExtractArchive(path.c_str(), (dir / target).c_str(), kArchiveZip, status);
}

}  // namespace

TEST(ZipReader, ExtractsStoredDeflatedAndDescriptorEntries) {
  ScratchFolder dir;
  // A run of 70000 equal bytes deflates to very little, so the extracted file is far larger than
  // the data read for it.
  std::string text(70000, 'q');
  ZipFixtureEntry emptyDeflated{"empty.txt", ""};  // two bytes of deflate for nothing
  // The list pairs both methods with both descriptor forms. With a descriptor the sizes follow the
  // data, and the stored entry is the hard case because stored data does not mark its own end.
  std::string zip = MakeZip({{"stored.txt", "as it is", false},
                             {"deflated.txt", text},
                             ZipFixtureEntry("d/sig.txt", text).WithDescriptor(true),
                             ZipFixtureEntry("d/nosig.txt", "short").WithDescriptor(false),
                             ZipFixtureEntry("d/stored.txt", "plain", false).WithDescriptor(false),
                             emptyDeflated,
                             {"folder/inner/", "", false},
                             {"back\\slash.txt", "b"}});
  ArchiveStatus status;
  ASSERT_EQ(Extract(dir, zip, "out", &status), 1) << status.text;
  EXPECT_EQ(FileBytes(dir / "out/stored.txt"), "as it is");
  EXPECT_EQ(FileBytes(dir / "out/deflated.txt"), text);
  EXPECT_EQ(FileBytes(dir / "out/d/sig.txt"), text);
  EXPECT_EQ(FileBytes(dir / "out/d/nosig.txt"), "short");
  EXPECT_EQ(FileBytes(dir / "out/d/stored.txt"), "plain");
  EXPECT_TRUE(fs::is_regular_file(dir / "out/empty.txt"));
  EXPECT_TRUE(fs::is_directory(dir / "out/folder/inner"));
  EXPECT_EQ(FileBytes(dir / "out/back/slash.txt"), "b");
  // The DOS time 2024-06-15 12:00 is local time.
  std::tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 5 mean June 2024. The -1 below lets
  // mktime work out whether daylight saving applies, which keeps the expected value right in any
  // time zone.
  local.tm_year = 124, local.tm_mon = 5, local.tm_mday = 15, local.tm_hour = 12;
  local.tm_isdst = -1;
  struct stat st {};
  ASSERT_EQ(::stat((dir / "out/deflated.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, std::mktime(&local));
}

TEST(ZipReader, NamesThatCouldLeadOutsideAreSkipped) {
  ScratchFolder dir;
  std::vector<ZipFixtureEntry> entries;
  // The names cover parent steps, absolute paths and a drive prefix, with both kinds of slash, and
  // a control character. The last one, a/../x, would stay inside the target but is skipped too: a
  // parent step is enough.
  for (const char* name : {"../x.txt", "/x.txt", "\\x.txt", "c:x.txt", "a/../../x.txt",
                           "a\\..\\..\\x.txt", "bad\x01name", "..", "a/../x"})
    entries.push_back({name, "evil"});
  // The explicit length 5 keeps the NUL inside the name; built from the literal alone, the string
  // would end after "nul".
  entries.push_back({std::string("nul\0x", 5), "evil"});
  entries.push_back({"kept.txt", "good"});
  // Skipping names is no failure, so the result is still 1. The target lies two levels down so
  // that a file escaping by one parent step, such as ../x.txt, would show up in deep and be caught
  // by the next check.
  ASSERT_EQ(Extract(dir, MakeZip(entries), "deep/out"), 1);
  EXPECT_EQ(TreeOf(dir / "deep"), (std::vector<std::string>{"out", "out/kept.txt"}));
  EXPECT_EQ(TreeOf(dir.path()), (std::vector<std::string>{"deep", "deep/out", "deep/out/kept.txt",
                                                          "in.zip"}));
}

TEST(ZipReader, DotComponentsAreDropped) {
  ScratchFolder dir;
  ASSERT_EQ(Extract(dir, MakeZip({{"./", ""}, {"./x.txt", "x"}, {"a/./y.txt", "y"}}), "out"), 1);
  EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::string>{"a", "a/y.txt", "x.txt"}));
}

TEST(ZipReader, KeepsWhatTheTargetHeld) {
  // Only the file of the entry's own name is replaced: the folder around it keeps the rest.
  ScratchFolder dir;
  dir.Write("out/docs/old.txt", "old");
  dir.Write("out/docs/a.txt", "before");
  ASSERT_EQ(Extract(dir, MakeZip({{"docs/a.txt", "after"}, {"docs/new.txt", "new"}}), "out"), 1);
  EXPECT_EQ(FileBytes(dir / "out/docs/old.txt"), "old");
  EXPECT_EQ(FileBytes(dir / "out/docs/a.txt"), "after");
  EXPECT_EQ(FileBytes(dir / "out/docs/new.txt"), "new");
}

TEST(ZipReader, NeverWritesThroughALinkInTheTarget) {
  ScratchFolder dir;
  std::string outside = dir.Write("outside/file.txt", "precious");
  dir.MakeFolder("out");
  fs::create_directory_symlink(dir / "outside", dir / "out/docs");
  fs::create_symlink(outside, dir / "out/leaf.txt");
  // The names reach a link in different ways: an existing file and a new file behind a folder
  // link, a link as the last component, and a folder to be made behind a link.
  for (const char* name : {"docs/file.txt", "docs/new.txt", "leaf.txt", "docs/sub/"}) {
    ArchiveStatus status;
    EXPECT_EQ(Extract(dir, MakeZip({{name, "evil"}}), "out", &status), 0) << name;
    EXPECT_EQ(status.code, 264) << name;
  }
  EXPECT_EQ(TreeOf(dir / "outside"), (std::vector<std::string>{"file.txt"}));
  EXPECT_EQ(FileBytes(outside), "precious");
  EXPECT_TRUE(fs::is_symlink(dir / "out/leaf.txt"));
}

TEST(ZipReader, ADamagedEntryIsRemovedAndTheOldFileStays) {
  std::string text(5000, 'z');
  std::string damaged = RawDeflate(text);
  // Flipping bits in the middle of the deflate stream leaves its length and the header fields as
  // they were.
  damaged[damaged.size() / 2] ^= 0x55;
  struct Case {
    const char* what;
    ZipFixtureEntry entry;
    int code;
  };
  ZipFixtureEntry wrongCrc{"a.txt", text};
  // One flipped bit in the CRC leaves data that inflates to the stated size, so only the checksum
  // comparison can object. That is why this case expects 262 while the size and stream faults
  // expect 261.
  wrongCrc.crc = Crc32(text) ^ 1;
  ZipFixtureEntry corrupted{"a.txt", text};
  corrupted.compressed = damaged;
  ZipFixtureEntry longer{"a.txt", text};
  longer.statedSize = 6000;
  ZipFixtureEntry shorter{"a.txt", text};
  shorter.statedSize = 4000;
  ZipFixtureEntry storedWrongCrc{"a.txt", text, false};
  storedWrongCrc.crc = 7;
  const Case cases[] = {{"wrong CRC", wrongCrc, 262},
                        {"corrupted data", corrupted, 261},
                        {"stated size too large", longer, 261},
                        {"stated size too small", shorter, 261},
                        {"stored, wrong CRC", storedWrongCrc, 262}};
  for (const Case& c : cases) {
    ScratchFolder dir;
    // Each case starts with an older a.txt in a fresh folder, so the checks can tell an untouched
    // file from one that was replaced or deleted.
    dir.Write("out/a.txt", "before");
    ArchiveStatus status;
    EXPECT_EQ(Extract(dir, MakeZip({{"first.txt", "ok"}, c.entry}), "out", &status), 0) << c.what;
    EXPECT_EQ(status.code, c.code) << c.what;
    // The exact listing also proves that no partly written file is left under another name, and
    // that first.txt, extracted before the damaged entry, is kept.
    EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::string>{"a.txt", "first.txt"})) << c.what;
    EXPECT_EQ(FileBytes(dir / "out/a.txt"), "before") << c.what;
  }
}

TEST(ZipReader, ATruncatedArchiveKeepsItsWholeEntriesAndAnswersZero) {
  ScratchFolder dir;
  std::string zip = MakeZip({{"a.txt", "first"}, {"b.txt", std::string(3000, 'b')}});
  ArchiveStatus status;
  // The first match is the name in the local header of b.txt. The name takes five of the ten
  // bytes, so the cut leaves a full header and name but only the beginning of what follows.
  std::size_t cut = zip.find("b.txt") + 10;
  EXPECT_EQ(Extract(dir, zip.substr(0, cut), "out", &status), 0);
  EXPECT_EQ(status.code, 205);
  EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::string>{"a.txt"}));
  // Cut inside the central directory: every entry before it is whole and checked, and the
  // directory is needed only for the sizes of entries with a data descriptor.
  EXPECT_EQ(Extract(dir, zip.substr(0, zip.size() - 40), "out2"), 1);
  // The end record takes 22 bytes, so removing 40 also takes the last 18 bytes of the directory,
  // yet both files come out.
  EXPECT_EQ(TreeOf(dir / "out2"), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(ZipReader, ArchivesWithoutEntriesOrWithStrangeHeadersAnswerZero) {
  ScratchFolder dir;
  std::string junk = MakeZip({{"a.txt", "x"}});
  // The first four bytes are the signature of the first local header; after this they still begin
  // with PK but name no known record.
  junk.replace(0, 4, "PK\7\7");
  struct Case {
    std::string zip;
    int code;
  };
  const Case cases[] = {{MakeZip({}), 271}, {junk, 217}, {"", 208}};
  for (const Case& c : cases) {
    ArchiveStatus status;
    EXPECT_EQ(Extract(dir, c.zip, "out", &status), 0);
    EXPECT_EQ(status.code, c.code);
  }
  EXPECT_TRUE(TreeOf(dir / "out").empty());
}

TEST(ZipReader, ABombIsStoppedAtTheLimit) {
  ScratchFolder dir;
  // Inflates to 64 MiB from about 64 KiB; the limit of this extraction is 1 MiB.
  ZipFixtureEntry zeros{"zeros.bin", std::string(64 << 20, '\0')};
  std::string path = dir.Write("bomb.zip", MakeZip({zeros}));
  Archive archive;
  // The limit belongs to the Archive object and must be set before ExtractZip, which is why the
  // helper is not used here.
  archive.SetExtractionLimit(1 << 20);
  EXPECT_EQ(archive.ExtractZip(path.c_str(), (dir / "out").c_str()), 0);
  EXPECT_EQ(archive.status().code, 263);
  EXPECT_TRUE(TreeOf(dir / "out").empty());

  // Entries claiming 3 GiB each: the second claim passes the default 4 GiB before anything is
  // written, and the first does not inflate to its claim.
  ZipFixtureEntry claim{"claim.bin", "tiny"};
  // The unsigned literal matters: 3 GiB is 3221225472, more than a signed 32-bit int can hold.
  claim.statedSize = 3u << 30;
  ArchiveStatus status;
  EXPECT_EQ(Extract(dir, MakeZip({claim}), "out", &status), 0);
  EXPECT_EQ(status.code, 261);
  Archive twice;
  // The limit counts the whole archive, not each entry: "xy" uses up exactly 2 bytes and is
  // allowed, then the single byte of b makes 3 and stops the extraction. The file finished before
  // that stays.
  twice.SetExtractionLimit(2);
  ASSERT_EQ(twice.ExtractZip(dir.Write("two.zip", MakeZip({{"a", "xy"}, {"b", "z"}})).c_str(),
                             (dir / "out").c_str()),
            0);
  EXPECT_EQ(twice.status().code, 263);
  EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::string>{"a"}));
}
