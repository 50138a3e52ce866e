/*
 * Exercises the text table from parsing to lookup: inline documents, built-in resources, local
 * files and a cached address are loaded and read back by key. A lookup tries the table's own
 * entries, then the fallback that LoadLanguage fills. The caller's default is the answer only if
 * neither has been loaded; after a load, even a failed one, a missing key answers itself. Some
 * tests load again into a filled table, because a failed load must leave the old entries in place.
 * Files, pipes and folders made here carry the process ID in their names, so parallel runs do not
 * collide.
 */
#include "foundation/localization.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/resource_text.h"
#include "foundation/str_buf.h"

namespace {

std::string BuiltIn(const char* language) {
  StrBuf text;
  if (!LoadResourceToString(LanguageResourceName(language), text, 23)) return {};
  return text.GetBuffer();
}

// Pairs the two parallel lists by position and keeps repeated keys, so a comparison sees each
// entry in document order, where GetString would show only the first of a key.
std::vector<std::pair<std::string, std::string>> EntriesOf(const Localization& table) {
  std::vector<std::pair<std::string, std::string>> entries;
  auto text = table.GetTexts().begin();
  for (const CString& key : table.GetKeys()) entries.emplace_back(key.str(), (text++)->str());
  return entries;
}

// Owns a file for the length of a scope. The counter keeps the names of several objects in one
// process apart.
class TempFile {
 public:
  explicit TempFile(const std::string& content) {
    path_ = std::filesystem::temp_directory_path() /
            ("quillnote-localization-" + std::to_string(::getpid()) + "-" +
             std::to_string(counter_++) + ".xml");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before a test reads it.
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

}  // namespace

TEST(Localization, LookupFollowsTableThenFallbackThenDefault) {
  Localization german;
  german.LoadLanguage("de");
  ASSERT_NE(german.GetFallback(), nullptr);
  // LoadLanguage fills only the fallback, and the table itself still counts as not loaded.
  EXPECT_FALSE(german.IsLoaded());
  EXPECT_EQ(german.GetString("message-box/button-ok", "OK"), "OK");
  EXPECT_EQ(german.GetString("common-dialog/button-cancel", "Cancel"), "Abbrechen");
  // The fallback was loaded, so a key no table holds answers itself.
  EXPECT_EQ(german.GetString("foo/bar", "Foo"), "foo/bar");

  Localization unknown;
  unknown.LoadLanguage("xx");
  EXPECT_EQ(unknown.GetFallback(), nullptr);
  EXPECT_EQ(unknown.GetString("message-box/button-ok", "OK"), "OK");

  // A language without a resource keeps the fallback already there.
  german.LoadLanguage("xx");
  EXPECT_EQ(german.GetString("common-dialog/button-cancel", "Cancel"), "Abbrechen");
}

TEST(Localization, KeysIgnoreCaseAndSurroundingBlanks) {
  Localization table("<localization><message-box><button-ok>Fine</button-ok></message-box>"
                     "</localization>",
                     "", nullptr, false);
  EXPECT_EQ(table.GetString("Message-Box/Button-OK ", "OK"), "Fine");
  EXPECT_EQ(table.GetString("\tmessage-box/button-ok", "OK"), "Fine");
  // A key that is merely the beginning of a stored one does not match.
  EXPECT_EQ(table.GetString("message-box/button", "OK"), "message-box/button");

  // Keys that differ only in case are one key: the first entry wins.
  Localization twice("<localization><k>first</k><K>second</K></localization>");
  EXPECT_EQ(twice.GetString("K", ""), "first");
}

TEST(Localization, WalkBuildsKeysFromElementPaths) {
  // The root element is no part of a key, and texts are trimmed: <a><b> x </b></a> below the root
  // gives "a/b" with "x". A CDATA section adds a step of its own to the path, and the empty <d/>
  // gives no entry.
  struct Case {
    const char* xml;
    std::vector<std::pair<std::string, std::string>> entries;
  } cases[] = {
      {"<localization><a><b> x </b></a></localization>", {{"a/b", "x"}}},
      // Mixed content gives one entry per text part; the first one wins a lookup.
      {"<localization><b>x<i>y</i>z</b></localization>", {{"b", "x"}, {"b/i", "y"}, {"b", "z"}}},
      {"<localization><a><![CDATA[<c>]]></a><!-- note --><d/></localization>",
       {{"a/#cdata-section", "<c>"}}},
      // Indentation makes no entries; attributes are not read.
      {"<localization>\n  <g>\n    <k id='1'>v</k>\n  </g>\n</localization>", {{"g/k", "v"}}},
      {"<localization><t>caf\xC3\xA9 &#x4E2D;&amp;</t></localization>",
       {{"t", "caf\xC3\xA9 \xE4\xB8\xAD&"}}},
  };
  for (const Case& c : cases) {
    Localization table(c.xml, "", nullptr, false);
    EXPECT_TRUE(table.LastLoadSucceeded()) << c.xml;
    // Comparing the whole list also reveals surplus entries, which lookups by key would miss.
    EXPECT_EQ(EntriesOf(table), c.entries) << c.xml;
  }
  Localization mixed("<localization><b>x<i>y</i>z</b></localization>", "", nullptr, false);
  EXPECT_EQ(mixed.GetString("b", ""), "x");
}

TEST(Localization, LanguageFilterPicksTheLanguageUnlessDisabled) {
  // Both b elements have the key "a/b" and differ only in language. c carries no mark, so it
  // passes the filter for any language.
  const char* xml =
      "<localization><a><b xml:lang=\"en\">Yes</b><b xml:lang=\"fr\">Oui</b>"
      "<c>Both</c></a></localization>";
  Localization french(xml, "fr", nullptr, false);
  EXPECT_EQ(french.GetString("a/b", ""), "Oui");
  EXPECT_EQ(french.GetString("a/c", ""), "Both");

  Localization unfiltered(xml, "fr", nullptr, true);
  // With the filter off the first entry of the key wins, although "fr" was asked for.
  EXPECT_EQ(unfiltered.GetString("a/b", ""), "Yes");

  // Filtering an indented table adds no entries for its layout.
  std::string german = BuiltIn("de");
  Localization filtered(german.c_str(), "de", nullptr, false);
  Localization plain(german.c_str(), "de", nullptr, true);
  EXPECT_EQ(EntriesOf(filtered), EntriesOf(plain));

  // A root in another language filters away everything: the load fails and keeps the entries.
  Localization table("<localization><k>old</k></localization>", "", nullptr, false);
  table.Load("<localization xml:lang=\"de\"><k>neu</k></localization>", "fr", false);
  EXPECT_FALSE(table.LastLoadSucceeded());
  EXPECT_EQ(table.GetString("k", ""), "old");
}

TEST(Localization, RootStartTagWithAttributesOrBlanksIsInline) {
  // Load takes a document, a path or an address in the same argument. A test for the exact text
  // "<localization>" would take these three documents for file names.
  for (const char* xml : {"<localization xml:lang=\"fr\"><k>oui</k></localization>",
                          "<localization ><k>oui</k></localization>",
                          "<localization\n><k>oui</k></localization>"}) {
    Localization table(xml, "fr", nullptr, false);
    EXPECT_TRUE(table.LastLoadSucceeded()) << xml;
    EXPECT_EQ(table.GetString("k", ""), "oui") << xml;
  }
  Localization table("<localization><k>old</k></localization>", "", nullptr, false);
  // An empty root is a successful load, unlike one that is filtered away entirely, so the old
  // entries are replaced by none and "k" answers itself.
  table.Load("<localization/>", "", false);
  EXPECT_TRUE(table.LastLoadSucceeded());
  EXPECT_EQ(table.GetString("k", "default"), "k");
}

// 200 nested elements, then entries of a few bytes: each key repeats the whole path, so the keys
// would take hundreds of times the document's size.
std::string DeepPathsDocument(int entries) {
  std::string open, close;
  for (int i = 0; i < 200; ++i) {
    open += "<level" + std::to_string(i) + ">";
    // Each end tag goes in front of the earlier ones, so the innermost element is closed first.
    close = "</level" + std::to_string(i) + ">" + close;
  }
  std::string text = "<localization>" + open;
  // An entry takes 8 bytes, but its key has 1691 characters: 1490 for the level names, 200 slashes
  // and the "e". With 100 entries that makes 169100 characters of keys for a document of 4809
  // bytes; with 10 it is 16910 for 4089.
  for (int i = 0; i < entries; ++i) text += "<e>t</e>";
  return text + close + "</localization>";
}

TEST(Localization, FailedLoadKeepsEntriesAndStillAnswersOne) {
  Localization table("<localization><k>old</k></localization>", "", nullptr, false);
  const std::string missing =
      (std::filesystem::temp_directory_path() / "quillnote-no-such-localization.xml").string();
  // A named pipe that no one writes to: the load must not wait for it.
  const std::string pipe = (std::filesystem::temp_directory_path() /
                            ("quillnote-localization-pipe-" + std::to_string(::getpid()))).string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // In turn: an element left open, a file that does not exist, an empty text, an undefined entity,
  // the pipe, and a document whose keys outgrow the bound.
  for (const std::string& text :
       {std::string("<localization><k>broken</localization>"), missing, std::string(""),
        std::string("<localization><k>&bomb;</k></localization>"), pipe, DeepPathsDocument(100)}) {
    // The 1 says nothing about success; that can be read only from LastLoadSucceeded.
    EXPECT_EQ(table.Load(text.c_str(), "", false), 1) << text;
    EXPECT_FALSE(table.LastLoadSucceeded()) << text;
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.GetString("k", "default"), "old") << text;
  }
  std::filesystem::remove(pipe);
  // The same paths with few entries stay within the document's bound.
  EXPECT_TRUE(Localization(DeepPathsDocument(10).c_str()).LastLoadSucceeded());

  // A table whose only load failed answers keys, not defaults.
  Localization never(missing.c_str(), "", nullptr, false);
  // IsLoaded is true after a failed load as well, and lookups then stop using the caller's
  // default.
  EXPECT_TRUE(never.IsLoaded());
  EXPECT_EQ(never.GetString("pop-up-menu/copy", "Copy"), "pop-up-menu/copy");
}

TEST(Localization, LoadsFromALocalFileOrFileUrl) {
  TempFile file("<localization><g><k>from file</k></g></localization>");
  Localization byPath(file.path().c_str(), "", nullptr, false);
  EXPECT_TRUE(byPath.LastLoadSucceeded());
  EXPECT_EQ(byPath.GetString("g/k", ""), "from file");

  // The path is absolute, so the address has three slashes and an empty host.
  Localization byUrl(("file://" + file.path()).c_str(), "", nullptr, false);
  EXPECT_EQ(byUrl.GetString("g/k", ""), "from file");
}

TEST(Localization, OwnerCacheServesAddressAndLosesABrokenCopy) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quillnote-cache-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  CTarvoXEditorCtrl owner;
  owner.enableCache = true;
  owner.cacheFolder = folder.string().c_str();
  // Names under .invalid are reserved and do not resolve, so a text can come only from the cache
  // file.
  const char* url = "http://localization.invalid/texts.xml";
  CString address(url);
  CString cachePath;
  // The owner decides where the copy of this address belongs. The test needs that path to put a
  // file there before the load.
  owner.GetCachedPath(address, cachePath);
  ASSERT_FALSE(cachePath.IsEmpty());

  std::ofstream(cachePath.str()) << "<localization><k>cached</k></localization>";
  Localization table(url, "", &owner, false);
  EXPECT_EQ(table.GetString("k", ""), "cached");
  EXPECT_TRUE(std::filesystem::exists(cachePath.str()));

  // The copy is now cut short. The load has to fail, keep the entries read before and remove the
  // file, so that the broken copy is not served again.
  std::ofstream(cachePath.str()) << "<localization><k>cut off";
  table.Load(url, "", false);
  EXPECT_FALSE(table.LastLoadSucceeded());
  EXPECT_EQ(table.GetString("k", ""), "cached");
  EXPECT_FALSE(std::filesystem::exists(cachePath.str()));

  // A local path is never a cache file: a failed load leaves it alone.
  TempFile local("<localization><k>");
  // The table still has its owner with the cache switched on, so this broken file goes through the
  // same failure path as the copy above.
  table.Load(local.path().c_str(), "", false);
  EXPECT_TRUE(std::filesystem::exists(local.path()));
  std::filesystem::remove_all(folder);
}

TEST(Localization, PortugueseAnswersEveryKeyWithItself) {
  Localization table;
  table.LoadLanguage("pt");
  ASSERT_NE(table.GetFallback(), nullptr);
  // A fallback that is loaded but empty is what makes a key come back as itself. Without any
  // fallback the answer would be "default", as for "xx" in the first test.
  EXPECT_TRUE(table.GetFallback()->IsLoaded());
  EXPECT_TRUE(table.GetFallback()->GetKeys().IsEmpty());
  for (const char* key : {"message-box/button-ok", "pop-up-menu/copy", "text/yes"})
    EXPECT_EQ(table.GetString(key, "default"), key);
}

TEST(Localization, ChineseCodePageKeepsTextUtf8) {
  Localization table("<localization><m><ok>&#x786E;&#x5B9A;</ok></m></localization>", "cn",
                     nullptr, false);
  EXPECT_EQ(table.GetCodePage(), 936);
  // U+786E becomes the three bytes E7 A1 AE, which is UTF-8. In code page 936 the character would
  // take two bytes, so the code page is only reported and not applied to the text.
  EXPECT_EQ(table.GetString("m/ok", "OK"), "\xE7\xA1\xAE\xE5\xAE\x9A");  // 确定
}

TEST(LocalizationHelpers, ListLookupAndItems) {
  CStringList list;
  list.AddTail(" Alpha ");
  list.AddTail("beta");
  list.AddTail("alpha");
  // The last argument tells whether case is ignored. With exact case " Alpha " does not match and
  // the third item is found; without it the first item matches, its blanks being ignored.
  EXPECT_EQ(FindInStringList(&list, "alpha", false), 2);
  EXPECT_EQ(FindInStringList(&list, "ALPHA", true), 0);
  EXPECT_EQ(FindInStringList(&list, "gamma", true), -1);
  EXPECT_EQ(FindInStringList(nullptr, "alpha", true), -1);

  CString item = "stale";
  EXPECT_TRUE(GetStringListItem(&list, 0, item));
  EXPECT_EQ(item, "Alpha");
  // The list has three items, so these are the nearest indexes outside 0 to 2. The output starts
  // as "stale" to show that a failed call empties it.
  for (int index : {-1, 3}) {
    item = "stale";
    EXPECT_FALSE(GetStringListItem(&list, index, item));
    EXPECT_TRUE(item.IsEmpty());
  }
  EXPECT_FALSE(GetStringListItem(nullptr, 0, item));

  EXPECT_EQ(CodePageForLanguage("cn"), 936);
  // The code is compared with its case, so "CN" gets the 0 of a language without a code page of
  // its own.
  EXPECT_EQ(CodePageForLanguage("CN"), 0);
  EXPECT_EQ(CodePageForLanguage(nullptr), 0);
  EXPECT_EQ(LanguageResourceName("de"), "IDR_DE");
}
