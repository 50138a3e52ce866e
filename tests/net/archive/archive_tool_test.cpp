/*
 * Runs the archive tool as a separate process and judges it by exit code, output and the files it
 * leaves. Each type makes a round trip from docs to its own target folder, then two failing calls
 * follow.
 */
#include <gtest/gtest.h>

#include "tests/net/archive/archive_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"

TEST(ArchiveTool, PacksAndUnpacksEveryTypeAndReportsFailures) {
  ScratchFolder dir;
  dir.Write("docs/a.txt", "alpha");
  dir.Write("docs/sub/b.txt", "beta");
  for (const char* type : {"zip", "gzip", "tar"}) {
    std::string archive = dir / (std::string("docs.") + type);
    std::string target = dir / (std::string("out-") + type);
    ProgramResult packed = RunProgram({QN_ARCHIVE_TOOL, "pack", type, dir / "docs", archive});
    EXPECT_EQ(packed.exitCode, 0) << type << ": " << packed.output;
    ProgramResult unpacked = RunProgram({QN_ARCHIVE_TOOL, "unpack", type, archive, target});
    EXPECT_EQ(unpacked.exitCode, 0) << type << ": " << unpacked.output;
    // The packed folder's own name is kept as the top level below the target.
    EXPECT_EQ(FileBytes(target + "/docs/sub/b.txt"), "beta") << type;
  }
  ProgramResult missing = RunProgram({QN_ARCHIVE_TOOL, "unpack", "zip", dir / "none.zip", dir / "x"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("error 207: Cannot open archive file[" + (dir / "none.zip") + "]."),
            std::string::npos)
      << missing.output;
  // An unknown type exits with 2, apart from the 1 of an archive that fails to open.
  EXPECT_EQ(RunProgram({QN_ARCHIVE_TOOL, "pack", "rar", dir / "docs", dir / "d.rar"}).exitCode, 2);
}
