// What the constructor prepares before any window exists: the working folders, the client
// identification, the identity block and the editing window object; and what the destructor
// gives back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/services/process_values.h"
#include "platform/com/co_initialize.h"
#include "platform/system/network_adapter.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test constructs a CTarvoXEditorCtrl without a window and checks what that left on disk, in
// ProcessValues and in the control itself. The fixture fixes what the constructor reads from its
// surroundings: TMPDIR leads to a scratch folder, XDG_CACHE_HOME to a folder that does not exist,
// and the adapter source reports no address. A test that needs other surroundings changes them
// before it makes the control. ProcessValues is shared by the whole process, so it is reset before
// and after each test. The last two tests check the identity fields and do without the fixture.
class ControlLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessValues::Reset();
    // Returning false means that no address was found, so results do not depend on the adapters of
    // the machine running the tests.
    SetEthernetAddressSource([](HardwareAddress&) { return false; });
  }
  void TearDown() override {
    SetEthernetAddressSource(nullptr);
    ProcessValues::Reset();
  }
  ScratchFolder scratch;
  // The order of these members matters: scratch must exist before temp makes its folder in it, and
  // temp must hold its path before tmpdir passes that on.
  std::string temp = scratch.MakeFolder("T");
  ScopedEnv tmpdir{"TMPDIR", temp.c_str()};
  // This folder is never made, which is what sends the cache to the temp folder in most tests
  // here.
  ScopedEnv cache{"XDG_CACHE_HOME", (scratch / "no-such-cache").c_str()};
};

void SetAge(const std::string& path, long seconds) {
  timeval times[2];
  // utimes takes the access time first and the modification time second; both are moved back, so
  // it does not matter which of them the age is judged by.
  times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
  times[0].tv_usec = times[1].tv_usec = 0;
  utimes(path.c_str(), times);
}

unsigned Mode(const std::string& path) {
  // Zeroed first, so a path that cannot be examined gives mode 0 and fails a comparison with 0700.
  struct stat st {};
  stat(path.c_str(), &st);
  // The mask drops the file type bits: a folder's 040700 becomes 0700.
  return st.st_mode & 0777;
}

}  // namespace

TEST_F(ControlLifecycleTest, WithoutAWritableCacheFolderBothWorkingFoldersLieUnderTheTempFolder) {
  CTarvoXEditorCtrl control;
  EXPECT_EQ(control.cacheFolder, temp + "/Quillnote/Cache");
  EXPECT_EQ(ProcessValues::tempFolder, temp + "/Quillnote/Temp");
  EXPECT_TRUE(fs::is_directory(temp + "/Quillnote/Cache"));
  EXPECT_TRUE(fs::is_directory(temp + "/Quillnote/Temp"));
  // Only the user may enter them: another local user cannot read or plant files there.
  EXPECT_EQ(Mode(temp + "/Quillnote"), 0700u);
  EXPECT_EQ(Mode(temp + "/Quillnote/Temp"), 0700u);
}

TEST_F(ControlLifecycleTest, AWritableCacheFolderTakesTheCacheAndNoProbeStays) {
  const std::string xdg = scratch.MakeFolder("xdg-cache");
  // Replaces the fixture's value for this test and must come before the control, whose constructor
  // looks for the cache folder.
  ScopedEnv cacheHome("XDG_CACHE_HOME", xdg.c_str());
  CTarvoXEditorCtrl control;
  EXPECT_EQ(control.cacheFolder, xdg + "/Quillnote/Cache");
  EXPECT_EQ(ProcessValues::tempFolder, temp + "/Quillnote/Temp");
  // A file of this name would be the leftover of the constructor's test for whether the folder can
  // be written to.
  EXPECT_FALSE(fs::exists(xdg + "/_____test.abc"));
}

TEST_F(ControlLifecycleTest, WithoutTmpdirTheFoldersGoUnderTmpNeverTheRoot) {
  ScopedEnv none("TMPDIR", nullptr);
  CTarvoXEditorCtrl control;
  EXPECT_EQ(ProcessValues::tempFolder, "/tmp/Quillnote/Temp");
  EXPECT_EQ(control.cacheFolder, "/tmp/Quillnote/Cache");
}

TEST_F(ControlLifecycleTest, AQuillnoteFolderThatIsALinkOrNotPrivateIsNotEntered) {
  // Another user of the machine may make the shared name first: a link to a folder of theirs,
  // or a folder anyone may write to, where they could swap the control's files.
  const std::string theirs = scratch.MakeFolder("theirs");
  fs::create_directory_symlink(theirs, temp + "/Quillnote");
  {
    CTarvoXEditorCtrl control;
    const std::string folder = ProcessValues::tempFolder.str();
    // Searching backwards from position 0 can match at the very start alone, so this reads as
    // "starts with". What follows the hyphen is left open.
    EXPECT_EQ(folder.rfind(temp + "/Quillnote-", 0), 0u) << folder;
    EXPECT_EQ(Mode(fs::path(folder).parent_path()), 0700u);
    // Both working folders move together: the cache must not stay behind under the refused name.
    EXPECT_EQ(fs::path(control.cacheFolder.str()).parent_path(), fs::path(folder).parent_path());
  }
  // Nothing may have been written through the link into its target.
  EXPECT_TRUE(fs::is_empty(theirs));
  // Removes the link, not the folder it leads to, so that a real folder with mode 0777 can take
  // the name for the second half.
  fs::remove(temp + "/Quillnote");
  fs::create_directory(temp + "/Quillnote");
  fs::permissions(temp + "/Quillnote", fs::perms::all, fs::perm_options::replace);
  CTarvoXEditorCtrl control;
  // The same prefix search, now with a slash and expected to fail: the temp folder must not lie
  // inside the open one.
  EXPECT_NE(ProcessValues::tempFolder.str().rfind(temp + "/Quillnote/", 0), 0u);
  EXPECT_TRUE(fs::is_empty(temp + "/Quillnote"));
}

TEST_F(ControlLifecycleTest, OnlyStaleFilesDirectlyInTempAreDeleted) {
  // A live control (this process's or another's) keeps its preview pages and downloads in the
  // shared temp folder: a new control must not take them away.
  const std::string folder = temp + "/Quillnote/Temp";
  fs::create_directories(folder + "/sub");
  scratch.Write("T/Quillnote/Temp/old.html", "old");
  scratch.Write("T/Quillnote/Temp/fresh.html", "in use");
  scratch.Write("T/Quillnote/Temp/sub/old.txt", "old");
  // Two days, 172800 seconds, makes the file stale; fresh.html keeps the time of its writing.
  SetAge(folder + "/old.html", 2 * 24 * 3600);
  SetAge(folder + "/sub/old.txt", 2 * 24 * 3600);
  // Needed for the folder to be accepted at all. With wider permissions the control would choose
  // another folder and old.html would survive for the wrong reason.
  fs::permissions(temp + "/Quillnote", fs::perms::owner_all, fs::perm_options::replace);

  CTarvoXEditorCtrl control;
  EXPECT_FALSE(fs::exists(folder + "/old.html"));
  EXPECT_TRUE(fs::exists(folder + "/fresh.html"));
  EXPECT_TRUE(fs::exists(folder + "/sub/old.txt"));
  // Made while the first control is alive, as with two editors open at once.
  CTarvoXEditorCtrl second;
  EXPECT_TRUE(fs::exists(folder + "/fresh.html"));
}

TEST_F(ControlLifecycleTest, TheClientIdentificationHashesTheFirstEthernetAddress) {
  // Six bytes of two digits and five hyphens make 17 characters, plus the terminating zero.
  char address[18] = {};
  EXPECT_EQ(GetMachineAddress(address), 0);
  {
    CTarvoXEditorCtrl control;
    EXPECT_EQ(control.requestInfo.UserAgent,
              "Quillnote " + control.GetVersion() + "; Linux; d41d8cd98f00b204e9800998ecf8427e");
  }
  // The source is consulted at construction, so the new address shows in the control made after
  // this, in the last part of UserAgent.
  SetEthernetAddressSource([](HardwareAddress& a) {
    a = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    return true;
  });
  EXPECT_EQ(GetMachineAddress(address), 1);
  EXPECT_STREQ(address, "00-1A-2B-3C-4D-5E");
  CTarvoXEditorCtrl control;
  EXPECT_EQ(control.requestInfo.UserAgent,
            "Quillnote " + control.GetVersion() + "; Linux; 3542869c3b6ec293a0013a9484664e4d");
  // Every other field of the identity block starts empty.
  EXPECT_TRUE(control.requestInfo.Cookie.IsEmpty());
  EXPECT_TRUE(control.requestInfo.Lang.IsEmpty());
}

TEST_F(ControlLifecycleTest, TheSystemsOwnAdapterListAnswersWithoutFailing) {
  // Drops the fixture's source for the real one. A machine may have no adapter, so both answers
  // pass; an address that is reported must not be all zeros.
  SetEthernetAddressSource(nullptr);
  HardwareAddress address{};
  if (GetFirstEthernetAddress(address)) {
    bool anyByte = false;
    for (auto b : address) anyByte |= b != 0;
    EXPECT_TRUE(anyByte);
  }
}

TEST_F(ControlLifecycleTest, ConstructionLeavesAnEditorObjectWithoutAWindowAndLoadingState) {
  // Measured as a difference, since other code in the process may already have raised the depth.
  const int apartments = CoInitializeDepth();
  {
    CTarvoXEditorCtrl control;
    EXPECT_EQ(control.GetReadyState(), READYSTATE_LOADING);
    EXPECT_EQ(CoInitializeDepth(), apartments + 1);
    ASSERT_NE(control.GetEditor(), nullptr);
    EXPECT_EQ(control.GetEditor()->control, &control);
    EXPECT_EQ(control.GetEditor()->options, &control.Options);
    EXPECT_FALSE(control.IsLiveEditor());
    EXPECT_EQ(control.backgroundColorValue, 0xFFFFFFu);
    EXPECT_EQ(control.borderColorValue, 0u);
    // The scope ends with the editor already gone, so the destructor also runs once without one.
    control.DestroyEditor();
    EXPECT_EQ(control.GetEditor(), nullptr);
  }
  EXPECT_EQ(CoInitializeDepth(), apartments);
}

TEST(ControlIdentity, FieldsAreCutAtCharactersAndHoldNoControlCharacter) {
  struct Case {
    std::string text;
    // Counted in bytes. After 199 letters the two bytes of "é" would end at 201, so the whole
    // character goes and 199 bytes stay, one below the limit.
    int capacity;
    std::string kept;
  } cases[] = {
      {std::string(250, 'a'), 200, std::string(200, 'a')},
      {std::string(199, 'a') + "\xC3\xA9", 200, std::string(199, 'a')},  // "é" would not fit
      {"id\r\nX-Injected: 1", 200, "idX-Injected: 1"},
      {"tab\there\x7F", 200, "tabhere"},
      {"", 200, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitIdentityField(c.text.c_str(), c.capacity), c.kept.c_str()) << c.text;
}

TEST(ControlIdentity, SettersFillTheIdentityBlockWithinItsCapacities) {
  CTarvoXEditorCtrl control;
  control.SetIdentity(CTarvoXEditorCtrl::kUserID, std::string(250, 'u').c_str());
  EXPECT_EQ(control.requestInfo.UserID.GetLength(), 200);
  control.SetIdentity(CTarvoXEditorCtrl::kObjectID, "  o  ");
  EXPECT_EQ(control.requestInfo.ObjectID, "  o  ");  // the setter does not trim
  control.SetCookie(std::string(9000, 'c').c_str());
  // The limit applies to the copy in the identity block; the Cookie property keeps all 9000
  // characters.
  EXPECT_EQ(control.requestInfo.Cookie.GetLength(), 8191);
  EXPECT_EQ(control.Cookie.GetLength(), 9000);
  control.SetLang(std::string(30, 'l').c_str());
  EXPECT_EQ(control.requestInfo.Lang, std::string(20, 'l').c_str());

  // The host page's cookie only while the property is empty.
  CTarvoXEditorCtrl page;
  page.SetHostCookie("a=1");
  EXPECT_EQ(page.requestInfo.Cookie, "a=1");
  CTarvoXEditorCtrl given;
  given.SetCookie("mine=2");
  given.SetHostCookie("a=1");
  EXPECT_EQ(given.requestInfo.Cookie, "mine=2");
}
