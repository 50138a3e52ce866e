// The property exchange through the host's property bag, the stream form, the reset and the
// name/value lists of the plug-in and the expanded editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "control/plugin_prop_exchange.h"
#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/process_values.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_http_server.h"

namespace {

// Settings go into a control through a property bag, a stream or a pair of name and value lists,
// and the tests compare what comes out again. Load fills a bag with texts and hands it to the
// control, while Get reads a property back as text, so that flags and numbers can be compared with
// plain strings. ProcessValues and the proxy variables of the environment outlive a single
// control, so the fixture clears them. The two tests at the end cover the lists handed to the
// expanded editor and need no fixture.
class PersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps the machine's own proxy settings out of the defaults and out of the request to the
    // local test server.
    ClearProxyEnvironment();
    ProcessValues::Reset();
  }
  void TearDown() override { ProcessValues::Reset(); }

  // A new control loaded from the names and texts.
  void Load(CTarvoXEditorCtrl& c, std::vector<std::pair<const char*, const char*>> params) {
    PropertyBag bag;
    for (const auto& [name, value] : params) bag.Write(name, Variant(value));
    // ASSERT in a helper leaves the helper alone; the calling test goes on and fails at its own
    // checks.
    ASSERT_EQ(c.Load(bag), S_OK);
  }
  static std::string Get(CTarvoXEditorCtrl& c, const char* name) {
    Variant v;
    EXPECT_EQ(c.GetProperty(name, v), S_OK) << name;
    return v.ToBstr().ToUtf8();
  }
  static std::string Text(const PropertyBag& bag, const char* name) {
    Variant v;
    EXPECT_EQ(bag.Read(name, v), S_OK) << name;
    return v.ToBstr().ToUtf8();
  }
};

// Every persisted property that a host may set, with a value other than its default.
const std::vector<std::pair<const char*, Variant>>& NonDefaults() {
  // Built at the first call and shared by the round trip and the reset test. A property left out
  // of this table is covered by neither.
  static const std::vector<std::pair<const char*, Variant>> values = {
      {"Rel", Variant("nofollow tag")}, {"Rev", Variant("made")},
      {"SubdocumentURL", Variant("http://s/")}, {"CMSDirectoryURL", Variant("http://cd/")},
      {"EnableCache", Variant(true)}, {"EnableProxy", Variant(false)},
      {"HeartbeatInterval", Variant(90L)}, {"HeartbeatURL", Variant("http://hb/")},
      {"ExpandWidth", Variant("800")}, {"ExpandHeight", Variant("600")},
      {"ExpandToolbar", Variant("image")}, {"ExpandShowToolbar", Variant(false)},
      {"ExpandShowStyles", Variant(false)}, {"Dir", Variant("rtl")},
      {"CustomInlineElements", Variant("x-a")}, {"CustomBlockElements", Variant("x-b")},
      {"CustomEmptyElements", Variant("x-c")}, {"Proxy", Variant("proxy.local")},
      {"ProxyPort", Variant(3128L)}, {"ProxyUser", Variant("someone")},
      {"Value", Variant("<p>kept</p>")}, {"CSS", Variant("p { color: red }")},
      {"IndentOutput", Variant(true)}, {"ImageLibraryURL", Variant("http://i/lib")},
      {"AttachmentLibraryURL", Variant("http://a/")}, {"Styles", Variant("<styles></styles>")},
      {"LinkLibraryURL", Variant("http://l/")}, {"BackgroundColor", Variant("#eeeeee")},
      {"BorderColor", Variant("red")}, {"Base", Variant("http://b/")},
      {"EscapeUnicode", Variant(true)}, {"SpellCheckerURL", Variant("http://sp/")},
      {"SpellCheckerLangFilter", Variant("de,fr")}, {"SpellCheckerLang", Variant("de")},
      {"DirectoryURL", Variant("http://d/")}, {"Mode", Variant("source")},
      {"Toolbar", Variant("image,line")}, {"ShowToolbar", Variant(false)},
      {"ShowStyles", Variant(false)}, {"EnablePasteMarkup", Variant(true)},
      {"EnableProxyAuthentication", Variant(false)}, {"ClassImageFloatLeft", Variant("left")},
      {"ClassImageFloatRight", Variant("right")}, {"EditorCSS", Variant("td { border: 1px }")},
      {"CMSImageLibraryURL", Variant("http://ci/")}, {"CMSAttachmentLibraryURL", Variant("http://ca/")},
      {"Lang", Variant("de")}, {"Options", Variant(0x102L)}, {"Icons", Variant("<icons/>")},
      {"Placeholders", Variant("<placeholders/>")}, {"ScriptNewWindow", Variant("open()")},
      {"Namespaces", Variant("xmlns:m='u'")}, {"Localization", Variant("<localization/>")},
      {"LatestVersion", Variant("1.0")}, {"EnableTimestamp", Variant(false)},
      {"DocumentID", Variant("d")}, {"UserID", Variant("u")}, {"SessionID", Variant("s")},
      {"TransactionID", Variant("t")}, {"ClientID", Variant("c")}, {"InstanceID", Variant("i")},
      {"TagID", Variant("g")}, {"Cookie", Variant("k=1")}, {"ZoneID", Variant("z")},
      {"ProjectID", Variant("p")}, {"AreaID", Variant("a")}, {"GroupID", Variant("gr")},
      {"ParentID", Variant("pa")}, {"ContainerID", Variant("co")}, {"ObjectID", Variant("o")},
  };
  return values;
}

}  // namespace

TEST_F(PersistenceTest, EveryPropertyButThePasswordRoundTripsThroughTheBagAndTheStream) {
  CTarvoXEditorCtrl source;
  for (const auto& [name, value] : NonDefaults()) ASSERT_EQ(source.SetProperty(name, value), S_OK) << name;
  // Given a value that occurs nowhere else, so that it can be searched for in everything that is
  // saved.
  source.SetProperty("ProxyPassword", Variant("s3cret-pw"));
  source.SetProperty("AutoHideToolbar", Variant(true));  // not a property: persisted only

  PropertyBag bag;
  ASSERT_EQ(source.Save(bag, TRUE), S_OK);
  EXPECT_FALSE(bag.Has("ProxyPassword"));
  // Looks through all saved values, because the password could also slip out under another name.
  for (const auto& [name, value] : bag.Items())
    EXPECT_EQ(value.ToBstr().ToUtf8().find("s3cret-pw"), std::string::npos) << name.GetString();
  std::string stream;
  ASSERT_EQ(source.SaveStream(stream, TRUE), S_OK);
  EXPECT_EQ(stream.find("s3cret-pw"), std::string::npos);

  CTarvoXEditorCtrl fromBag, fromStream;
  ASSERT_EQ(fromBag.Load(bag), S_OK);
  ASSERT_EQ(fromStream.LoadStream(stream), S_OK);
  for (const auto& [name, value] : NonDefaults()) {
    // Compared with what the source reports, not with the table: a setter may store another form
    // than it was given, and flags and numbers are read back as text.
    const std::string expected = Get(source, name);
    EXPECT_EQ(Get(fromBag, name), expected) << name;
    EXPECT_EQ(Get(fromStream, name), expected) << name;
  }
  EXPECT_TRUE(fromBag.GetProxyPassword().IsEmpty());
  // The list is kept with a comma at both ends, so a search for ",x-b," finds whole names and not
  // parts of longer ones.
  EXPECT_EQ(fromBag.GetNormalizedCustomBlockElements(), ",x-b,");
  // Rel holds "nofollow tag", and its second word is expected at index 2.
  EXPECT_EQ(fromBag.GetRelValues()[2], "tag");
  EXPECT_EQ(fromBag.requestInfo.Lang, "de");
  EXPECT_EQ(fromBag.requestInfo.Cookie, "k=1");
  // 65543 is 0x10007, that is 1 in the upper sixteen bits and 7 in the lower.
  EXPECT_EQ(Text(bag, "_Version"), "65543");
  // Saving writes Value under both names, flags in their persisted spellings.
  EXPECT_EQ(Text(bag, "Data"), "<p>kept</p>");
  // The spelling is part of the saved form: EnableCache is written with a capital, IndentOutput
  // and ShowToolbar are not.
  EXPECT_EQ(Text(bag, "EnableCache"), "Yes");
  EXPECT_EQ(Text(bag, "IndentOutput"), "yes");
  EXPECT_EQ(Text(bag, "ShowToolbar"), "no");
  // Written in decimal: 0x102 is 256 + 2.
  EXPECT_EQ(Text(bag, "Options"), "258");
}

TEST_F(PersistenceTest, AGivenPasswordIsTakenButNeverWrittenBack) {
  CTarvoXEditorCtrl c;
  Load(c, {{"ProxyPassword", " pw "}});
  // Loading trims the spaces around the text.
  EXPECT_EQ(c.GetProxyPassword(), "pw");
  PropertyBag saved;
  c.Save(saved, FALSE);
  EXPECT_FALSE(saved.Has("ProxyPassword"));
}

TEST_F(PersistenceTest, ValueComesFromValueElseData) {
  CTarvoXEditorCtrl dataOnly, both, neither;
  // An empty Value counts as absent and lets Data through; below, where both hold text, Value
  // wins.
  Load(dataOnly, {{"Value", ""}, {"Data", "x"}});
  EXPECT_EQ(dataOnly.Value, "x");
  Load(both, {{"Value", "v"}, {"Data", "d"}});
  EXPECT_EQ(both.Value, "v");
  // A load that brings neither name empties Value and does not keep the earlier text.
  neither.Value = "old";
  Load(neither, {});
  EXPECT_EQ(neither.Value, "");
}

TEST_F(PersistenceTest, LoadedTextsTakeTheirRules) {
  // Rows worth knowing before a rule is changed: the unknown text "maybe" leaves ShowStyles and
  // EnableTimestamp on, but EnableCache and EnablePasteMarkup off. ProxyPort falls back to 80 when
  // it is absent, 0 or not a number. Base gains a closing slash, while ImageLibraryURL loses one.
  struct Case {
    const char* name;
    // Absent and empty are different inputs: null leaves the name out of the bag, "" writes it
    // with no text.
    const char* text;  // null: absent
    const char* property;
    // The text that Get returns, so flags appear as True or False. Options must hold 4294967295,
    // the largest 32-bit unsigned number, which a signed field would turn into -1.
    const char* result;
  } cases[] = {
      {"IndentOutput", "Friendly", "IndentOutput", "False"},
      {"IndentOutput", " TRUE ", "IndentOutput", "True"},
      {"ShowToolbar", "None", "ShowToolbar", "False"},
      {"ShowToolbar", "False", "ShowToolbar", "False"},
      {"ShowToolbar", "Yes", "ShowToolbar", "True"},
      {"ShowStyles", "maybe", "ShowStyles", "True"},
      {"ProxyPort", nullptr, "ProxyPort", "80"},
      {"ProxyPort", "0", "ProxyPort", "80"},
      {"ProxyPort", "abc", "ProxyPort", "80"},
      {"ProxyPort", "8080", "ProxyPort", "8080"},
      {"EnableCache", " TRUE ", "EnableCache", "True"},
      {"EnableCache", "maybe", "EnableCache", "False"},
      {"EnableTimestamp", "maybe", "EnableTimestamp", "True"},
      {"EnableTimestamp", "no", "EnableTimestamp", "False"},
      {"EnablePasteMarkup", "maybe", "EnablePasteMarkup", "False"},
      {"EnablePasteMarkup", "yes", "EnablePasteMarkup", "True"},
      {"EnableProxyAuthentication", "", "EnableProxyAuthentication", "True"},
      {"EnableProxyAuthentication", "no", "EnableProxyAuthentication", "False"},
      {"Dir", "", "Dir", "ltr"},
      {"Mode", "", "Mode", "wysiwyg"},
      {"Lang", " ", "Lang", "en"},
      {"SpellCheckerLang", "", "SpellCheckerLang", "en"},
      {"ScriptNewWindow", "", "ScriptNewWindow", "window.open(this.href);return false;"},
      {"BackgroundColor", "", "BackgroundColor", "white"},
      {"BorderColor", " ", "BorderColor", "black"},
      {"Base", " http://h/x ", "Base", "http://h/x/"},
      {"ImageLibraryURL", "http://h/lib/", "ImageLibraryURL", "http://h/lib"},
      {"EscapeUnicode", "", "EscapeUnicode", "False"},
      {"Options", nullptr, "Options", "0"},
      {"Options", "4294967295", "Options", "4294967295"},
      {"HeartbeatInterval", " 30 ", "HeartbeatInterval", "30"},
      {"HeartbeatInterval", "", "HeartbeatInterval", "60"},
      {"UserID", " me ", "UserID", "me"},
  };
  for (const Case& c : cases) {
    // A new control for each row, so that a fallback comes from the defaults and not from the row
    // before.
    CTarvoXEditorCtrl control;
    if (c.text)
      Load(control, {{c.name, c.text}});
    else
      Load(control, {});
    EXPECT_EQ(Get(control, c.property), c.result) << c.name << "=" << (c.text ? c.text : "(absent)");
  }
}

TEST_F(PersistenceTest, AnEmptyFlagTextLeavesTheFlagAsItWas) {
  CTarvoXEditorCtrl c;
  // Both flags are set against their defaults first. In a new control an empty text and a reset to
  // the default would look the same.
  c.enableCache = true;
  c.EnableProxyAuthentication = FALSE;
  Load(c, {{"EnableCache", ""}, {"EnableProxyAuthentication", ""}});
  EXPECT_TRUE(c.enableCache);
  EXPECT_FALSE(c.EnableProxyAuthentication);
}

TEST_F(PersistenceTest, DebugIsTurnedOnByLoadingButNeverOff) {
  CTarvoXEditorCtrl c;
  Load(c, {{"Debug", "yes"}});
  // The flag belongs to the process, not to the control that loaded it.
  EXPECT_TRUE(ProcessValues::debug);
  CTarvoXEditorCtrl other;
  // Even another control that says "no" must leave it on. The fixture's reset clears it for the
  // next test.
  Load(other, {{"Debug", "no"}});
  EXPECT_TRUE(ProcessValues::debug);
}

TEST_F(PersistenceTest, LanguageAndIdentityReachTheIdentityBlock) {
  CTarvoXEditorCtrl c;
  const std::string lang(30, 'x');
  const std::string id(250, 'i');
  Load(c, {{"Lang", lang.c_str()}, {"SessionID", id.c_str()}, {"Cookie", " c=1 "}});
  // The identity block has its own limits: 30 characters are cut to 20 here and 250 to 200 for the
  // session.
  EXPECT_EQ(c.requestInfo.Lang.GetLength(), 20);
  EXPECT_EQ(c.requestInfo.SessionID.GetLength(), 200);
  EXPECT_EQ(c.requestInfo.Cookie, "c=1");
  // Stands for a value left from earlier use. Loading starts the block afresh, so it must be gone
  // afterwards although no property carries it.
  c.requestInfo.TagList = "body/p";
  Load(c, {});
  EXPECT_TRUE(c.requestInfo.TagList.IsEmpty());
}

TEST_F(PersistenceTest, AnXsltThatCannotBeFetchedLeavesItsFailureText) {
  ScratchFolder temp;
  ProcessValues::tempFolder = temp.path().c_str();
  ScriptedHttpServer server;
  // The one scripted answer is a 404, so the fetch reaches a server and fails there.
  server.Add(ScriptedHttpServer::Reply(404, "none"));
  const std::string url = server.url("/sr.xsl");
  CTarvoXEditorCtrl c;
  Load(c, {{"ScreenReaderXSLT", url.c_str()}});
  // The message is stored where the stylesheet text would be, so screenReaderXsltFailed is needed
  // to tell the two apart. The load as a whole still succeeds.
  EXPECT_EQ(c.screenReaderXslt, "Failed to find XSLT document " + url);
  EXPECT_TRUE(c.screenReaderXsltFailed);
  // The address is kept as given in spite of the failure.
  EXPECT_EQ(c.ScreenReaderXSLT, url.c_str());
}

TEST_F(PersistenceTest, TheResetGivesEveryNameItsDefault) {
  CTarvoXEditorCtrl c;
  // Moves the properties off their defaults first; on a new control the reset would have nothing
  // to show.
  for (const auto& [name, value] : NonDefaults()) c.SetProperty(name, value);
  ASSERT_EQ(c.InitNew(), S_OK);
  EXPECT_EQ(c.Toolbar, CTarvoXEditorCtrl::kDefaultToolbar);
  EXPECT_EQ(c.Value, "");
  EXPECT_EQ(c.Mode, "wysiwyg");
  EXPECT_EQ(c.Lang, "en");
  EXPECT_EQ(c.BackgroundColor, "white");
  EXPECT_EQ(c.ProxyPort, 80);
  // Kept as a word in the member, although GetProperty reports this setting as True or False.
  EXPECT_EQ(c.IndentOutput, "Compact");
  // Setting the defaults must not count as a change made by the user.
  EXPECT_FALSE(c.IsModified());
}

TEST_F(PersistenceTest, ABrokenStreamLoadsNothing) {
  CTarvoXEditorCtrl c;
  c.CSS = "kept";
  EXPECT_EQ(c.LoadStream("QNPB\x05garbage"), E_FAIL);
  // The failure has to be noticed before a property is touched, or the control would be left half
  // loaded.
  EXPECT_EQ(c.CSS, "kept");
}

TEST_F(PersistenceTest, ThePluginExchangeTakesUpperCasedNamesFirstEntryFirst) {
  // Two lists matched by position: the fourth name, LANG, belongs to the fourth value, "de".
  CStringList names, values;
  for (const char* n : {"css", "CSS", "CSS", "LANG"}) names.push_back(n);
  for (const char* v : {"lower", "first", "second", "de"}) values.push_back(v);
  CPluginPropExchange exchange(names, values);
  CString value = "old";
  // The asked name is put in capitals and the list is searched as it stands: "Css" becomes "CSS",
  // passes over "css" with "lower", and stops at the first match, "first".
  EXPECT_TRUE(exchange.ExchangeProp("Css", VT_BSTR, &value, nullptr));
  EXPECT_EQ(value, "first");
  CString missing = "old";
  const CString fallback = "default";
  // A missing name still writes the default when one is given; false tells the caller that it did
  // not come from the list.
  EXPECT_FALSE(exchange.ExchangeProp("Mode", VT_BSTR, &missing, &fallback));
  EXPECT_EQ(missing, "default");
  LONG number = 7;
  // LANG is in the list, but "de" gives no number. Without a default the variable keeps its 7.
  EXPECT_FALSE(exchange.ExchangeProp("LANG", VT_I4, &number, nullptr));
  EXPECT_EQ(number, 7);
  DWORD version = 0;
  // The lists carry no version.
  EXPECT_FALSE(exchange.ExchangeVersion(version, 1, TRUE));
  EXPECT_TRUE(exchange.IsLoading());

  CTarvoXEditorCtrl c;
  // Set by hand because the exchange is run directly here and not through Load.
  c.forcedLoad = TRUE;
  c.DoPropExchange(&exchange);
  EXPECT_EQ(c.CSS, "first");
  EXPECT_EQ(c.Lang, "de");
}

TEST_F(PersistenceTest, PathVariablesAreReplacedOnceEach) {
  CTarvoXEditorCtrl c;
  // AppPath stands here twice to show that the first occurrence alone is replaced. The other two
  // variables occur once, and both become the system drive.
  CString text = "%AppPath%/a.css %AppPath%/b.css %InstallPath%/c %SystemDrive%/d";
  c.ExpandPathVariables(text);
  const std::string app = c.GetProgramFilesFolder().str();
  // With an empty folder name the comparison below would prove little.
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(text, (app + "/a.css %AppPath%/b.css " + c.GetSystemDrive().str() + "/c " +
                   c.GetSystemDrive().str() + "/d")
                      .c_str());
  CTarvoXEditorCtrl loaded;
  Load(loaded, {{"CSS", "%AppPath%/x.css"}});
  // Loading does the replacement by itself; the host may write the variable into the setting.
  EXPECT_EQ(loaded.CSS, (app + "/x.css").c_str());
}

TEST(ExportProperties, ListsTheSettingsForTheExpandedEditor) {
  ClearProxyEnvironment();
  CTarvoXEditorCtrl c;
  c.SetProperty("CSS", Variant("p{}"));
  // Set on purpose, so that its absence from the lists below means something.
  c.SetProperty("ProxyPassword", Variant("pw"));
  c.SetProperty("Options", Variant(4L));
  c.SetProperty("InstanceID", Variant("inst"));
  c.SetProperty("Value", Variant("<p>x</p>"));
  CStringList names, values;
  c.ExportProperties(names, values);
  std::vector<std::string> listed;
  for (const CString& n : names) listed.push_back(n.str());
  // Gives the place of a name in the list, or -1 when it is not there.
  auto at = [&](const char* name) {
    auto found = std::find(listed.begin(), listed.end(), name);
    return found == listed.end() ? -1 : static_cast<int>(found - listed.begin());
  };
  // The order of the names is part of what is promised here, not just their presence.
  EXPECT_EQ(listed[0], "LANG");
  EXPECT_LT(at("CSS"), at("TOOLBAR"));
  EXPECT_LT(at("TOOLBAR"), at("INDENTOUTPUT"));
  EXPECT_LT(at("ENABLECACHE"), at("OPTIONS"));
  // Empty texts are left out, and so are these whatever they hold.
  for (const char* absent : {"VALUE", "PROXYPASSWORD", "DEBUG", "EXPANDTOOLBAR", "BASE"})
    EXPECT_EQ(at(absent), -1) << absent;
  // Flags and numbers are listed even when they hold their defaults, unlike empty texts.
  for (const char* always : {"INDENTOUTPUT", "ESCAPEUNICODE", "SHOWSTYLES", "SHOWTOOLBAR",
                             "ENABLEPASTEMARKUP", "ENABLEPROXY", "ENABLEPROXYAUTHENTICATION",
                             "ENABLETIMESTAMP", "ENABLECACHE", "OPTIONS", "PROXYPORT",
                             "HEARTBEATINTERVAL", "INSTANCEID"})
    EXPECT_GE(at(always), 0) << always;
  // Checks the values as well, in case the password were listed under some other name.
  for (const CString& v : values) EXPECT_NE(v, "pw");
}

TEST(ExportProperties, TheExpandButtonLeavesTheToolbarAsWholeItemsOnly) {
  struct Case {
    // A comma after the removed item goes with it, while a bar stays: "a,expand,b|expand|c" loses
    // "expand," and then "expand", giving "a,b||c". Spaces before the item go too, so "image,
    // expand" ends as "image,". Names that merely contain the word, such as my-expand and
    // expanded, are kept.
    const char* toolbar;
    // Null stands for the default toolbar, which is exported when the setting is empty.
    const char* exported;
  } cases[] = {
      {"image, expand", "image,"},   {"expand,image", "image"}, {"a|expand", "a|"},
      {"my-expand,b", "my-expand,b"}, {"a,expand,b|expand|c", "a,b||c"},
      {"expanded,expand", "expanded,"}, {"", nullptr},
  };
  for (const Case& c : cases) {
    CTarvoXEditorCtrl control;
    // The list for the expanded editor comes from ExpandToolbar but is exported under the name
    // TOOLBAR, since it is the main toolbar there.
    control.ExpandToolbar = c.toolbar;
    CStringList names, values;
    control.ExportProperties(names, values);
    auto v = values.begin();
    // Both iterators advance together because a value is found by the position of its name.
    for (auto n = names.begin(); n != names.end(); ++n, ++v) {
      if (*n != "TOOLBAR") continue;
      const std::string expected =
          c.exported ? c.exported : std::string(CTarvoXEditorCtrl::kDefaultToolbar);
      // The default list holds no expand button and keeps its form.
      EXPECT_EQ(v->str(), expected) << c.toolbar;
    }
  }
}
