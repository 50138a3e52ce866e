/*
 * Runs the folder deletion functions on real files in a scratch folder and checks both what
 * disappears and what survives. The fixture installs deletion rules of its own before a test and
 * resets them afterwards, because they are kept outside the fixture and would carry over into the
 * next test. Most tests plant a file that must outlive the call, run DeleteTree or
 * DeleteFilesInFolder on some path, then look at the disk.
 */
#include "foundation/folder_deletion.h"

#include <gtest/gtest.h>

#include <unistd.h>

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
    // The rights are set explicitly because a root that its group or others may write to allows no
    // deletion, and a new folder's rights depend on the umask.
    fs::permissions(root, fs::perms::owner_all);
    // The first list holds the allowed roots, the second the refused paths. The scratch folder is
    // refused too, yet folders inside the root below it can still be deleted: refusing a folder
    // does not refuse all that lies under it.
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
  // The trailing slash must make no difference: the folder goes together with its contents, and
  // the root above it stays.
  EXPECT_TRUE(DeleteTree((root + "/Temp/").c_str()));
  EXPECT_FALSE(fs::exists(root + "/Temp"));
  EXPECT_TRUE(fs::exists(root));
}

TEST_F(FolderDeletion, RemovesLinksAsLinks) {
  std::string outside = dir.Write("outside/precious.txt", "keep");
  dir.MakeFolder("Quillnote/Temp");
  // One link leads to a folder and one to a file, so the walk meets both kinds. Following either
  // of them would cost precious.txt.
  fs::create_directory_symlink(dir / "outside", root + "/Temp/link");
  fs::create_symlink(outside, root + "/Temp/file-link");

  EXPECT_TRUE(DeleteTree((root + "/Temp").c_str()));
  EXPECT_FALSE(fs::exists(root + "/Temp"));
  EXPECT_TRUE(fs::exists(outside));

  // A link given as the tree itself goes as a link too.
  fs::create_directory_symlink(dir / "outside", root + "/top-link");
  EXPECT_TRUE(DeleteTree((root + "/top-link").c_str()));
  // is_symlink looks at the link itself, whereas exists would follow it and answer for the target.
  EXPECT_FALSE(fs::is_symlink(root + "/top-link"));
  EXPECT_TRUE(fs::exists(outside));
}

TEST_F(FolderDeletion, RefusesEverythingOutsideTheRoot) {
  std::string victim = dir.Write("outside/victim/file.txt", "keep");
  dir.Write("Quillnote/protected/file.txt", "keep");
  fs::create_directory_symlink(dir / "outside", root + "/escape");
  // Comparing the start of the path with the root would accept both root + "/escape/victim" and
  // root + "/../outside/victim", though each of them ends up at outside/victim.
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
    // No result is read here, so a refusal shows only in the two files that must still exist after
    // the loop.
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
  // Replaces the fixture's rules: the link is the sole allowed root and the refused list is empty,
  // so no refused path can explain the result.
  SetDeletionSafety({{linkRoot}, {}});
  EXPECT_FALSE(DeleteTree((linkRoot + "/Temp").c_str()));
  DeleteFilesInFolder((linkRoot + "/Temp").c_str());
  EXPECT_TRUE(fs::exists(victim));
}

// Someone swaps a folder for a link to another place while the walk is inside it (the walk has
// read its entries and deleted none yet): the other place keeps its files.
TEST_F(FolderDeletion, AFolderSwappedForALinkDuringTheWalkLeadsNowhereElse) {
  // "Temp" is the folder handed to the call, "sub" one that lies below it.
  for (const std::string swapped : {"Temp", "sub"}) {
    std::string victim = dir.Write("outside/" + swapped + "/precious.txt", "keep");
    dir.Write("Quillnote/Temp/sub/precious.txt", "mine");
    dir.Write("Quillnote/Temp/precious.txt", "mine");
    const std::string parent = swapped == "Temp" ? root : root + "/Temp";
    DeletionSafety safety{{root}, {}};
    safety.afterListing = [&](const std::string& name) {
      // An empty name stands for the top folder of the walk, so it is read as "Temp" before the
      // comparison.
      if ((name.empty() ? "Temp" : name) != swapped) return;
      // The real folder is moved aside, not removed. A walk that goes by path would from now on
      // land in the outside folder.
      fs::rename(parent + "/" + swapped, parent + "/moved");
      fs::create_directory_symlink(dir / ("outside/" + swapped), parent + "/" + swapped);
    };
    // The hook refers to this round's locals, so no deletion may run between the end of a round
    // and the next SetDeletionSafety. TearDown drops the last hook.
    SetDeletionSafety(safety);
    for (bool wholeTree : {true, false}) {
      if (wholeTree) DeleteTree((root + "/Temp").c_str());
      else DeleteFilesInFolder((root + "/Temp").c_str());
      // Only the outside file counts. What the call returns and what becomes of the moved folder
      // are left open.
      EXPECT_TRUE(fs::exists(victim)) << swapped << (wholeTree ? " in DeleteTree" : " in DeleteFilesInFolder");
      // The swapped name is a link by now, and remove_all removes a link without following it. The
      // tree is then rebuilt so that the second function starts from the same state.
      fs::remove_all(root + "/Temp");
      fs::remove_all(root + "/moved");
      dir.Write("Quillnote/Temp/sub/precious.txt", "mine");
      dir.Write("Quillnote/Temp/precious.txt", "mine");
    }
    fs::remove_all(dir / "outside");
  }
}

TEST_F(FolderDeletion, ARootOthersMayWriteToOrOwnAllowsNothing) {
  std::string file = dir.Write("Quillnote/Temp/file.txt", "keep");
  fs::permissions(root, fs::perms::owner_all | fs::perms::others_write);
  EXPECT_FALSE(DeleteTree((root + "/Temp").c_str()));
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_write);
  DeleteFilesInFolder((root + "/Temp").c_str());
  EXPECT_TRUE(fs::exists(file));
  // Giving a folder to another user needs root rights, so this case runs only then. The mode is
  // private again inside it, which leaves the owner as the reason for the refusal.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(root.c_str(), 65534, 65534), 0);
    fs::permissions(root, fs::perms::owner_all);
    EXPECT_FALSE(DeleteTree((root + "/Temp").c_str()));
    EXPECT_TRUE(fs::exists(file));
    ASSERT_EQ(::chown(root.c_str(), 0, 0), 0);
  }
  // The same path can be deleted once the root is private again, so the refusals came from the
  // root's state and not from the path.
  fs::permissions(root, fs::perms::owner_all);
  EXPECT_TRUE(DeleteTree((root + "/Temp").c_str()));
}

TEST_F(FolderDeletion, CreateWorkingRootMakesItPrivate) {
  std::string fresh = dir / "Fresh/";
  ASSERT_TRUE(CreateWorkingRoot(fresh.c_str()));
  // The mask keeps the nine permission bits, so equality means exactly 0700.
  EXPECT_EQ(fs::status(dir / "Fresh").permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(CreateWorkingRoot(fresh.c_str()));  // already there, and still private
  // Made before by someone else's rules: refused, and left as it is.
  std::string open = dir.MakeFolder("Open");
  fs::permissions(open, fs::perms::all);
  EXPECT_FALSE(CreateWorkingRoot(open.c_str()));
  fs::create_directory_symlink(dir / "Fresh", dir / "Link");
  // The link leads to the private folder accepted above, so it is refused for being a link.
  EXPECT_FALSE(CreateWorkingRoot((dir / "Link").c_str()));
}

TEST_F(FolderDeletion, TheDefaultRuleProtectsTheSystemFolders) {
  ResetDeletionSafety();
  // An empty result means the path is refused.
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
  // The 1 asks for an existing folder to be deleted first, so Temp is there afterwards but old.txt
  // is not.
  EXPECT_TRUE(CreateDirectoryPath((root + "/Temp").c_str(), 1));
  EXPECT_TRUE(fs::is_directory(root + "/Temp"));
  EXPECT_FALSE(fs::exists(root + "/Temp/old.txt"));
}
