/*
 * Exercises the properties of a CTarvoXEditorCtrl that the fixture builds as a plain member, with
 * no window created for it. The tests write public fields or call setters, then read back what the
 * control derives from them: the text direction, the normalised element lists and the proxy in
 * effect. The debug switch and a few measures sit in the static ProcessValues, which outlives a
 * control, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include "control/tarvo_xeditor_ctrl.h"
#include "foundation/services/process_values.h"

namespace {

class ControlPropertiesTest : public ::testing::Test {
 protected:
  // Without this reset, a value such as the base font height of 20 set in one test would still be
  // there when another test checks the defaults.
  void TearDown() override { ProcessValues::Reset(); }
  CTarvoXEditorCtrl control;
};

TEST_F(ControlPropertiesTest, DefaultsOfThePropertiesReadByTheEngine) {
  EXPECT_EQ(control.Dir, "ltr");
  EXPECT_FALSE(control.IsRightToLeft());
  EXPECT_EQ(control.Lang, "en");
  EXPECT_EQ(control.SpellCheckerLang, "en");
  EXPECT_TRUE(control.EnableTimestamp);
  EXPECT_FALSE(control.EnablePasteMarkup);
  EXPECT_TRUE(control.EnableProxy);
  EXPECT_EQ(control.ProxyPort, 80);
  EXPECT_EQ(control.Options, 0u);
  EXPECT_TRUE(control.Namespaces.IsEmpty());
  EXPECT_TRUE(control.Base.IsEmpty());
  EXPECT_TRUE(control.GetNormalizedCustomBlockElements().IsEmpty());
  EXPECT_FALSE(ProcessValues::debug);
  EXPECT_EQ(ProcessValues::baseFontHeight, 16);
  EXPECT_EQ(ProcessValues::screenPixelsPerInch, 0);
}

// The second value begins with the right letters but does not count, so the whole text has to
// match and a prefix is not enough.
TEST_F(ControlPropertiesTest, DirIsComparedWithRtlInAnyCase) {
  control.Dir = "RTL";
  EXPECT_TRUE(control.IsRightToLeft());
  control.Dir = "rtl-ish";
  EXPECT_FALSE(control.IsRightToLeft());
}

TEST_F(ControlPropertiesTest, CustomListsAreNormalised) {
  // Blanks and tabs around names are dropped and a comma is put at both ends, so a whole name can
  // be looked for as ",name,". A blank list stays empty instead of becoming a lone comma, and a
  // list already in this form is not given a second pair.
  struct Case {
    const char* text;
    const char* normalized;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {" p , q ", ",p,q,"},
      {"section,\taside", ",section,aside,"},
      {"note", ",note,"},
      {",a,", ",a,"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CTarvoXEditorCtrl::NormalizeElementList(c.text), c.normalized) << c.text;
  }
  control.SetCustomBlockElements(" section , aside ");
  EXPECT_EQ(control.GetCustomBlockElements(), " section , aside ");  // kept as given
  EXPECT_EQ(control.GetNormalizedCustomBlockElements(), ",section,aside,");
  control.SetCustomEmptyElements("x");
  control.SetCustomInlineElements("y, z");
  EXPECT_EQ(control.GetNormalizedCustomEmptyElements(), ",x,");
  EXPECT_EQ(control.GetNormalizedCustomInlineElements(), ",y,z,");
}

// Unlike the direction, element names are compared with case. An empty name is not listed,
// although the normalised text is full of commas, and an empty list holds no name.
TEST_F(ControlPropertiesTest, ListedNamesAreWholeNamesCompared) {
  const CString list = CTarvoXEditorCtrl::NormalizeElementList("note, aside");
  EXPECT_TRUE(CTarvoXEditorCtrl::IsListedElement(list, "note"));
  EXPECT_TRUE(CTarvoXEditorCtrl::IsListedElement(list, "aside"));
  EXPECT_FALSE(CTarvoXEditorCtrl::IsListedElement(list, "notes"));
  EXPECT_FALSE(CTarvoXEditorCtrl::IsListedElement(list, "Note"));
  EXPECT_FALSE(CTarvoXEditorCtrl::IsListedElement(list, "ote"));
  EXPECT_FALSE(CTarvoXEditorCtrl::IsListedElement(list, ""));
  EXPECT_FALSE(CTarvoXEditorCtrl::IsListedElement("", "note"));
}

TEST_F(ControlPropertiesTest, DebugText) {
  struct Case {
    const char* text;
    bool on;
  } cases[] = {{"yes", true}, {"YES", true}, {"True", true}, {" true ", true},
               {"1", false},  {"on", false}, {"no", false}};
  for (const Case& c : cases) {
    // Starting from the opposite value proves that the call writes the flag both ways: "no" has to
    // clear it, not merely leave it clear.
    ProcessValues::debug = !c.on;
    CTarvoXEditorCtrl::SetDebugText(c.text);
    EXPECT_EQ(ProcessValues::debug, c.on) << c.text;
  }
  ProcessValues::Reset();
  CTarvoXEditorCtrl::SetDebugText("");
  EXPECT_FALSE(ProcessValues::debug);
}

// The values are moved off their defaults first, so Reset has to restore them.
TEST_F(ControlPropertiesTest, ProcessValuesReset) {
  ProcessValues::debug = true;
  ProcessValues::baseFontHeight = 20;
  ProcessValues::screenPixelsPerInch = 96;
  ProcessValues::tempFolder = "/tmp/x";
  ProcessValues::Reset();
  EXPECT_FALSE(ProcessValues::debug);
  EXPECT_EQ(ProcessValues::baseFontHeight, 16);
  EXPECT_EQ(ProcessValues::screenPixelsPerInch, 0);
  EXPECT_TRUE(ProcessValues::tempFolder.IsEmpty());
}

TEST_F(ControlPropertiesTest, ProxyInUseOnlyWhileEnabledAndNamed) {
  control.Proxy = "  proxy.local ";
  control.ProxyPort = 3128;
  control.SetProxyPassword("secret");
  // The effective name and port are read after this call, which is repeated whenever the
  // properties change. The name comes out trimmed.
  control.ReadSystemProxySettings();
  EXPECT_TRUE(control.IsProxyInUse());
  EXPECT_EQ(control.GetEffectiveProxy(), "proxy.local");
  EXPECT_EQ(control.GetEffectiveProxyPort(), 3128);

  control.EnableProxy = FALSE;
  control.ReadSystemProxySettings();
  EXPECT_FALSE(control.IsProxyInUse());
  EXPECT_TRUE(control.GetEffectiveProxy().IsEmpty());
  // ProxyPort still holds 3128 here, but a disabled proxy reports port 80.
  EXPECT_EQ(control.GetEffectiveProxyPort(), 80);

  control.EnableProxy = TRUE;
  // A name made of blanks counts as no name, even with the proxy enabled.
  control.Proxy = "   ";
  control.ReadSystemProxySettings();
  EXPECT_FALSE(control.IsProxyInUse());
}

}  // namespace
