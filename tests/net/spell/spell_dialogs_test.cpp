/*
 * Runs the spell checker dialog and the dictionary chooser with scripted input, checking what they
 * show, what they send and how they change the text. A handler registered with the script runs
 * inside DoModal, reads and presses controls, and returns a control id, or 0 once the dialog has
 * ended itself. The dialog steps through a queue of misspellings over the fixture's TextTarget,
 * whose text is compared afterwards. An answer the dialog will need from the service must be
 * registered before the dialog runs.
 */
#include <gtest/gtest.h>

#include "control/tarvo_xeditor_ctrl.h"
#include "net/spell/select_dictionary_dlg.h"
#include "net/spell/spell_checker.h"
#include "net/spell/spell_checker_dlg.h"
#include "net/spell/spell_dialog_templates.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "tests/net/spell/dialog_script.h"
#include "tests/net/spell/text_target.h"
#include "tests/support/soap_test_service.h"

namespace {

using Service = SoapTestService;

// The order matters, since tests choose by index: 0 en, 1 fr, 2 DE, 3 it. DE alone gets stop
// values of its own, so 30 and 7 in a request show that they came from the chosen dictionary.
std::vector<SpellDictionary> Dictionaries() {
  std::vector<SpellDictionary> list;
  for (const char* code : {"en", "fr", "DE", "it"}) {
    SpellDictionary d;
    d.code = code;
    d.name = CString("Dictionary ") + code;
    list.push_back(d);
  }
  list[2].stopCheckPercentErrors = 30;
  list[2].stopCheckWordMin = 7;
  return list;
}

// Reads the entries in display order. The flag must match the real control, because the casts are
// not checked at run time.
std::vector<CString> Items(CDialog& dialog, int id, bool combo) {
  std::vector<CString> out;
  CWnd* item = dialog.GetDlgItem(id);
  const int count = combo ? static_cast<CComboBox*>(item)->GetCount()
                          : static_cast<CListBox*>(item)->GetCount();
  for (int i = 0; i < count; ++i) {
    CString text;
    if (combo)
      static_cast<CComboBox*>(item)->GetLBText(i, text);
    else
      static_cast<CListBox*>(item)->GetText(i, text);
    out.push_back(text);
  }
  return out;
}

class SpellDialogs : public ::testing::Test {
 protected:
  // No language is loaded here, so the dialogs use their built-in texts until a test loads a
  // table. The address must be set before a dialog calls the service.
  void SetUp() override {
    ClearProxyEnvironment();
    control.SpellCheckerURL = service.url("/spell").c_str();
  }
  INT_PTR Run(CSpellCheckerDlg& dialog, DialogScript::Handler handler) {
    script.On(IDD_SPELL_CHECKER, std::move(handler));
    return dialog.DoModal();
  }

  Service service;
  CTarvoXEditorCtrl control;
  TextTarget target{"teh cat and teh dog saw a kat"};
  // The checker is built from the control and the target, so both must stay declared before it:
  // members are constructed in this order and destroyed in reverse.
  SpellChecker checker{&control, target};
  DialogScript script;
};

// At 0 the text has "teh", and 999 lies past its 29 characters, so both entries are passed over
// and the dialog opens already complete.
TEST_F(SpellDialogs, AQueueWithNothingToShowIsCompleteAtOnceAndEndsAtTheNextIgnore) {
  // Every word lies about its place.
  CSpellCheckerDlg dialog(checker, Misspellings({{"dog", "", 0}, {"kat", "", 999}}), nullptr);
  CString title;
  bool addEnabled = true;
  EXPECT_EQ(Run(dialog, [&](CDialog& d) {
              d.GetWindowText(title);
              addEnabled = d.GetDlgItem(IDC_SPELL_ADD)->IsWindowEnabled();
              return IDOK;
            }),
            IDOK);
  EXPECT_EQ(title, "Spell Checker - Complete");
  EXPECT_FALSE(addEnabled);  // the service offers no custom dictionary
}

TEST_F(SpellDialogs, TheReplacementEnablesChangeWhileItIsNotEmpty) {
  CSpellCheckerDlg dialog(checker, Misspellings({{"teh", "", 0}, {"kat", "cat,kit", 26}}), nullptr);
  Run(dialog, [&](CDialog& d) {
    // No suggestion: nothing to change to.
    EXPECT_EQ(DialogScript::ItemText(d, IDC_SPELL_WORD), "teh");
    EXPECT_FALSE(d.GetDlgItem(IDC_SPELL_CHANGE)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_SPELL_CHANGE_ALL)->IsWindowEnabled());
    DialogScript::Press(d, IDC_SPELL_CHANGE);  // disabled: nothing happens
    EXPECT_EQ(DialogScript::ItemText(d, IDC_SPELL_WORD), "teh");
    d.SetDlgItemText(IDC_SPELL_REPLACEMENT, "the");
    DialogScript::Notify(d, IDC_SPELL_REPLACEMENT, EN_CHANGE);
    EXPECT_TRUE(d.GetDlgItem(IDC_SPELL_CHANGE)->IsWindowEnabled());
    DialogScript::Press(d, IDC_SPELL_CHANGE);
    // The next one comes with its first suggestion; the list chooses another.
    EXPECT_EQ(DialogScript::ItemText(d, IDC_SPELL_WORD), "kat");
    EXPECT_EQ(DialogScript::ItemText(d, IDC_SPELL_REPLACEMENT), "cat");
    EXPECT_EQ(Items(d, IDC_SPELL_SUGGESTIONS, false), (std::vector<CString>{"cat", "kit"}));
    static_cast<CListBox*>(d.GetDlgItem(IDC_SPELL_SUGGESTIONS))->SetCurSel(1);
    // SetCurSel does not notify the dialog, so the selection change that copies the choice into
    // the replacement field has to be sent separately.
    DialogScript::Notify(d, IDC_SPELL_SUGGESTIONS, LBN_SELCHANGE);
    EXPECT_EQ(DialogScript::ItemText(d, IDC_SPELL_REPLACEMENT), "kit");
    // The returned id acts as a press of Change, which puts "kit" into the text.
    return IDC_SPELL_CHANGE;
  });
  EXPECT_EQ(target.text, "the cat and teh dog saw a kit");
}

// The joined string begins "0,1,2", with no comma in front, so "0" is the first suggestion and
// becomes the proposed replacement.
TEST_F(SpellDialogs, AHundredThousandSuggestionsAreAllOffered) {
  std::string suggestions;
  for (int i = 0; i < 100000; ++i) suggestions += (i ? "," : "") + std::to_string(i);
  CSpellCheckerDlg dialog(checker, Misspellings({{"teh", suggestions.c_str(), 0}}), nullptr);
  Run(dialog, [&](CDialog& d) {
    EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(IDC_SPELL_SUGGESTIONS))->GetCount(), 100000);
    EXPECT_EQ(DialogScript::ItemText(d, IDC_SPELL_REPLACEMENT), "0");
    return IDC_SPELL_CANCEL;
  });
}

TEST_F(SpellDialogs, ChangeAllAndIgnoreAllCarryToLaterWords) {
  target.text = "teh teh kat kat dog";
  CSpellCheckerDlg dialog(
      checker,
      Misspellings({{"teh", "thee", 0}, {"teh", "thee", 4}, {"kat", "", 8}, {"kat", "", 12},
                    {"dog", "", 16}}),
      nullptr);
  EXPECT_EQ(Run(dialog, [&](CDialog& d) {
              DialogScript::Press(d, IDC_SPELL_CHANGE_ALL);
              EXPECT_EQ(DialogScript::ItemText(d, IDC_SPELL_WORD), "kat");
              DialogScript::Press(d, IDC_SPELL_IGNORE_ALL);
              EXPECT_EQ(DialogScript::ItemText(d, IDC_SPELL_WORD), "dog");
              // "dog" was reported at 16. Both occurrences of "teh" became "thee", each moving the
              // rest by one, so it now stands at 18.
              EXPECT_EQ(dialog.walk().position(), 18);
              return IDC_SPELL_CANCEL;
            }),
            IDCANCEL);
  // Cancel ends the walk but keeps the changes already made.
  EXPECT_EQ(target.text, "thee thee kat kat dog");
}

TEST_F(SpellDialogs, TheFilterOffersItsDictionariesInListOrderWithTheCurrentOneChosen) {
  // The blanks around the filter do not matter. It leaves en and DE, so "de", compared without
  // regard to case, is at index 1 of the box although DE has index 2 in the full list.
  control.SpellCheckerLangFilter = " en,DE ";
  CSpellCheckerDlg dialog(checker, Misspellings({{"teh", "", 0}}), nullptr);
  dialog.dictionaries = Dictionaries();
  dialog.filter = control.SpellCheckerLangFilter;
  dialog.code = "de";
  Run(dialog, [&](CDialog& d) {
    EXPECT_EQ(Items(d, IDC_SPELL_DICTIONARIES, true),
              (std::vector<CString>{"Dictionary en", "Dictionary DE"}));
    EXPECT_EQ(static_cast<CComboBox*>(d.GetDlgItem(IDC_SPELL_DICTIONARIES))->GetCurSel(), 1);
    return IDC_SPELL_CANCEL;
  });

  CSelectDictionaryDlg choice(checker);
  choice.dictionaries = Dictionaries();
  choice.filter = "";
  choice.code = "IT";
  script.On(IDD_SELECT_DICTIONARY, [&](CDialog& d) {
    EXPECT_EQ(Items(d, IDC_DICTIONARY_LIST, false).size(), 4u);
    EXPECT_EQ(static_cast<CListBox*>(d.GetDlgItem(IDC_DICTIONARY_LIST))->GetCurSel(), 3);
    EXPECT_EQ(DialogScript::ItemText(d, IDC_DICTIONARY_INFO),
              "Select the language of the dictionary:");
    static_cast<CListBox*>(d.GetDlgItem(IDC_DICTIONARY_LIST))->SetCurSel(2);
    // A double click takes the selected entry and ends the dialog as OK would, so the handler has
    // nothing left to press.
    DialogScript::Notify(d, IDC_DICTIONARY_LIST, LBN_DBLCLK);
    return 0;
  });
  EXPECT_EQ(choice.DoModal(), IDOK);
  EXPECT_EQ(choice.code, "de");  // lower-cased

  // OK without a choice keeps the code.
  CSelectDictionaryDlg none(checker);
  // "xx" matches none of the four codes, so no entry is selected and OK has no choice to copy
  // back.
  none.dictionaries = Dictionaries();
  none.code = "xx";
  script.On(IDD_SELECT_DICTIONARY, [](CDialog&) { return IDOK; });
  EXPECT_EQ(none.DoModal(), IDOK);
  EXPECT_EQ(none.code, "xx");
}

// Choosing in the box runs a new check while the dialog is open. An answer with words replaces the
// queue and the dialog goes on. A reached stop limit ends it with IDCANCEL and no box, leaving the
// new code and a set dictionaryChanged for the caller to read.
TEST_F(SpellDialogs, AnotherDictionaryChecksAgainAndItsStopLimitEndsTheDialog) {
  service.On("doSpellCheck",
             Service::Response("r", "<misspelling><word>dog</word><offset>16</offset></misspelling>"));
  CSpellCheckerDlg dialog(checker, Misspellings({{"teh", "", 0}}), nullptr);
  dialog.dictionaries = Dictionaries();
  dialog.code = "en";
  Run(dialog, [&](CDialog& d) {
    static_cast<CComboBox*>(d.GetDlgItem(IDC_SPELL_DICTIONARIES))->SetCurSel(2);
    DialogScript::Notify(d, IDC_SPELL_DICTIONARIES, CBN_SELCHANGE);
    // The new check's words, with its dictionary's stop values.
    EXPECT_EQ(DialogScript::ItemText(d, IDC_SPELL_WORD), "dog");
    return IDC_SPELL_CANCEL;
  });
  EXPECT_EQ(dialog.code, "de");
  EXPECT_FALSE(dialog.dictionaryChanged);
  const std::string body = Service::Body(service.lastRequest());
  EXPECT_NE(body.find("<code>de</code><stopCheckWordMin>7</stopCheckWordMin>"
                      "<stopCheckPercentErrors>30</stopCheckPercentErrors>"),
            std::string::npos);

  service.On("doSpellCheck", Service::Response("r", "<stopCheckLimit><limitReached>yes"
                                                    "</limitReached><message>m</message>"
                                                    "</stopCheckLimit>"));
  CSpellCheckerDlg limited(checker, Misspellings({{"teh", "", 0}}), nullptr);
  limited.dictionaries = Dictionaries();
  limited.code = "en";
  EXPECT_EQ(Run(limited, [&](CDialog& d) {
              static_cast<CComboBox*>(d.GetDlgItem(IDC_SPELL_DICTIONARIES))->SetCurSel(1);
              DialogScript::Notify(d, IDC_SPELL_DICTIONARIES, CBN_SELCHANGE);
              return 0;
            }),
            IDCANCEL);
  EXPECT_TRUE(limited.dictionaryChanged);
  EXPECT_EQ(limited.code, "fr");
  EXPECT_TRUE(script.boxes.empty());
}

TEST_F(SpellDialogs, AddTellsItWasAddedThenIgnoresTheWordEverywhere) {
  service.On("doSpellAddToCustomDictionary", Service::Response("r", ""));
  target.text = "teh teh kat";
  // The round without a table must come first, because a loaded language stays loaded. Adding a
  // word leaves the text alone, so the same offsets serve both rounds.
  for (const bool localized : {false, true}) {
    if (localized) control.localization.LoadLanguage("en");
    script.boxes.clear();
    CSpellCheckerDlg dialog(checker,
                            Misspellings({{"teh", "", 0}, {"teh", "", 4}, {"kat", "", 8}}), nullptr);
    dialog.addEnabled = true;
    Run(dialog, [&](CDialog& d) {
      DialogScript::Press(d, IDC_SPELL_ADD);
      // The "teh" at 4 is skipped without being shown, as it would be after Ignore All.
      EXPECT_EQ(DialogScript::ItemText(d, IDC_SPELL_WORD), "kat");
      return IDC_SPELL_CANCEL;
    });
    ASSERT_EQ(script.boxes.size(), 1u);
    // Without a table the box still says something.
    EXPECT_EQ(script.boxes[0].title, localized ? "Spell Checker" : "Spell");
    EXPECT_EQ(script.boxes[0].text,
              localized ? "The word was added to the dictionary." : "Word added.");
  }
  EXPECT_NE(Service::Body(service.lastRequest()).find("<word>teh</word>"), std::string::npos);
}

}  // namespace
