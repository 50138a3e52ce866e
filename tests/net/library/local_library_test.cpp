/*
 * Lists folders of the local computer through LibraryClient and checks which entries appear and
 * with what attributes. The fixture's library record plays the upload target: its accepted types,
 * size limit and upload flags decide which files are offered. Image mode also reads each picture's
 * header for its width and height, so the helpers at the top build just enough of each format for
 * that. The tests at the end call the header reader directly, without a client.
 */
#include "net/library/local_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "foundation/services/process_values.h"
#include "net/library/image_header.h"
#include "net/library/library_client.h"
#include "platform/system/file_system.h"
#include "platform/xml/xml_document.h"
#include "tests/support/scratch_folder.h"

namespace {

// These four write a number as bytes, most or least significant byte first, cutting off what does
// not fit. Be32(70000), for example, gives 00 01 11 70, since 70000 is 0x11170.
std::string Be16(unsigned v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Be32(unsigned long v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }
std::string Le32(unsigned long v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// A JPEG start, an APP0 segment, the frame header and `tail` bytes after it.
std::string Jpeg(unsigned width, unsigned height, std::size_t tail = 32) {
  // The frame header holds the height before the width. Without a tail the result is 41 bytes
  // long, and the frame marker stands at offset 20. The explicit lengths on the strings are needed
  // because the bytes contain zeros.
  std::string bytes = "\xFF\xD8";
  bytes += "\xFF\xE0" + Be16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
  bytes += "\xFF\xC0" + Be16(17) + "\x08" + Be16(height) + Be16(width) + std::string(12, '\x01');
  return bytes + std::string(tail, '\0');
}
std::string Png(unsigned long width, unsigned long height) {
  // The signature, chunk length and chunk name fill 16 bytes, so the width starts at offset 16 and
  // the height at 20.
  return std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + Be32(width) + Be32(height) +
         std::string(8, '\0');
}
std::string Gif(unsigned width, unsigned height) {
  return "GIF89a" + Le16(width) + Le16(height) + std::string(8, '\0');
}
std::string Bmp(unsigned long width, unsigned long height) {
  // Puts the width at offset 18 and the height at 22, four bytes each, low byte first.
  return "BM" + std::string(16, '\0') + Le32(width) + Le32(height) + std::string(8, '\0');
}

class LocalLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessValues::tempFolder = scratch.MakeFolder("tmp").c_str();
    library = LibraryServiceInfo::ForURL("http://127.0.0.1:9/img");
    // One of the upload flags must be on, or no file would be listed at all.
    library.uploadToRootContainerEnabled = 1;
    AcceptedTypeInfo pictures;
    pictures.objectType = "image";
    pictures.physicalTypes = {"jpg", "png", "gif", "bmp", "txt"};
    library.acceptedTypes.push_back(pictures);
    folder = scratch.MakeFolder("pics");
  }
  // The values are static and outlive the fixture, so they are reset before the next test.
  void TearDown() override { ProcessValues::Reset(); }

  // The folder listed through the library client, as the browser lists it.
  std::vector<LibraryItem> List(const std::string& path, int mode = library_modes::kImage) {
    // An empty URL makes the client list the computer itself, which works here without a control.
    LibraryServiceInfo computer = LibraryServiceInfo::ForURL("");
    LibraryClient client(nullptr, mode);
    client.currentLocation = &computer;
    client.locations = {&library};
    client.localRoots = roots;
    BrowseTarget target;
    target.path = path.c_str();
    // An empty path becomes a null target, meaning the top level. EXPECT is used because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(client.ShowList(path.empty() ? nullptr : &target), 1);
    return client.browseItems;
  }
  // Returns a pointer into the given list, valid only until that list is changed or reassigned, or
  // null when no label matches.
  static const LibraryItem* Find(const std::vector<LibraryItem>& items, const std::string& label) {
    for (const LibraryItem& item : items)
      if (item.label == label.c_str()) return &item;
    return nullptr;
  }
  // A missing attribute gives an empty string, the same as an attribute with an empty value.
  static CString Attribute(const LibraryItem& item, const char* name) {
    for (const ItemValuePair& pair : item.attributes)
      if (pair.name == name) return pair.value;
    return CString();
  }

  ScratchFolder scratch;
  LibraryServiceInfo library;
  LocalRoots roots;
  std::string folder;
};

TEST_F(LocalLibrary, TheTopLevelListsTheRootsThenTheSpecialFolders) {
  roots.drives = {"/", scratch.path() + "/", "/tmp/"};
  roots.desktop = scratch.MakeFolder("Desktop");
  roots.documents = scratch.MakeFolder("Documents");
  std::vector<LibraryItem> items = List("");
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].path, "/");
  EXPECT_EQ(items[1].path, (scratch.path() + "/").c_str());
  EXPECT_EQ(items[2].label, "/tmp/");
  EXPECT_EQ(items[3].label, "Desktop");
  EXPECT_EQ(items[3].path, (roots.desktop + "/").c_str());
  EXPECT_EQ(items[4].label, "My Documents");

  roots.desktop = scratch / "no-such-folder";
  // The desktop folder does not exist now and is left out without an error: three drives and the
  // documents folder remain.
  EXPECT_EQ(List("").size(), 4u);
}

TEST_F(LocalLibrary, PicturesAreListedByTheirHeaders) {
  scratch.Write("pics/A.JPG", Jpeg(640, 480));
  scratch.Write("pics/x.png", "just some text, not a picture at all");
  // The frame header starts within the last 10 bytes.
  scratch.Write("pics/late.jpg", Jpeg(10, 10, 0).substr(0, 29));
  scratch.Write("pics/wide.png", Png(70000, 20));
  scratch.Write("pics/g.gif", Gif(0x0102, 7));
  scratch.Write("pics/b.bmp", Bmp(0x00010005, 9));
  scratch.Write("pics/notes.txt", "text");
  std::vector<LibraryItem> items = List(folder);
  // Seven files were written. The text file, the false PNG and the JPEG cut short are left out,
  // though their extensions are accepted.
  ASSERT_EQ(items.size(), 4u);
  const LibraryItem* a = Find(items, "A.JPG");
  ASSERT_TRUE(a);
  EXPECT_EQ(Attribute(*a, "src"), (folder + "/A.JPG").c_str());
  EXPECT_EQ(Attribute(*a, "width"), "640");
  EXPECT_EQ(Attribute(*a, "height"), "480");
  // The accepted type is "jpg", so the match ignores case while the item keeps the file's own
  // spelling.
  EXPECT_EQ(a->extension, "JPG");
  ASSERT_EQ(a->properties.size(), 2u);
  EXPECT_EQ(a->properties[0].value, std::to_string(Jpeg(640, 480).size()).c_str());
  EXPECT_EQ(a->properties[1].value.GetLength(), 17);  // yy-mm-dd hh:mm:ss
  // Only the low 16 bits of the stored width are used: 70000 is 0x11170, and 0x1170 is 4464. The
  // bitmap's 0x00010005 becomes 5 in the same way.
  EXPECT_EQ(Attribute(*Find(items, "wide.png"), "width"), "4464");
  EXPECT_EQ(Attribute(*Find(items, "g.gif"), "width"), "258");
  EXPECT_EQ(Attribute(*Find(items, "b.bmp"), "width"), "5");
  EXPECT_FALSE(Find(items, "x.png"));
  // Its 29 bytes do reach the end of the width field, but the marker at offset 20 is only 9 bytes
  // from the end, so the file counts as having no size.
  EXPECT_FALSE(Find(items, "late.jpg"));

  // Another mode lists every accepted file, pictures by href.
  items = List(folder, library_modes::kAttachment);
  EXPECT_EQ(items.size(), 7u);
  EXPECT_EQ(Attribute(*Find(items, "notes.txt"), "href"), (folder + "/notes.txt").c_str());
}

TEST_F(LocalLibrary, OnlyFilesSomeLocationTakesAreListed) {
  scratch.Write("pics/big.txt", std::string(100, 'x'));
  scratch.Write("pics/small.txt", "x");
  scratch.Write("pics/tool.exe", "x");
  library.maxUploadSize = 10;
  std::vector<LibraryItem> items = List(folder, library_modes::kAttachment);
  // big.txt exceeds the limit of 10 bytes, and "exe" is not among the accepted types.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].label, "small.txt");
  // A limit of 0 means no limit, so big.txt comes back.
  library.maxUploadSize = 0;
  EXPECT_EQ(List(folder, library_modes::kAttachment).size(), 2u);
  library.acceptedTypes[0].physicalTypes = {"*"};
  EXPECT_EQ(List(folder, library_modes::kAttachment).size(), 3u);
  library.uploadToRootContainerEnabled = 0;
  EXPECT_TRUE(List(folder, library_modes::kAttachment).empty());
  // Uploading to sub containers is allowed again, but a location without a URL takes no files.
  library.uploadToSubContainerEnabled = 1;
  library.URL.Empty();
  EXPECT_TRUE(List(folder, library_modes::kAttachment).empty());
}

TEST_F(LocalLibrary, NamesRoundTripAndHostileEntriesStayOut) {
  scratch.MakeFolder("pics/a&b <c>");
  scratch.MakeFolder("pics/\xC3\xA9t\xC3\xA9");
  scratch.Write("pics/\xE6\x97\xA5\xE6\x9C\xAC.png", Png(3, 4));
  scratch.Write("pics/.hidden.png", Png(3, 4));
  scratch.MakeFolder("pics/.ssh");
  scratch.Write("pics/bad\xFF.png", Png(3, 4));
  scratch.Write("pics/bell\x07.png", Png(3, 4));
  // Opening a pipe for reading blocks until a writer appears, so a listing that tried to read this
  // one's header would hang; the time check below guards against that.
  ASSERT_EQ(::mkfifo((folder + "/x.png").c_str(), 0600), 0);
  const std::string outside = scratch.Write("secret.png", Png(3, 4));
  // Links are judged by where they lead: this one and "up" point outside the listed folder and are
  // left out, while "inner" points to a folder within it and stays.
  ASSERT_EQ(::symlink(outside.c_str(), (folder + "/out.png").c_str()), 0);
  ASSERT_EQ(::symlink(scratch.path().c_str(), (folder + "/up").c_str()), 0);
  ASSERT_EQ(::symlink((folder + "/a&b <c>").c_str(), (folder + "/inner").c_str()), 0);

  const auto start = std::chrono::steady_clock::now();
  std::vector<LibraryItem> items = List(folder);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  std::vector<std::string> labels;
  for (const LibraryItem& item : items) labels.push_back(item.label.str());
  // Directory order is not fixed, so the labels are sorted before they are compared.
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"a&b <c>", "inner", "\xC3\xA9t\xC3\xA9",
                                               "\xE6\x97\xA5\xE6\x9C\xAC.png"}));
  EXPECT_EQ(Find(items, "a&b <c>")->path, (folder + "/a&b <c>").c_str());
  EXPECT_EQ(Attribute(*Find(items, "\xE6\x97\xA5\xE6\x9C\xAC.png"), "src"),
            (folder + "/\xE6\x97\xA5\xE6\x9C\xAC.png").c_str());

  // The listing is UTF-8 with its declaration, and the folder is escaped in it.
  CString response;
  // The response receives the path of a file holding the listing, not the listing itself, so it is
  // read back below.
  ASSERT_EQ(LocalLibraryBrowse(folder.c_str(), response, "Desktop", "Documents", true, {&library},
                               roots),
            1);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(response.str(), bytes));
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
  EXPECT_NE(bytes.find("<label>a&amp;b &lt;c&gt;</label>"), std::string::npos);
  XmlDocument document = XmlDocument::Create();
  EXPECT_TRUE(document.loadBytes(bytes));
}

TEST_F(LocalLibrary, AFolderThatCannotBeReadListsNothing) {
  // List itself expects ShowList to return 1, so a missing folder is an empty listing and not a
  // failure.
  EXPECT_TRUE(List(scratch / "missing").empty());
}

TEST(ImageHeader, PackedValuesStayInsideTheirBytes) {
  const unsigned char bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05};
  // The last argument selects the format: 0 and 1 read two and four bytes with the low byte first,
  // 2 and 3 the same widths with the high byte first.
  EXPECT_EQ(ReadPackedValue(bytes, 0, 5, 0), 0x0201u);
  EXPECT_EQ(ReadPackedValue(bytes, 1, 5, 1), 0x05040302u);
  EXPECT_EQ(ReadPackedValue(bytes, 0, 5, 2), 0x0102u);
  EXPECT_EQ(ReadPackedValue(bytes, 1, 5, 3), 0x02030405u);
  // Two bytes from offset 4 would end at 6, past the length of 5, so the result is 0. Negative
  // offsets and a null buffer give 0 as well.
  EXPECT_EQ(ReadPackedValue(bytes, 4, 5, 0), 0u);
  EXPECT_EQ(ReadPackedValue(bytes, 2, 5, 1), 0u);
  EXPECT_EQ(ReadPackedValue(bytes, -1, 5, 0), 0u);
  EXPECT_EQ(ReadPackedValue(bytes, 0, 1, 2), 0u);
  EXPECT_EQ(ReadPackedValue(nullptr, 0, 5, 0), 0u);
}

TEST(ImageHeader, ShortAndStrangeFilesGiveNoSize) {
  ScratchFolder scratch;
  // Starting at 9 shows that a failed read sets the width to 0 and does not just leave it alone,
  // while the file size is still reported.
  unsigned long width = 9, height = 9;
  unsigned long long size = 9;
  int type = 9;
  // An empty file, a frame marker with nothing after it, a run of fill bytes with no marker to end
  // it, and a valid JPEG placed after 5000 other bytes.
  for (const std::string& bytes : {std::string(), std::string("\xFF\xD8\xFF\xC0", 4),
                                   std::string("\xFF\xD8\xFF") + std::string(20, '\xFF'),
                                   std::string(5000, 'a') + Jpeg(1, 1)}) {
    const std::string file = scratch.Write("f.jpg", bytes);
    EXPECT_EQ(ReadImageFileSize(file, width, height, size, type), 0) << bytes.size();
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(size, bytes.size());
  }
  EXPECT_EQ(ReadImageFileSize(scratch.path(), width, height, size, type), 0);
  const std::string jpeg = scratch.Write("ok.jpg", Jpeg(300, 200));
  EXPECT_EQ(ReadImageFileSize(jpeg, width, height, size, type), 1);
  EXPECT_EQ(type, image_types::kJpeg);
  EXPECT_EQ(width, 300u);
  EXPECT_EQ(height, 200u);
}

}  // namespace
