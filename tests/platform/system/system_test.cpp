/*
 * Checks the folders taken from environment variables, the lookup of built-in resources, the
 * creation of UUIDs and the answers of message boxes. Environment changes are held by scoped
 * objects, while the UUID switch and the modal hook are set back by hand, as they would otherwise
 * act on later calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/dialogs/message_box.h"
#include "platform/system/known_folders.h"
#include "platform/system/resources.h"
#include "platform/system/uuid.h"
#include "tests/support/scoped_env.h"

TEST(KnownFolders, ComeFromTheEnvironment) {
  ScopedEnv home("HOME", "/home/someone/");
  {
    // These variables are overridden within the inner block alone, while HOME holds for the whole
    // test. The slash at the end of a folder is dropped.
    ScopedEnv tmp("TMPDIR", "/var/tmp/x/");
    ScopedEnv cache("XDG_CACHE_HOME", "/srv/cache");
    ScopedEnv config("XDG_CONFIG_HOME", "relative/config");  // not absolute: ignored
    EXPECT_EQ(GetTempFolder(), "/var/tmp/x");
    EXPECT_EQ(GetInternetCacheFolder(), "/srv/cache");
    EXPECT_EQ(GetConfigFolder(), "/home/someone/.config");
    EXPECT_EQ(GetHomeFolder(), "/home/someone");
  }
  ScopedEnv tmp("TMPDIR", nullptr);
  ScopedEnv cache("XDG_CACHE_HOME", "");
  EXPECT_EQ(GetTempFolder(), "/tmp");
  EXPECT_EQ(GetInternetCacheFolder(), "/home/someone/.cache");
}

TEST(Resources, FoundByNameAndType) {
  // The name is found whatever its case, but the type must match as well, as the lookup with type
  // 10 shows.
  HRSRC en = FindResource("idr_en", RT_HTML);
  ASSERT_NE(en, nullptr);
  EXPECT_GT(SizeofResource(en), 0u);
  // The byte just past the reported size is zero, so text resources can be read as C strings.
  EXPECT_EQ(LoadResource(en)[SizeofResource(en)], 0);
  EXPECT_EQ(FindResource("IDR_EN", 10), nullptr);
  EXPECT_EQ(FindResource("IDR_XX", RT_HTML), nullptr);
  EXPECT_EQ(FindResource(nullptr, RT_HTML), nullptr);
  EXPECT_EQ(SizeofResource(nullptr), 0u);
  EXPECT_EQ(LoadResource(nullptr), nullptr);
}

TEST(Uuid, CreatesDistinctValuesInStandardForm) {
  UUID a{}, b{};
  ASSERT_EQ(UuidCreate(&a), RPC_S_OK);
  ASSERT_EQ(UuidCreate(&b), RPC_S_OK);
  std::string ta, tb;
  UuidToString(a, ta);
  UuidToString(b, tb);
  // 32 hexadecimal digits and four hyphens, the first of them after eight digits.
  EXPECT_EQ(ta.size(), 36u);
  EXPECT_EQ(ta[8], '-');
  EXPECT_NE(ta, tb);
  SetUuidCreateFailsForTests(true);
  EXPECT_NE(UuidCreate(&a), RPC_S_OK);
  SetUuidCreateFailsForTests(false);
}

TEST(MessageBox, TheModalHookAnswersWithoutShowing) {
  ModalRequest seen;
  // The hook's return value becomes the result of MessageBox. It writes to a local variable, so it
  // must be removed before the test ends.
  SetModalHook([&](const ModalRequest& request) {
    seen = request;
    return IDNO;
  });
  EXPECT_EQ(MessageBox(nullptr, "Save changes?", "Quillnote", MB_YESNO | MB_ICONQUESTION), IDNO);
  SetModalHook(nullptr);
  EXPECT_EQ(seen.kind, "message box");
  EXPECT_EQ(seen.text, "Save changes?");
  EXPECT_EQ(seen.caption, "Quillnote");
  EXPECT_EQ(seen.flags, MB_YESNO | MB_ICONQUESTION);
  // With the hook gone nobody answers, which the function reports as false.
  EXPECT_FALSE(AskModalHook(seen, nullptr));
}

TEST(MessageBox, OutsideTheApplicationThreadItFailsInsteadOfShowing) {
  // MessageBox answers 0 on failure, so -1 tells a failed call from one that did not run. The
  // value is read after join, when the worker can no longer write it.
  int answer = -1;
  std::thread worker([&] { answer = MessageBox(nullptr, "text", "caption", MB_OK); });
  worker.join();
  EXPECT_EQ(answer, 0);
}
