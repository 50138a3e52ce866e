// The automation properties as a host reaches them, by name through the dispatch map: their
// identifiers and defaults, what each setter stores, and the properties that fetch what they
// name. The effects on a live editor are control_window_test.cpp's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/process_values.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/shown_boxes.h"

namespace {

// Gives each test a fresh control and resets the process-wide values before and after it.
// ProcessValues outlives a control, so a debug switch or temp folder set by one test would
// otherwise reach the next. The proxy environment is cleared so that the machine's own settings
// cannot change a result.
class AccessorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    ProcessValues::Reset();
  }
  void TearDown() override { ProcessValues::Reset(); }

  std::string Get(const char* name) { return Get(control, name); }
  // Reads through GetProperty and converts the variant to text, so a boolean compares as "True" or
  // "False" and a number as its digits. A failed read is reported with the property's name, but
  // the test goes on.
  static std::string Get(CTarvoXEditorCtrl& c, const char* name) {
    Variant v;
    EXPECT_EQ(c.GetProperty(name, v), S_OK) << name;
    return v.ToBstr().ToUtf8();
  }
  // Hands back the HRESULT for the tests that expect a refusal; others ignore it and check the
  // value by reading it back.
  HRESULT Set(const char* name, const Variant& v) { return control.SetProperty(name, v); }

  CTarvoXEditorCtrl control;
};

// A container being designed.
struct DesignSite : ControlSite {
  // With this answer from the site, Load puts the control into design mode, which the Mode test
  // needs.
  bool GetAmbientUserMode() override { return false; }
};

}  // namespace

TEST_F(AccessorsTest, DefaultsAsAHostReadsThem) {
  struct Case {
    const char* name;
    const char* value;
  } cases[] = {
      {"Mode", "wysiwyg"}, {"Dir", "ltr"}, {"Lang", "en"}, {"SpellCheckerLang", "en"},
      {"BackgroundColor", "white"}, {"BorderColor", "black"}, {"IndentOutput", "False"},
      {"EscapeUnicode", "False"}, {"ShowToolbar", "True"}, {"ShowStyles", "True"},
      {"ExpandShowToolbar", "True"}, {"ExpandShowStyles", "True"}, {"EnableProxy", "True"},
      {"EnableProxyAuthentication", "True"}, {"EnableTimestamp", "True"}, {"EnableCache", "False"},
      {"EnablePasteMarkup", "False"}, {"Debug", "False"}, {"ProxyPort", "80"},
      {"HeartbeatInterval", "60"}, {"Options", "0"}, {"CSS", ""}, {"Value", ""},
      {"ScriptNewWindow", "window.open(this.href);return false;"},
      {"Toolbar", CTarvoXEditorCtrl::kDefaultToolbar},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.name), c.value) << c.name;
}

// The last row spells "options" in lower case and still gets 26, the identifier of "Options", so
// the lookup by name ignores case.
TEST_F(AccessorsTest, IdentifiersFollowTheDispatchMapWithItsGaps) {
  struct Case {
    const char* name;
    DISPID id;
  } cases[] = {{"Value", 1},  {"Debug", 8},         {"EditorCSS", 24}, {"Options", 26},
               {"SpellCheckerURL", 28}, {"Data", 44}, {"ObjectID", 60}, {"QPath", 71},
               {"CMSImageLibraryURL", 73}, {"Rev", 86}, {"options", 26}};
  for (const Case& c : cases) {
    const char* names[] = {c.name};
    DISPID id = 0;
    EXPECT_EQ(control.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }
  const char* unknown[] = {"Nonsense"};
  DISPID id = 0;
  EXPECT_EQ(control.GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

TEST_F(AccessorsTest, ReadOnlyPropertiesRefuseToBeSet) {
  for (const char* name : {"Version", "SelectedText", "SelectedXML", "TagList", "TagListXML",
                           "Path", "QPath"})
    EXPECT_EQ(Set(name, Variant("x")), CTL_E_SETNOTSUPPORTED) << name;
  EXPECT_EQ(Get("Version"), "1.7.1.0");
}

// All rows run in order on one control, so a later row replaces what an earlier one stored, and
// the checks after the loop see the last value: Lang is "de", not "en". The rows show that each
// property has its own clean-up: ImageLibraryURL loses blanks and the final slash or backslash,
// Base gains a slash after a bare host, a blank Lang falls back to its default, and
// CustomBlockElements keeps its blanks.
TEST_F(AccessorsTest, SettersStoreTheirFinalForms) {
  struct Case {
    const char* name;
    Variant value;
    const char* stored;
  } cases[] = {
      {"ImageLibraryURL", Variant("http://h/lib/ "), "http://h/lib"},
      {"ImageLibraryURL", Variant("http://h/lib\\"), "http://h/lib"},
      {"Base", Variant(" http://h "), "http://h/"},
      {"Base", Variant("http://h/x/"), "http://h/x/"},
      {"Lang", Variant("   "), "en"},
      {"Lang", Variant(" de "), "de"},
      {"ScriptNewWindow", Variant(""), "window.open(this.href);return false;"},
      {"BackgroundColor", Variant(" "), "white"},
      {"BorderColor", Variant(""), "black"},
      {"Dir", Variant(" rtl "), "rtl"},
      {"CustomBlockElements", Variant(" section , aside "), " section , aside "},
      {"IndentOutput", Variant(true), "True"},
      {"EscapeUnicode", Variant(true), "True"},
      {"Options", Variant(static_cast<long>(0xFFFFFFFF)), "4294967295"},
      {"CMSImageLibraryURL", Variant(" http://c/ "), "http://c/"},
      {"Namespaces", Variant(" xmlns:a='u' "), " xmlns:a='u' "},
      {"ProxyPassword", Variant("secret"), ""},
      {"DocumentID", Variant("doc\r\n7"), "doc7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Set(c.name, c.value), S_OK) << c.name;
    EXPECT_EQ(Get(c.name), c.stored) << c.name;
  }
  // The field does not hold what the property reads back: True is stored as "Friendly" here and as
  // "yes" for EscapeUnicode.
  EXPECT_EQ(control.IndentOutput, "Friendly");
  EXPECT_EQ(control.EscapeUnicode, "yes");
  // All 32 bits survive, and the property reads them as the unsigned 4294967295, not as -1.
  EXPECT_EQ(control.Options, 0xFFFFFFFFu);
  EXPECT_EQ(control.requestInfo.Lang, "de");
  // The normalised list has no blanks and a comma at both ends, so a search for ",aside," can only
  // hit a whole name.
  EXPECT_EQ(control.GetNormalizedCustomBlockElements(), ",section,aside,");
  // The password is kept for the requests, never handed back.
  EXPECT_EQ(control.GetProxyPassword(), "secret");
  EXPECT_TRUE(control.IsRightToLeft());
}

TEST_F(AccessorsTest, WhatMarksTheControlModified) {
  struct Case {
    const char* name;
    Variant value;
    bool marks;
  } cases[] = {
      {"Proxy", Variant("p"), true},           {"Lang", Variant(""), true},
      {"Cookie", Variant("c=1"), true},        {"ClassImageFloatLeft", Variant("l"), true},
      {"Namespaces", Variant("n"), false},     {"ExpandToolbar", Variant("image"), false},
      {"ExpandShowStyles", Variant(false), false}, {"CMSImageLibraryURL", Variant("u"), false},
      {"BorderColor", Variant("red"), false},  // not on an editor without its window
  };
  for (const Case& c : cases) {
    // A new control for each row, because the mark left by one property would hide that the next
    // one sets none.
    CTarvoXEditorCtrl fresh;
    ASSERT_FALSE(fresh.IsModified());
    EXPECT_EQ(fresh.SetProperty(c.name, c.value), S_OK);
    // IsModified gives a BOOL; comparing it with FALSE turns any non-zero value into true before
    // it meets the expected bool.
    EXPECT_EQ(fresh.IsModified() != FALSE, c.marks) << c.name;
  }
  // An empty Lang changes nothing.
  EXPECT_EQ(Set("Lang", Variant("")), S_OK);
  EXPECT_EQ(Get("Lang"), "en");
}

// Two expanded editors are chained, and reads and writes do not take the same way. Value is read
// from and written to the innermost editor. Data is read from the innermost one too, but setting
// it stores the text in the control itself and leaves the open editor as it was.
TEST_F(AccessorsTest, ValueFollowsAnOpenExpandedEditorAndDataStaysHere) {
  CTarvoXEditorCtrl inner, innermost;
  control.expandedEditor = &inner;
  inner.expandedEditor = &innermost;
  innermost.Value = "<p>inner</p>";
  EXPECT_EQ(Get("Value"), "<p>inner</p>");
  EXPECT_EQ(Get("Data"), "<p>inner</p>");
  Set("Value", Variant("<p>typed</p>"));
  EXPECT_EQ(innermost.Value, "<p>typed</p>");
  EXPECT_EQ(control.Value, "");
  Set("Data", Variant("<p>data</p>"));
  EXPECT_EQ(control.Value, "<p>data</p>");
  EXPECT_EQ(innermost.Value, "<p>typed</p>");
  // Both editors are locals that end before the fixture's control does, so the link must not stay.
  // With it cut, Value reads the control's own text again, which the Data setter stored above.
  control.expandedEditor = nullptr;
  EXPECT_EQ(Get("Value"), "<p>data</p>");
}

TEST_F(AccessorsTest, ColoursAreParsedIntoTheirValues) {
  Set("BackgroundColor", Variant("red"));
  // The value keeps red in the lowest byte, so red is 0x0000FF and not 0xFF0000.
  EXPECT_EQ(control.backgroundColorValue, 0x0000FFu);
  Set("BorderColor", Variant("#00ff00"));
  EXPECT_EQ(control.borderColorValue, 0x00FF00u);
  Set("BorderColor", Variant("no colour at all"));
  // Text that names no colour leaves the last parsed value, here the green set before.
  EXPECT_EQ(control.borderColorValue, 0x00FF00u);
}

// Slot 0 is empty and the words follow from slot 1, split at runs of blanks and tabs. Three words
// still give 101 slots, one empty plus 100 for words, with the unused ones left empty. The list
// grows past that: 150 words give 151 slots. An empty property gives an empty list without even
// slot 0.
TEST_F(AccessorsTest, RelAndRevOfferTheirWordsAfterAnEmptySlot) {
  Set("Rel", Variant("a  b\tc"));
  const std::vector<CString>& rel = control.GetRelValues();
  ASSERT_EQ(rel.size(), 101u);
  EXPECT_EQ(rel[0], "");
  EXPECT_EQ(rel[1], "a");
  EXPECT_EQ(rel[3], "c");
  EXPECT_EQ(rel[4], "");
  Set("Rev", Variant(""));
  EXPECT_TRUE(control.GetRevValues().empty());
  std::string many;
  for (int i = 0; i < 150; ++i) many += "w" + std::to_string(i) + " ";
  Set("Rev", Variant(many.c_str()));
  EXPECT_EQ(control.GetRevValues().size(), 151u);
}

// The stored mode and the mode read back can differ. The setter trims and lower-cases " SOURCE "
// to "source", while the getter reports the view shown, still "wysiwyg" without a window. In
// design mode the getter gives the stored mode instead.
TEST_F(AccessorsTest, ModeIsStoredLowerCasedAndReadAsTheViewShown) {
  Set("Mode", Variant(" SOURCE "));
  EXPECT_EQ(control.Mode, "source");
  EXPECT_EQ(Get("Mode"), "wysiwyg");  // no editor window: the WYSIWYG view stays
  DesignSite site;
  CTarvoXEditorCtrl designed;
  // The site is set before Load, so that the control can ask it for the user mode while loading.
  designed.SetClientSite(&site);
  PropertyBag bag;
  designed.Load(bag);
  ASSERT_TRUE(designed.designMode);
  designed.SetProperty("Mode", Variant("Preview"));
  EXPECT_EQ(Get(designed, "Mode"), "preview");
  // Detaches the control while the site, a local of this test, still exists.
  designed.SetClientSite(nullptr);
}

// The switch is set through one control and read through another, since its value lives in
// ProcessValues and not in the control. The fixture's TearDown turns it off again.
TEST_F(AccessorsTest, TheDebugSwitchIsOneForEveryControl) {
  CTarvoXEditorCtrl other;
  Set("Debug", Variant(true));
  EXPECT_EQ(Get(other, "Debug"), "True");
  EXPECT_TRUE(ProcessValues::debug);
}

TEST_F(AccessorsTest, TheUpdateReminderComparesVersionsPartByPart) {
  struct Case {
    const char* latest;
    bool reminds;
  } cases[] = {{"1.7.10", true},   {"1.7.1.1", true}, {"2", true},       {"1.7.1.0", false},
               {"0.9", false},     {"", false},       {"1.6.200.0", false}, {"1.7.1", false},
               {"1.7.0.99", false}};
  for (const Case& c : cases) {
    // Made anew for each row, so that only the box raised by this row is counted.
    ShownBoxes boxes;
    Set("LatestVersion", Variant(c.latest));
    // ASSERT, because the lines below index the first box and must not run when there is none.
    ASSERT_EQ(boxes.boxes().size(), c.reminds ? 1u : 0u) << c.latest;
    if (c.reminds) {
      EXPECT_EQ(boxes.boxes()[0].text, "Please update editor.");
      EXPECT_EQ(boxes.boxes()[0].title, "Reminder");
    }
    EXPECT_EQ(control.LatestVersion, c.latest);
  }
}

TEST_F(AccessorsTest, TheSystemProxyComesFromTheEnvironment) {
  struct Case {
    const char* environment;
    const char* host;
    int port;
    const char* user;
  } cases[] = {
      {"proxy:3128", "proxy", 3128, ""},
      {"proxy", "proxy", 80, ""},
      {"http://u:pw@p.example:8080/", "p.example", 8080, "u"},
      {"http://p.example", "p.example", 80, ""},
  };
  for (const Case& c : cases) {
    ScopedEnv proxy("http_proxy", c.environment);
    CTarvoXEditorCtrl fresh;
    // A port that no row expects shows that reading the settings sets the port itself: "proxy"
    // names none and gives 80.
    fresh.ProxyPort = 1;
    fresh.ReadSystemProxySettings();
    EXPECT_TRUE(fresh.IsProxyInUse()) << c.environment;
    EXPECT_EQ(fresh.GetEffectiveProxy(), c.host) << c.environment;
    EXPECT_EQ(fresh.ProxyPort, c.port) << c.environment;
    EXPECT_EQ(fresh.ProxyUser, c.user) << c.environment;
  }
  ScopedEnv proxy("http_proxy", "proxy:3128");
  // The property wins, and EnableProxy off uses none.
  control.Proxy = "mine";
  control.ReadSystemProxySettings();
  EXPECT_EQ(control.GetEffectiveProxy(), "mine");
  // Switching the proxy off works at once, without reading the settings again.
  Set("EnableProxy", Variant(false));
  EXPECT_FALSE(control.IsProxyInUse());
}

TEST_F(AccessorsTest, HostsNoProxyNamesAreReachedDirectly) {
  ScopedEnv proxy("http_proxy", "proxy:3128");
  ScopedEnv bypass("no_proxy", "localhost, .example.com,10.0.0.1:80");
  control.ReadSystemProxySettings();
  struct Case {
    const char* url;
    bool proxied;
  } cases[] = {{"http://a.example.com/x", false}, {"http://example.com", false},
               {"http://LOCALHOST:8080/", false},  {"http://10.0.0.1/", false},
               {"http://notexample.com/", true},    {"http://other.org/", true}};
  for (const Case& c : cases) EXPECT_EQ(control.UsesProxyFor(c.url), c.proxied) << c.url;
  ScopedEnv all("no_proxy", "*");
  // The settings are read again after each change to the environment or to Proxy, before the next
  // check relies on them.
  control.ReadSystemProxySettings();
  EXPECT_FALSE(control.UsesProxyFor("http://other.org/"));
  // A proxy named by the property takes no bypass list from the environment.
  control.Proxy = "mine";
  control.ReadSystemProxySettings();
  EXPECT_TRUE(control.UsesProxyFor("http://example.com/"));
}

// --- the properties that name definitions ------------------------------------------------

class DefinitionsTest : public AccessorsTest {
 protected:
  void SetUp() override {
    // The base comes first: it resets ProcessValues, which would undo a temp folder set before it.
    AccessorsTest::SetUp();
    ProcessValues::tempFolder = temp.path().c_str();
  }
  ScratchFolder temp;
  ScriptedHttpServer server;
};

TEST_F(DefinitionsTest, CssIsInlineOrFetchedOnceOrItsAddress) {
  Set("CSS", Variant("p { color: red }"));
  EXPECT_EQ(Get("CSS"), "p { color: red }");
  // Only one reply is queued for the two reads below, and the request count of 1 shows that the
  // second read used the text already fetched.
  server.Add(ScriptedHttpServer::Reply(200, "h1 { margin: 0 }"));
  const std::string url = server.url("/a.css");
  Set("CSS", Variant(url.c_str()));
  EXPECT_EQ(Get("CSS"), "h1 { margin: 0 }");
  // Read again without a new download: a stalled server cannot hold every read.
  EXPECT_EQ(Get("CSS"), "h1 { margin: 0 }");
  EXPECT_EQ(server.requests().size(), 1u);
  server.Add(ScriptedHttpServer::Reply(404, "none"));
  const std::string missing = server.url("/missing.css");
  Set("CSS", Variant(missing.c_str()));
  // A failed download makes CSS read as its address, unlike Styles, which reads as empty.
  EXPECT_EQ(Get("CSS"), missing);
}

TEST_F(DefinitionsTest, APageCannotReadLocalFilesThroughTheProperties) {
  const std::string secret = temp.Write("secret.txt", "private words");
  CTarvoXEditorCtrl desktop;
  desktop.SetProperty("CSS", Variant(secret.c_str()));
  // This read shows that the file exists and can be read, so the different results below come from
  // hostedInPage alone.
  EXPECT_EQ(Get(desktop, "CSS"), "private words");  // a desktop host may name its files

  control.hostedInPage = TRUE;
  // The plain path and its file URL must fare alike. How a refusal shows depends on the property:
  // CSS gives back the address, the definitions read as empty, and PreviewXSLT gives its failure
  // text.
  for (const std::string& address : {secret, "file://" + secret}) {
    Set("CSS", Variant(address.c_str()));
    EXPECT_EQ(Get("CSS"), address);
    Set("Styles", Variant(address.c_str()));
    EXPECT_EQ(Get("Styles"), "");
    Set("Buttons", Variant(address.c_str()));
    EXPECT_EQ(Get("Buttons"), "");
    Set("Localization", Variant(address.c_str()));
    EXPECT_EQ(Get("Localization"), "");
    Set("PreviewXSLT", Variant(address.c_str()));
    EXPECT_EQ(Get("PreviewXSLT"), "Can not load XSLT document " + address);
  }
}

TEST_F(DefinitionsTest, EmptyDefinitionsGiveTheBuiltInOnesAndFailedOnesNothing) {
  // rfind from position 0 can match only at the start, so this checks the prefix without searching
  // the rest.
  EXPECT_EQ(Get("Localization").rfind("<localization>", 0), 0u);
  const std::string english = Get("Localization");
  // While Localization is empty, the built-in text follows Lang, so changing the language alone
  // changes what is read.
  Set("Lang", Variant("de"));
  EXPECT_NE(Get("Localization"), english);
  Set("Localization", Variant("<localization><a>b</a></localization>"));
  EXPECT_EQ(Get("Localization"), "<localization><a>b</a></localization>");
  // The inline text is not only handed back but also parsed, so its entries answer lookups.
  EXPECT_EQ(control.localization.GetString("a", "x"), "b");

  server.Add(ScriptedHttpServer::Reply(404, "none"));
  const std::string missing = server.url("/x.xml");
  Set("Styles", Variant(missing.c_str()));
  EXPECT_EQ(Get("Styles"), "");
  Set("Styles", Variant("<styles><style id='x'/></styles>"));
  EXPECT_EQ(Get("Styles"), "<styles><style id='x'/></styles>");
  // Buttons reads even inline text as an address, which gives nothing.
  Set("Buttons", Variant("<buttons></buttons>"));
  EXPECT_EQ(Get("Buttons"), "");
}

// A sheet that cannot be fetched reads as a message naming its address, and screenReaderXsltFailed
// tells that message from a real sheet.
TEST_F(DefinitionsTest, XsltSheetsAreInlineFetchedOrTheirFailure) {
  const char* inline_ = "<xsl:stylesheet version='1.0'></xsl:stylesheet>";
  Set("ScreenReaderXSLT", Variant(inline_));
  EXPECT_EQ(Get("ScreenReaderXSLT"), inline_);
  EXPECT_FALSE(control.screenReaderXsltFailed);
  server.Add(ScriptedHttpServer::Reply(500, "broken"));
  const std::string url = server.url("/sr.xsl");
  Set("ScreenReaderXSLT", Variant(url.c_str()));
  EXPECT_EQ(Get("ScreenReaderXSLT"), "Can not load XSLT document " + url);
  EXPECT_TRUE(control.screenReaderXsltFailed);
  server.Add(ScriptedHttpServer::Reply(200, inline_));
  const std::string good = server.url("/p.xsl");
  Set("PreviewXSLT", Variant(good.c_str()));
  EXPECT_EQ(Get("PreviewXSLT"), inline_);
  // Setting the property clears the flag by itself; no read comes between this line and the check.
  Set("ScreenReaderXSLT", Variant(""));
  EXPECT_FALSE(control.screenReaderXsltFailed);
}
