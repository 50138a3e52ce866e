#include "foundation/folder_deletion.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/file_helpers.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The scratch folder stands for the temp area: its "Quillnote" folder is the one root that may
// be emptied, its "protected" folder is refused.
class FolderDeletion : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.MakeFolder("Quillnote");
    SetDeletionSafety({{root}, {dir / "Quillnote/protected", "/", dir.path()}});
  }
  void TearDown() override { ResetDeletionSafety(); }

  ScratchFolder dir;
  std::string root;
};

}  // namespace

TEST_F(FolderDeletion, DeletesANestedTreeInsideTheRoot) {
  dir.Write("Quillnote/Temp/a.txt", "1");
  dir.Write("Quillnote/Temp/sub/deeper/b.txt", "2");
  EXPECT_TRUE(DeleteTree((root + "/Temp/").c_str()));
  EXPECT_FALSE(fs::exists(root + "/Temp"));
  EXPECT_TRUE(fs::exists(root));
}

TEST_F(FolderDeletion, RemovesLinksAsLinks) {
  std::string outside = dir.Write("outside/precious.txt", "keep");
  dir.MakeFolder("Quillnote/Temp");
  fs::create_directory_symlink(dir / "outside", root + "/Temp/link");
  fs::create_symlink(outside, root + "/Temp/file-link");

  EXPECT_TRUE(DeleteTree((root + "/Temp").c_str()));
  EXPECT_FALSE(fs::exists(root + "/Temp"));
  EXPECT_TRUE(fs::exists(outside));

  // A link given as the tree itself goes as a link too.
  fs::create_directory_symlink(dir / "outside", root + "/top-link");
  EXPECT_TRUE(DeleteTree((root + "/top-link").c_str()));
  EXPECT_FALSE(fs::is_symlink(root + "/top-link"));
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(FolderDeletion, RefusesEverythingOutsideTheRoot) {
  std::string victim = dir.Write("outside/victim/file.txt", "keep");
  dir.Write("Quillnote/protected/file.txt", "keep");
  fs::create_directory_symlink(dir / "outside", root + "/escape");
  const std::string refused[] = {"",
                                 "   ",
                                 "/",
                                 ".",
                                 "..",
                                 "./",
                                 dir.path(),
                                 dir / "outside",
                                 dir / "outside/victim",
                                 root + "/escape/victim",  // the parent is a link leading out
                                 root + "/../outside/victim",
                                 root + "/protected",
                                 root + "/protected/",
                                 " " + root + "/protected "};
  for (const std::string& path : refused) {
    EXPECT_FALSE(DeleteTree(path.c_str())) << path;
    DeleteFilesInFolder(path.c_str());
  }
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_TRUE(fs::exists(root + "/protected/file.txt"));
  EXPECT_FALSE(DeleteTree(nullptr));
}

TEST_F(FolderDeletion, ARootThatIsALinkAllowsNothing) {
  std::string victim = dir.Write("outside/Temp/file.txt", "keep");
  std::string linkRoot = dir / "LinkedRoot";
  fs::create_directory_symlink(dir / "outside", linkRoot);
  SetDeletionSafety({{linkRoot}, {}});
  EXPECT_FALSE(DeleteTree((linkRoot + "/Temp").c_str()));
  DeleteFilesInFolder((linkRoot + "/Temp").c_str());
  EXPECT_TRUE(fs::exists(victim));
}

TEST_F(FolderDeletion, TheDefaultRuleProtectsTheSystemFolders) {
  ResetDeletionSafety();
  for (const char* path : {"/", "/usr", "/etc", "/tmp", "/tmp/", "//"})
    EXPECT_EQ(CheckDeletablePath(path), "") << path;
  if (const char* home = std::getenv("HOME")) {
    EXPECT_EQ(CheckDeletablePath(home), "");
  }
  DeletionSafety safety = DefaultDeletionSafety();
  ASSERT_FALSE(safety.allowedRoots.empty());
  EXPECT_EQ(fs::path(safety.allowedRoots[0]).filename(), "Quillnote");
}

TEST_F(FolderDeletion, DeleteFilesInFolderKeepsSubfolders) {
  dir.Write("Quillnote/Temp/one.txt", "1");
  dir.Write("Quillnote/Temp/two.txt", "2");
  dir.Write("Quillnote/Temp/sub/inner.txt", "3");
  DeleteFilesInFolder((root + "/Temp").c_str());
  EXPECT_FALSE(fs::exists(root + "/Temp/one.txt"));
  EXPECT_FALSE(fs::exists(root + "/Temp/two.txt"));
  EXPECT_TRUE(fs::exists(root + "/Temp/sub/inner.txt"));
}

TEST_F(FolderDeletion, CreateDirectoryPathCanDeleteFirst) {
  dir.Write("Quillnote/Temp/old.txt", "1");
  EXPECT_TRUE(CreateDirectoryPath((root + "/Temp").c_str(), 1));
  EXPECT_TRUE(fs::is_directory(root + "/Temp"));
  EXPECT_FALSE(fs::exists(root + "/Temp/old.txt"));
}
