/*
 * Checks the file readers, the path tests, the creation of folders and the sorting of fixed-size
 * strings, with files made in a scratch folder for each test. The readers return 1 on success; on
 * failure they return 0 and leave the output as it was. Text files are decoded by their byte order
 * mark if they have one, otherwise as UTF-8, and as Windows-1252 when the bytes are not valid
 * UTF-8.
 */
#include "foundation/file_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/str_buf.h"
#include "foundation/text_helpers.h"
#include "platform/bstr.h"
#include "platform/text_encoding.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Takes the length from the BSTR, so a zero unit inside the text would not hide what follows it. A
// null BSTR counts as empty text, and the string is freed here because the caller owns it.
std::u16string ReadAsText(const std::string& file) {
  BSTR text = nullptr;
  EXPECT_EQ(ReadTextFileToBstr(file.c_str(), text), 1);
  std::u16string result = text ? std::u16string(text, SysStringLen(text)) : u"";
  SysFreeString(text);
  return result;
}

}  // namespace

TEST(ReadTextFileToBstr, HonoursMarksAndFallsBackToWindows1252) {
  ScratchFolder dir;
  // Contents with zero bytes carry an explicit length, or they would be cut at the first zero. In
  // the odd case the five bytes are the mark, one whole unit and a lone byte that is dropped. In
  // the Windows-1252 case 0x80 cannot start a UTF-8 sequence, so the whole file falls back to the
  // table, where the undefined 0x81 keeps its value.
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"utf16le", std::string("\xFF\xFEh\0i\0", 6), u"hi"},
      {"utf16be", std::string("\xFE\xFF\0h\0i", 6), u"hi"},
      {"utf16 stops at a zero unit", std::string("\xFF\xFEh\0\0\0i\0", 8), u"h"},
      {"utf16 odd last byte", std::string("\xFF\xFEh\0i", 5), u"h"},
      {"plain", "hello", u"hello"},
      {"utf8 mark dropped", "\xEF\xBB\xBF" "caf\xC3\xA9", u"caf\u00E9"},
      {"utf8 without mark", "\xE2\x82\xAC 5", u"\u20AC 5"},
      {"windows-1252", "\x80 caf\xE9 \x81", u"\u20AC caf\u00E9 \u0081"},
      {"empty", "", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAsText(dir.Write(c.name, c.bytes)), c.text) << c.name;

  BSTR untouched = nullptr;
  EXPECT_EQ(ReadTextFileToBstr((dir / "missing").c_str(), untouched), 0);
  EXPECT_EQ(untouched, nullptr);
  EXPECT_EQ(ReadTextFileToBstr(dir.path().c_str(), untouched), 0);  // a folder is no file
}

TEST(Windows1252, OneTableDecodesForTextFilesAndLoneBytes) {
  ScratchFolder dir;
  EXPECT_EQ(Windows1252ToUnicode(0x80), u'\u20AC');
  EXPECT_EQ(Windows1252ToUnicode(0x9F), u'\u0178');
  EXPECT_EQ(Windows1252ToUnicode(0x8D), u'\u008D');  // undefined: Latin-1
  EXPECT_EQ(Windows1252ToUnicode(0xE9), u'\u00E9');
  // A single byte from 0x80 up is never valid UTF-8, so both the file reader and MakeValidUtf8
  // have to fall back to the table for all 128 values.
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const char16_t expected = Windows1252ToUnicode(static_cast<unsigned char>(b));
    EXPECT_EQ(ReadAsText(dir.Write("byte", byte)), std::u16string(1, expected)) << b;
    EXPECT_EQ(MakeValidUtf8(byte), Utf16ToUtf8(std::u16string(1, expected))) << b;
  }
}

TEST(ReadFileToString, ReadsExactBytesAndLeavesTheStringOnFailure) {
  ScratchFolder dir;
  // The old content shows that an empty file is a success that clears the string, not a failure
  // that leaves it.
  StrBuf text("old");
  EXPECT_EQ(ReadFileToString(dir.Write("empty", "").c_str(), text), 1);
  EXPECT_EQ(text.GetLength(), 0);

  // The zero byte in the middle must not end the content: all three bytes arrive.
  EXPECT_EQ(ReadFileToString(dir.Write("bin", std::string("a\0b", 3)).c_str(), text), 1);
  ASSERT_EQ(text.GetLength(), 3);
  EXPECT_EQ(text.GetAt(2), 'b');

  StrBuf kept("kept");
  EXPECT_EQ(ReadFileToString((dir / "missing").c_str(), kept), 0);
  // Neither a pipe without a writer nor an endless device may hang the reader.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(ReadFileToString((dir / "pipe").c_str(), kept), 0);
  EXPECT_EQ(ReadFileToString("/dev/zero", kept), 0);
  EXPECT_EQ(ReadFileToString(nullptr, kept), 0);
  // A (sparse) file too large for a string fails without being read.
  std::string huge = dir / "huge";
  // 3 GiB is more than a signed 32-bit length can hold. The sparse file takes almost no disk
  // space, and the check is left out where the file system refuses the size.
  if (truncate(dir.Write("huge", "").c_str(), 3LL << 30) == 0) {
    EXPECT_EQ(ReadFileToString(huge.c_str(), kept), 0);
  }
  EXPECT_TRUE(kept.Equals("kept"));
}

TEST(FileExists, TakesNamesLiterally) {
  ScratchFolder dir;
  dir.Write("a*", "x");
  // As patterns, both "a?" and "[a]b" would match this file, so the false answers below show that
  // names are not expanded.
  dir.Write("ab", "x");
  EXPECT_TRUE(FileExists((dir / "a*").c_str()));
  // A folder counts as existing too.
  EXPECT_TRUE(FileExists(dir.path().c_str()));
  EXPECT_FALSE(FileExists((dir / "a?").c_str()));  // no wildcard match of "ab"
  EXPECT_FALSE(FileExists((dir / "[a]b").c_str()));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(nullptr));
}

TEST(IsDirectory, TrailingSeparatorCountsWithoutLooking) {
  ScratchFolder dir;
  std::string file = dir.Write("f", "x");
  std::string sub = dir.MakeFolder("sub");
  EXPECT_TRUE(IsDirectory(sub.c_str()));
  EXPECT_FALSE(IsDirectory(file.c_str()));
  // A slash or backslash at the end is enough for true, even when nothing of that name exists.
  EXPECT_TRUE(IsDirectory((dir / "missing/").c_str()));
  EXPECT_TRUE(IsDirectory("missing\\"));
  EXPECT_FALSE(IsDirectory((dir / "missing").c_str()));
  // A path ending in "." or ".." is answered with false, although the disk has a folder there.
  EXPECT_FALSE(IsDirectory((sub + "/.").c_str()));
  EXPECT_FALSE(IsDirectory(".."));
  EXPECT_FALSE(IsDirectory(""));
  EXPECT_FALSE(IsDirectory(nullptr));
}

TEST(GetFileExtensionBuf, TextAfterTheLastDot) {
  // The last dot of the whole string counts, with no regard to separators, so "a.b/c" gives "b/c".
  // A name without a dot empties the output instead of keeping the previous case's text.
  struct Case {
    const char* name;
    const char* extension;
  } cases[] = {{"a.css", "css"}, {"a.tar.gz", "gz"}, {"a.b/c", "b/c"}, {"abc", ""},
               {"a.", ""},       {".hidden", "hidden"}};
  std::string out = "stale";
  for (const Case& c : cases) {
    GetFileExtensionBuf(c.name, out);
    EXPECT_EQ(out, c.extension) << c.name;
  }
  // 5000 characters show that the extension is not cut to a fixed buffer size.
  std::string longName = "x." + std::string(5000, 'e');
  GetFileExtensionBuf(longName.c_str(), out);
  EXPECT_EQ(out.size(), 5000u);
  GetFileExtensionBuf(nullptr, out);
  EXPECT_EQ(out, "");
}

TEST(CreateDirectoryPath, CreatesEveryFolderAlongThePath) {
  ScratchFolder dir;
  std::string deep = dir / "x/y/z";
  EXPECT_TRUE(CreateDirectoryPath(deep.c_str(), 0));
  EXPECT_TRUE(fs::is_directory(dir / "x"));
  EXPECT_TRUE(fs::is_directory(dir / "x/y"));
  EXPECT_TRUE(fs::is_directory(deep));

  dir.Write("x/y/z/kept", "1");
  // Doubled and trailing separators are passed over, and folders that already exist count as
  // success and keep their files.
  EXPECT_TRUE(CreateDirectoryPath((dir / "x//y/z/").c_str(), 0));
  EXPECT_TRUE(fs::exists(dir / "x/y/z/kept"));

  // A plain file in the place of a folder stops the creation.
  dir.Write("blocker", "a file");
  EXPECT_FALSE(CreateDirectoryPath((dir / "blocker/sub").c_str(), 0));
  EXPECT_FALSE(CreateDirectoryPath("", 0));
}

TEST(SortFixedStrings, SortsSlotsByBytes) {
  // Five slots of 8 bytes, where "abcdefg" and its zero fill one exactly. Byte order puts "B"
  // (0x42) before "a" (0x61).
  char slots[5][8] = {"b", "B", "\xC3\xA9", "a", "abcdefg"};
  SortFixedStrings(&slots[0][0], 5, 8);
  EXPECT_STREQ(slots[0], "B");
  EXPECT_STREQ(slots[1], "a");
  EXPECT_STREQ(slots[2], "abcdefg");
  EXPECT_STREQ(slots[3], "b");
  EXPECT_STREQ(slots[4], "\xC3\xA9");  // bytes above 0x7F sort after ASCII

  // A string that fills its slot without a zero ends at the slot.
  char full[2][3] = {{'z', 'z', 'z'}, {'a', 0, 0}};
  SortFixedStrings(&full[0][0], 2, 3);
  EXPECT_EQ(full[0][0], 'a');
  EXPECT_EQ(std::string(full[1], 3), "zzz");

  // A null table or a count of zero must simply return; there is nothing to compare afterwards.
  SortFixedStrings(nullptr, 3, 8);
  SortFixedStrings(&slots[0][0], 0, 8);
}
