// Archives made here are read by the system's zip, tar and gzip tools and by Python's modules,
// and theirs are read here.
#include <gtest/gtest.h>

#include <filesystem>

#include "net/archive/archive.h"
#include "tests/net/archive/archive_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The literal is split before the e because a hex escape takes every hex digit that follows, and
// \x9Fe would be one escape too large for a char.
const std::string kUtf8Name = "gr\xC3\xBC\xC3\x9F" "e.txt";  // grüße.txt

// A folder "src/docs" with a compressible file, a random-ish one, an empty file, an empty
// folder and a non-ASCII name.
void MakeSource(const ScratchFolder& dir) {
  std::string text;
  // The numbers run 0, 919, 838 and repeat after 1000 lines, so the text deflates well. The
  // largest product, 3999 * 7919, still fits an int.
  for (int i = 0; i < 4000; ++i) text += "line " + std::to_string(i * 7919 % 1000) + "\n";
  dir.Write("src/docs/text.txt", text);
  std::string noise;
  // Unsigned arithmetic wraps, so every run gives the same bytes, the first being 0xC6. They
  // hardly compress, and 70000 of them are more than one stored deflate block can hold.
  for (unsigned i = 0, x = 1; i < 70000; ++i) noise += static_cast<char>((x = x * 1103515245 + 12345) >> 16);
  dir.Write("src/docs/sub/noise.bin", noise);
  dir.Write("src/docs/empty.txt", "");
  dir.MakeFolder("src/docs/hollow");
  dir.Write("src/docs/" + kUtf8Name, "umlaut");
  // The mode differs from common defaults, so a reader that ignores the stored one is noticed.
  fs::permissions(dir.Write("src/docs/run.sh", "#!/bin/sh\n"), fs::perms(0750));
}

// Compares every file below two folders, and that both hold the same paths.
void ExpectSameTree(const std::string& expected, const std::string& actual) {
  // Paths are taken relative to each root and sorted, since directory iteration has no fixed
  // order. Unlike TreeOf, a missing folder throws here.
  std::vector<std::string> a, b;
  for (const auto& e : fs::recursive_directory_iterator(expected))
    a.push_back(fs::relative(e.path(), expected).string());
  for (const auto& e : fs::recursive_directory_iterator(actual))
    b.push_back(fs::relative(e.path(), actual).string());
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  // The lists are compared first because the loop below uses the paths of one tree to open files
  // in both. A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(a, b);
  for (const std::string& path : a) {
    // Folders have no bytes to compare; that they exist, empty ones included, is settled by the
    // path lists.
    if (!fs::is_regular_file(expected + "/" + path)) continue;
    EXPECT_EQ(FileBytes(expected + "/" + path), FileBytes(actual + "/" + path)) << path;
  }
}

ProgramResult Python(const std::string& script, std::vector<std::string> arguments) {
  // With -c, Python puts the caller's arguments from sys.argv[1] on, which is where the scripts
  // look for them.
  arguments.insert(arguments.begin(), {"python3", "-c", script});
  return RunProgram(arguments);
}

}  // namespace

TEST(ArchiveInterop, OurZipPassesTheirChecks) {
  ScratchFolder dir;
  MakeSource(dir);
  std::string zip = dir / "ours.zip";
  ASSERT_EQ(CreateArchive((dir / "src/docs").c_str(), zip.c_str(), kArchiveZip), 1);
  // The -t option inflates every entry and checks its CRC without writing files.
  ProgramResult tested = RunProgram({"unzip", "-t", zip});
  EXPECT_EQ(tested.exitCode, 0) << tested.output;
  ProgramResult python = Python(
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "z.extractall(sys.argv[2])\n"
      "print(sorted(z.namelist()))\n",
      {zip, dir / "python"});
  ASSERT_EQ(python.exitCode, 0) << python.output;
  // Python reads a zip name as UTF-8 only if the entry's flag says so, and as code page 437
  // otherwise. Finding the name intact shows that the flag is set.
  EXPECT_NE(python.output.find("docs/" + kUtf8Name), std::string::npos) << python.output;
  ExpectSameTree(dir / "src", dir / "python");
  // The system's unzip reads the names as written (a non-ASCII one included) and the modes.
  ProgramResult unzipped = RunProgram({"unzip", "-q", zip, "-d", dir / "unzip"});
  EXPECT_EQ(unzipped.exitCode, 0) << unzipped.output;
  ExpectSameTree(dir / "src", dir / "unzip");
  // The mask drops the file type and compares the permission bits alone, 0750 as set in
  // MakeSource.
  EXPECT_EQ(fs::status(dir / "unzip/docs/run.sh").permissions() & fs::perms::mask,
            fs::perms(0750));
  ProgramResult listed = RunProgram({"zipinfo", zip});
  // zipinfo prints unx for entries marked as made on Unix, the mark under which unzip takes the
  // upper attribute bits for a mode.
  EXPECT_NE(listed.output.find("unx"), std::string::npos) << listed.output;
}

TEST(ArchiveInterop, WeExtractTheirZips) {
  ScratchFolder dir;
  MakeSource(dir);
  std::string src = dir / "src";
  // The tool runs from src so that the stored names begin with docs/ and the extracted tree can be
  // compared with src directly.
  ASSERT_EQ(RunProgram({"zip", "-q", "-r", dir / "deflated.zip", "docs"}, src).exitCode, 0);
  ASSERT_EQ(RunProgram({"zip", "-q", "-r", "-0", dir / "stored.zip", "docs"}, src).exitCode, 0);
  // Python: stored and deflated, UTF-8 names, and written to a stream, which puts the sizes in
  // data descriptors.
  ProgramResult python = Python(
      "import io, os, sys, zipfile\n"
      "class Stream(io.RawIOBase):\n"
      "    def __init__(self, f): self.f = f\n"
      "    def writable(self): return True\n"
      "    def write(self, b): return self.f.write(b)\n"
      "os.chdir(sys.argv[1])\n"
      "for name, method, stream in [('py-stored.zip', zipfile.ZIP_STORED, False),\n"
      "                             ('py-deflated.zip', zipfile.ZIP_DEFLATED, False),\n"
      "                             ('py-stream.zip', zipfile.ZIP_DEFLATED, True)]:\n"
      "    with open(os.path.join(sys.argv[2], name), 'wb') as f:\n"
      "        z = zipfile.ZipFile(Stream(f) if stream else f, 'w', method)\n"
      "        for root, dirs, files in os.walk('docs'):\n"
      "            for d in dirs: z.write(os.path.join(root, d))\n"
      "            for n in files: z.write(os.path.join(root, n))\n"
      "        z.close()\n"
      "    if stream:\n"
      "        z = zipfile.ZipFile(os.path.join(sys.argv[2], name))\n"
      "        assert all(i.flag_bits & 8 for i in z.infolist() if not i.is_dir())\n",
      {src, dir.path()});
  ASSERT_EQ(python.exitCode, 0) << python.output;
  for (const char* name : {"deflated.zip", "stored.zip", "py-stored.zip", "py-deflated.zip",
                           "py-stream.zip"}) {
    // The status is passed so that a failing case prints the library's reason beside the archive's
    // name.
    ArchiveStatus status;
    std::string target = dir / (std::string("out-") + name);
    EXPECT_EQ(ExtractArchive((dir / name).c_str(), target.c_str(), kArchiveZip, &status), 1)
        << name << ": " << status.text;
    ExpectSameTree(src, target);
  }
}

TEST(ArchiveInterop, OurTarAndGzipPassTheirChecks) {
  ScratchFolder dir;
  MakeSource(dir);
  std::string tar = dir / "ours.tar", tgz = dir / "ours.tgz", gz = dir / "text.txt.gz";
  ASSERT_EQ(CreateArchive((dir / "src/docs").c_str(), tar.c_str(), kArchiveTar), 1);
  ASSERT_EQ(CreateArchive((dir / "src/docs").c_str(), tgz.c_str(), kArchiveGzip), 1);
  ASSERT_EQ(CreateArchive((dir / "src/docs/text.txt").c_str(), gz.c_str(), kArchiveGzip), 1);
  // tar -C enters a folder that must already exist, while the Python script's extractall makes its
  // own.
  fs::create_directories(dir / "tar");
  // Our tars carry no closing zero blocks, so this also shows that tar accepts the plain end of
  // the file with exit code 0.
  ProgramResult untarred = RunProgram({"tar", "-xf", tar, "-C", dir / "tar"});
  EXPECT_EQ(untarred.exitCode, 0) << untarred.output;
  ExpectSameTree(dir / "src", dir / "tar");
  EXPECT_EQ(RunProgram({"gzip", "-t", tgz}).exitCode, 0);
  // The -dc options send the inflated bytes to standard output, where they are compared with the
  // source whole.
  ProgramResult text = RunProgram({"gzip", "-dc", gz});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_EQ(text.output, FileBytes(dir / "src/docs/text.txt"));
  ProgramResult python = Python(
      "import sys, tarfile\n"
      "with tarfile.open(sys.argv[1], 'r:gz') as t: t.extractall(sys.argv[2])\n",
      {tgz, dir / "python"});
  ASSERT_EQ(python.exitCode, 0) << python.output;
  ExpectSameTree(dir / "src", dir / "python");
}

TEST(ArchiveInterop, WeExtractTheirTarsAndGzips) {
  ScratchFolder dir;
  MakeSource(dir);
  // Names over 100 bytes: GNU tar writes them as long-name records, Python's pax format as pax
  // paths and its ustar format with a prefix.
  std::string deep = "docs/" + std::string(60, 'd') + "/" + std::string(50, 'e') + ".txt";
  // The path is 5 + 60 + 1 + 50 + 4 = 120 bytes. Split at its last slash it gives 65 and 54, which
  // fit the 155-byte prefix and 100-byte name of ustar, so that format can store it too.
  dir.Write("src/" + deep, "deep");
  // The link must be there while the archives are made and gone before the trees are compared,
  // because the extracted trees will not have it.
  fs::create_symlink("/etc/passwd", dir / "src/docs/link");
  std::string src = dir / "src";
  ASSERT_EQ(RunProgram({"tar", "-cf", dir / "gnu.tar", "docs"}, src).exitCode, 0);
  ProgramResult python = Python(
      "import sys, tarfile\n"
      "for name, form in [('pax.tar', tarfile.PAX_FORMAT), ('ustar.tar', tarfile.USTAR_FORMAT)]:\n"
      "    with tarfile.open(sys.argv[2] + '/' + name, 'w', format=form) as t:\n"
      "        t.add(sys.argv[1] + '/docs', 'docs')\n",
      {src, dir.path()});
  ASSERT_EQ(python.exitCode, 0) << python.output;
  // gzip replaces its input with the .gz file, so it gets a copy and gnu.tar stays for the loop
  // below.
  fs::copy(dir / "gnu.tar", dir / "gzipped.tar");
  ASSERT_EQ(RunProgram({"gzip", dir / "gzipped.tar"}).exitCode, 0);  // stores "gzipped.tar"
  fs::remove(dir / "src/docs/link");  // a link in a tar is never written
  for (const char* name : {"gnu.tar", "pax.tar", "ustar.tar"}) {
    ArchiveStatus status;
    std::string target = dir / (std::string("out-") + name);
    EXPECT_EQ(ExtractArchive((dir / name).c_str(), target.c_str(), kArchiveTar, &status), 1)
        << name << ": " << status.text;
    ExpectSameTree(src, target);
  }
  ArchiveStatus status;
  EXPECT_EQ(ExtractArchive((dir / "gzipped.tar.gz").c_str(), (dir / "out-gz").c_str(),
                           kArchiveGzip, &status),
            1)
      << status.text;
  ExpectSameTree(src, dir / "out-gz");
}

TEST(ArchiveInterop, TheirTarOfDotOfIncrementsAndOfHardLinksUnpacksWhole) {
  ScratchFolder dir;
  MakeSource(dir);
  std::string src = dir / "src";
  // tar stores the second name it meets for the same file as a link entry without data. The
  // comparison with src then demands full content under both names.
  fs::create_hard_link(dir / "src/docs/text.txt", dir / "src/docs/again.txt");
  // The dot archive has names such as ./text.txt, so docs' contents land right in the target and
  // are compared with src/docs. The -G archive adds the folder listings of an incremental backup,
  // which must not turn up as files.
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // after "tar -cf NAME"
    std::string tree;                    // below src, what the target must equal
  } cases[] = {
      {"dot.tar", {"-C", src + "/docs", "."}, "docs"},
      {"incremental.tar", {"-G", "-C", src, "docs"}, ""},
      {"pax.tar", {"--format=pax", "-C", src, "docs"}, ""},
  };
  for (const Case& c : cases) {
    std::string tar = dir / c.name;
    std::vector<std::string> command = {"tar", "-cf", tar};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    ProgramResult made = RunProgram(command);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    ArchiveStatus status;
    std::string target = dir / (std::string("out-") + c.name);
    EXPECT_EQ(ExtractArchive(tar.c_str(), target.c_str(), kArchiveTar, &status), 1)
        << c.name << ": " << status.text;
    // An empty tree means that the archive holds docs itself, so the whole of src is expected.
    ExpectSameTree(c.tree.empty() ? src : src + "/" + c.tree, target);
  }

  // A sparse file cannot be written from a tar's map and pieces: the answer says so.
  ScratchFolder sparseDir;
  std::string holes = sparseDir / "in/holes.bin";
  sparseDir.Write("in/holes.bin", "start");
  // Growing the file from 5 bytes to 1 MiB leaves a hole, which tar -S looks for and leaves out of
  // the stored data.
  fs::resize_file(holes, 1 << 20);
  for (const char* format : {"--format=gnu", "--format=pax"}) {
    std::string tar = sparseDir / "sparse.tar";
    // Both formats are tried because they mark a sparse file differently: GNU by an entry type of
    // its own, pax by records ahead of an ordinary entry. Each pass writes the same tar path anew.
    ASSERT_EQ(RunProgram({"tar", "-S", format, "-cf", tar, "-C", sparseDir / "in", "."}).exitCode, 0);
    ArchiveStatus status;
    EXPECT_EQ(ExtractArchive(tar.c_str(), (sparseDir / "out").c_str(), kArchiveTar, &status), 0)
        << format;
    EXPECT_EQ(status.code, kArchiveUnextractable) << format << ": " << status.text;
  }
}
