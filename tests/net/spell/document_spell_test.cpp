#include "net/spell/document_spell_target.h"

#include <gtest/gtest.h>

#include "net/spell/spell_checker.h"
#include "net/spell/spell_dialog_templates.h"
#include "net/spell/spell_text.h"
#include "tests/net/spell/dialog_script.h"
#include "tests/support/editing_driver.h"
#include "tests/support/soap_test_service.h"
#include "tests/support/test_document.h"

namespace {

using Service = SoapTestService;

// Where the n-th occurrence (from 0) of the word stands in the text, in code points.
long long At(const std::string& text, const std::string& word, int n = 0) {
  size_t at = text.find(word);
  while (n-- > 0 && at != std::string::npos) at = text.find(word, at + 1);
  return at == std::string::npos ? -1 : CountCodePoints(std::string_view(text).substr(0, at));
}

std::string Misspelled(const std::string& word, long long offset) {
  return "<misspelling><word>" + word + "</word><suggestion>x</suggestion><offset>" +
         std::to_string(offset) + "</offset></misspelling>";
}

class DocumentSpell : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    doc.control.SpellCheckerURL = service.url("/spell").c_str();
    doc.control.localization.LoadLanguage("en");
    service.On("doSpellDictionaryList", Service::Response("r", ""));
  }
  // What the document gives the service to check.
  std::string Collected() {
    DocumentSpellTarget probe(doc.window);
    return probe.CollectText(nullptr);
  }
  void Answer(const std::string& misspellings) {
    service.On("doSpellCheck", Service::Response("r", misspellings));
  }

  Service service;
  TestDocument doc;
  EditingDriver driver{doc};
  DocumentSpellTarget target{doc.window};
  SpellChecker checker{&doc.control, target};
  DialogScript script;
};

TEST_F(DocumentSpell, ARoundOverAccentedAndRightToLeftWordsChangesOnlyWhatMatches) {
  const std::string original =
      "<p>Teh caf\xC3\xA9 is <b>gu</b>d, teh end.</p>"
      "<p style=\"-qn-lock: true\">teh locked</p>"
      "<p dir=\"rtl\">\xD7\xA9\xD7\x9C\xD7\x9D wrld teh</p>";
  ASSERT_TRUE(driver.Load(original));
  const std::string text = Collected();
  ASSERT_EQ(text, "Teh caf\xC3\xA9 is gud, teh end. teh locked \xD7\xA9\xD7\x9C\xD7\x9D wrld teh");
  Answer(Misspelled("Teh", 0) + Misspelled("gud", At(text, "gud")) +
         Misspelled("teh", At(text, "teh", 0)) + Misspelled("teh", At(text, "teh", 1)) +
         Misspelled("wrld", 3) +  // a lie: another word stands there
         Misspelled("\xD7\xA9\xD7\x9C\xD7\x9D", At(text, "\xD7\xA9")) +
         Misspelled("wrld", At(text, "wrld") + 1) +  // a lie: half a word
         Misspelled("teh", At(text, "teh", 2)) + Misspelled("end", 100000));
  std::vector<std::string> shown;
  script.On(IDD_SPELL_CHECKER, [&](CDialog& d) {
    auto show = [&] { shown.push_back(DialogScript::ItemText(d, IDC_SPELL_WORD).str()); };
    auto change = [&](const char* to, int button) {
      d.SetDlgItemText(IDC_SPELL_REPLACEMENT, to);
      DialogScript::Notify(d, IDC_SPELL_REPLACEMENT, EN_CHANGE);
      DialogScript::Press(d, button);
    };
    show();
    change("The", IDC_SPELL_CHANGE);
    show();
    change("good", IDC_SPELL_CHANGE);  // a word over two runs
    show();
    change("the", IDC_SPELL_CHANGE_ALL);
    show();  // the locked "teh" was passed over
    return IDOK;  // Ignore: the last "teh" is changed on the way, and the dialog ends
  });
  checker.OnSpellCheck();
  EXPECT_EQ(shown, (std::vector<std::string>{"Teh", "gud", "teh", "\xD7\xA9\xD7\x9C\xD7\x9D"}));
  EXPECT_EQ(driver.Markup(),
            "<p>The caf\xC3\xA9 is <b>good</b>, the end.</p>"
            "<p style=\"-qn-lock: true\">teh locked</p>"
            "<p dir=\"rtl\">\xD7\xA9\xD7\x9C\xD7\x9D wrld the|</p>");
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].text, "Complete");
  EXPECT_FALSE(doc.window.document.selectionActive);
  // Each change is one undo step (the last "teh", changed on the way after Ignore, one too),
  // and undone they give the document back.
  EXPECT_EQ(doc.window.document.undoStack.GetCount(), 4);
  driver.UndoAll();
  std::string undone = driver.Markup();
  undone.erase(undone.find('|'), 1);
  EXPECT_EQ(undone, original);
}

TEST_F(DocumentSpell, TheSelectionIsCheckedAloneWithItsOffsetsInTheWholeText) {
  ASSERT_TRUE(driver.Load("<p>h\xC3\xA9llo [b\xC3\xADg] w\xC3\xB6rld</p>"));
  Answer(Misspelled("b\xC3\xADg", 6));
  std::string word;
  script.On(IDD_SPELL_CHECKER, [&](CDialog& d) {
    word = DialogScript::ItemText(d, IDC_SPELL_WORD).str();
    return IDC_SPELL_CANCEL;
  });
  checker.OnSpellCheck();
  EXPECT_NE(Service::Body(service.RequestsOf("doSpellCheck")[0]).find("<text>      b\xC3\xADg      </text>"),
            std::string::npos);
  EXPECT_EQ(word, "b\xC3\xADg");
  // Cancelled: the selection is gone, the caret at the word last shown, the text as it was.
  EXPECT_EQ(driver.Markup(), "<p>h\xC3\xA9llo |b\xC3\xADg w\xC3\xB6rld</p>");
}

TEST_F(DocumentSpell, ChangingALockedWordIsRefusedWithTheLockMessage) {
  ASSERT_TRUE(driver.Load("<p>ok <span style=\"-qn-lock: true\">teh</span> teh</p>"));
  const std::string text = Collected();
  Answer(Misspelled("teh", At(text, "teh")) + Misspelled("teh", At(text, "teh", 1)));
  int calls = 0;
  script.On(IDD_SPELL_CHECKER, [&](CDialog& d) {
    ++calls;
    d.SetDlgItemText(IDC_SPELL_REPLACEMENT, "the");
    DialogScript::Notify(d, IDC_SPELL_REPLACEMENT, EN_CHANGE);
    DialogScript::Press(d, IDC_SPELL_CHANGE);  // refused, and on to the next
    d.SetDlgItemText(IDC_SPELL_REPLACEMENT, "the");
    DialogScript::Notify(d, IDC_SPELL_REPLACEMENT, EN_CHANGE);
    return IDC_SPELL_CHANGE;
  });
  checker.OnSpellCheck();
  EXPECT_EQ(driver.Markup(), "<p>ok <span style=\"-qn-lock: true\">teh</span> the|</p>");
  ASSERT_EQ(script.boxes.size(), 2u);
  EXPECT_EQ(script.boxes[0].text, "This element is locked and cannot be changed.");
  EXPECT_EQ(script.boxes[1].text, "Complete");
}

}  // namespace
