/*
 * Runs the spell command from OnSpellCheck to its end, with a scripted service, scripted dialogs
 * and a plain text target. The command first asks for the description of the dictionaries, then
 * has the text checked, and from the reply goes on to the word dialog, the choice of a dictionary
 * or the "Complete" box. The dialog handlers run inside OnSpellCheck, so a handler can swap the
 * service's reply and thereby decide what the next check returns.
 */
#include <gtest/gtest.h>

#include "control/tarvo_xeditor_ctrl.h"
#include "net/spell/spell_checker.h"
#include "net/spell/select_dictionary_dlg.h"
#include "net/spell/spell_checker_dlg.h"
#include "net/spell/spell_dialog_templates.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "tests/net/spell/dialog_script.h"
#include "tests/net/spell/text_target.h"
#include "tests/support/soap_test_service.h"

namespace {

using Service = SoapTestService;

// Tests pick dictionaries by position, so the order matters: 0 is English, 1 is Deutsch. The stop
// values 40 and 9 differ so that mixing them up would show in the request; Deutsch has none.
const char kDescription[] =
    "<spellCheckerAddToCustomDictionary><enabled>yes</enabled></spellCheckerAddToCustomDictionary>"
    "<availableDictionary><name>English</name><code>en</code><stopCheckPercentErrors>40"
    "</stopCheckPercentErrors><stopCheckWordMin>9</stopCheckWordMin></availableDictionary>"
    "<availableDictionary><name>Deutsch</name><code>de</code></availableDictionary>";

// The offset counts from 0 in the checked text: in "hello wrld" the word wrld stands at 6.
Service::Answer Misspelled(const std::string& word, int offset) {
  return Service::Response("r", "<misspelling><word>" + word + "</word><suggestion>x</suggestion>"
                                "<offset>" + std::to_string(offset) + "</offset></misspelling>");
}

Service::Answer StopLimit(const std::string& message) {
  return Service::Response("r", "<stopCheckLimit><limitReached>TRUE</limitReached><message>" +
                                    message + "</message></stopCheckLimit>");
}

class SpellCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    control.SpellCheckerURL = service.url("/spell").c_str();
    // Upper case on purpose: the description lists "en", so the tests also cover finding the
    // current dictionary without regard to case.
    control.SpellCheckerLang = "EN";
    service.On("doSpellDictionaryList", Service::Response("r", kDescription));
  }
  // Leaves out the requests for the description, so the indexes count checks alone.
  std::vector<std::string> Checks() const { return service.RequestsOf("doSpellCheck"); }

  Service service;
  CTarvoXEditorCtrl control;
  TextTarget target{"hello wrld"};
  // The checker is given the control and the target, so both are declared before it and outlive
  // it. The script comes last and is destroyed first, which removes its modal hook while the rest
  // still exists.
  SpellChecker checker{&control, target};
  DialogScript script;
};

TEST_F(SpellCommand, WithoutAnAddressNothingIsAsked) {
  control.SpellCheckerURL = "";
  checker.OnSpellCheck();
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "No URL.");
  // Not even the description is requested.
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(SpellCommand, AFailedDescriptionEndsTheCommandBeforeAnyCheck) {
  service.On("doSpellDictionaryList", Service::Fault("soap:Server", "No word lists"));
  checker.OnSpellCheck();
  // The single request is the description itself, so no check followed it.
  EXPECT_EQ(service.requests().size(), 1u);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "No word lists");
  // A failed attempt leaves no trace of a description, neither the flag nor a partial list.
  EXPECT_FALSE(checker.described);
  EXPECT_TRUE(checker.dictionaries.empty());
}

TEST_F(SpellCommand, TheDescriptionIsAskedOnceAndItsStopValuesUsed) {
  service.On("doSpellCheck", Service::Response("r", ""));
  checker.OnSpellCheck();
  checker.OnSpellCheck();
  EXPECT_EQ(service.RequestsOf("doSpellDictionaryList").size(), 1u);
  ASSERT_EQ(Checks().size(), 2u);
  // The current code finds its dictionary without case.
  EXPECT_NE(Service::Body(Checks()[0]).find("<code>EN</code><stopCheckWordMin>9</stopCheckWordMin>"
                                            "<stopCheckPercentErrors>40</stopCheckPercentErrors>"),
            std::string::npos);
  EXPECT_TRUE(checker.addToDictionaryEnabled);
  // Nothing misspelled: complete at once.
  ASSERT_EQ(script.boxes.size(), 2u);
  EXPECT_EQ(script.boxes[0].text, "Complete");
  EXPECT_TRUE(script.shown.empty());
}

TEST_F(SpellCommand, TheStopLimitOffersTheDictionariesAndTheSameOneChecksWithoutLimits) {
  service.On("doSpellCheck", StopLimit("Too many errors"));
  int choices = 0;
  script.On(IDD_SELECT_DICTIONARY, [&](CDialog& d) {
    // Ends the command if the choice were offered again, so that a mistake fails on the count
    // below instead of looping.
    if (++choices == 2) return IDCANCEL;
    service.On("doSpellCheck", StopLimit(""));  // reached, but nothing to say: complete
    static_cast<CListBox*>(d.GetDlgItem(IDC_DICTIONARY_LIST))->SetCurSel(0);
    return IDOK;
  });
  checker.OnSpellCheck();
  ASSERT_EQ(Checks().size(), 2u);
  // Choosing the dictionary already in use sends 0 for both limits in place of 9 and 40. The code
  // is now "en", as the description spells it, not the control's "EN".
  EXPECT_NE(Service::Body(Checks()[1]).find("<code>en</code><stopCheckWordMin>0</stopCheckWordMin>"
                                            "<stopCheckPercentErrors>0</stopCheckPercentErrors>"),
            std::string::npos);
  EXPECT_EQ(choices, 1);
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Complete");
  // The limit's own message is never shown.
}

TEST_F(SpellCommand, TheDialogShowsTheWordsAndCompletes) {
  service.On("doSpellCheck", Misspelled("wrld", 6));
  script.On(IDD_SPELL_CHECKER, [](CDialog& d) {
    EXPECT_EQ(DialogScript::ItemText(d, IDC_SPELL_WORD), "wrld");
    d.SetDlgItemText(IDC_SPELL_REPLACEMENT, "world");
    // The returned button is pressed last. It replaces the four letters at offset 6, and as no
    // other word is left the command completes.
    return IDC_SPELL_CHANGE;
  });
  checker.OnSpellCheck();
  EXPECT_EQ(target.text, "hello world");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Complete");
  EXPECT_EQ(target.Selected(), "");
}

TEST_F(SpellCommand, ADictionaryChangeThatReachesTheLimitContinuesWithTheChoice) {
  service.On("doSpellCheck", Misspelled("wrld", 6));
  script.On(IDD_SPELL_CHECKER, [&](CDialog& d) {
    // Swapped before the change is notified, because the new dictionary leads to another check
    // that must meet the limit.
    service.On("doSpellCheck", StopLimit("Too many"));
    auto* dialog = dynamic_cast<CSpellCheckerDlg*>(&d);
    // Selecting an entry from code sends the dialog no notification, so the next line sends it.
    static_cast<CComboBox*>(d.GetDlgItem(IDC_SPELL_DICTIONARIES))->SetCurSel(1);
    DialogScript::Notify(d, IDC_SPELL_DICTIONARIES, CBN_SELCHANGE);
    EXPECT_TRUE(dialog->dictionaryChanged);
    // 0 tells the hook that the dialog has already ended and no button is to be pressed.
    return 0;
  });
  CString offered;
  script.On(IDD_SELECT_DICTIONARY, [&](CDialog& d) {
    // Copied while the dialog exists; it should be the newly chosen "de", not the code the command
    // began with.
    offered = dynamic_cast<CSelectDictionaryDlg*>(&d)->code;
    return IDCANCEL;
  });
  checker.OnSpellCheck();
  EXPECT_EQ(offered, "de");
  EXPECT_EQ(script.shown, (std::vector<UINT>{IDD_SPELL_CHECKER, IDD_SELECT_DICTIONARY}));
  // Cancelling the choice ends the command without the "Complete" box.
  EXPECT_TRUE(script.boxes.empty());
}

}  // namespace
