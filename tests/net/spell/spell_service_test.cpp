/*
 * Checks the spell client against a local SOAP service, looking at both the request it sends and
 * the way it reads the answer. One method, CallSpellService, performs three operations: checking a
 * text, describing the dictionaries and adding a word. It answers 1 when the exchange worked, -1
 * when the service stopped at its error limit with a message, and 0 after a failure it has already
 * shown in a box. Answers are registered by operation name before the call, and the last request
 * is then searched for the expected markup and headers.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "net/soap/soap_envelope.h"
#include "net/spell/spell_checker.h"
#include "tests/net/spell/text_target.h"
#include "tests/support/shown_boxes.h"
#include "tests/support/soap_test_service.h"

namespace {

using Service = SoapTestService;

// The check's answer with the misspellings given as elements.
Service::Answer CheckAnswer(const std::string& inner, bool soap12 = false) {
  return Service::Response("doSpellCheckerCheckSpellingResponse", inner, soap12);
}

// The parts are inserted unescaped, so they must already be valid XML text. The offset is a string
// so that tests can send values that are not numbers.
std::string MisspellingXml(const std::string& word, const std::string& suggestions,
                           const std::string& offset) {
  return "<misspelling><word>" + word + "</word><suggestion>" + suggestions +
         "</suggestion><offset>" + offset + "</offset></misspelling>";
}

class SpellService : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    control.SpellCheckerURL = service.url("/spell").c_str();
    control.localization.LoadLanguage("en");
  }
  int Check(std::vector<Misspelling>& out, const CString& code = "en", SpellRange* range = nullptr,
            int percent = 50, int wordMin = 15) {
    // The pointers that are not null select the operation: a misspelling list asks for a check, a
    // word for an addition, and the add flag with a dictionary list for a description. The
    // percentage comes before the word minimum here, while the request carries them the other way
    // round.
    return checker.CallSpellService(code, &out, nullptr, nullptr, nullptr, percent, wordMin, range);
  }
  int Describe(std::vector<SpellDictionary>& out, bool& add) {
    return checker.CallSpellService("", nullptr, &add, nullptr, &out, 0, 0, nullptr);
  }
  // A SOAP 1.1 request names its operation in the SOAPAction header, as in "doSpellCheck", while a
  // 1.2 request has no such header and is known by its body element,
  // "doSpellCheckerCheckSpelling". Registering both names lets one answer serve either version.
  void OnEveryVersion(const std::string& operation11, const std::string& operation12,
                      Service::Answer answer) {
    service.On(operation11, answer);
    service.On(operation12, answer);
  }

  Service service;
  CTarvoXEditorCtrl control;
  TextTarget target{"hello big world"};
  SpellChecker checker{&control, target};
  ShownBoxes boxes;
};

TEST_F(SpellService, TheCheckSendsTheTextInsideTheSelectionAndItsHeadersInEitherVersion) {
  for (const bool soap12 : {false, true}) {
    control.Options = soap12 ? kOptionSoap12 : 0;
    OnEveryVersion("doSpellCheck", "doSpellCheckerCheckSpelling",
                   CheckAnswer(MisspellingXml("big", "bag,beg", "6"), soap12));
    // The end is exclusive, so 6 to 9 covers "big". The six characters on each side are sent as
    // blanks rather than cut off, which keeps the text 15 characters long and lets the returned
    // offset 6 count from the start of the whole text.
    target.userSelection = {6, 9};
    // A fresh range is needed in each round: the target fills in the user's selection only while
    // the end is negative.
    SpellRange range;
    std::vector<Misspelling> found;
    ASSERT_EQ(Check(found, "en", &range, 40, 10), 1);
    EXPECT_EQ(range.first, 6);
    EXPECT_EQ(range.last, 9);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].word, "big");
    EXPECT_EQ(found[0].suggestions, "bag,beg");
    EXPECT_EQ(found[0].offset, 6);

    const std::string request = service.lastRequest();
    EXPECT_NE(Service::Body(request).find(
                  "<doSpellCheckerCheckSpelling xmlns=\"http://www.quillnote.org/2004/web-services\">"
                  "<code>en</code><stopCheckWordMin>10</stopCheckWordMin><stopCheckPercentErrors>40"
                  "</stopCheckPercentErrors><text>      big      </text><lang>en</lang>"
                  "</doSpellCheckerCheckSpelling>"),
              std::string::npos)
        << request;
    EXPECT_EQ(Service::Header(request, "X-Spell-Checker-Lang"), "en");
    bool hasAction = false;
    Service::Header(request, "SOAPAction", &hasAction);
    EXPECT_EQ(hasAction, !soap12);
    if (!soap12) {
      EXPECT_EQ(Service::Header(request, "SOAPAction"),
                "http://www.quillnote.org/2004/web-services/doSpellCheck");
    }
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SpellService, TextGoesAsUtf8WithMarkupCharactersEscapedAndBlankedPerCharacter) {
  service.On("doSpellCheck", CheckAnswer(""));
  // Twelve characters in all. The selection covers the first three, and the nine after it, which
  // take eleven bytes because each Hebrew letter has two, must become nine blanks.
  target.text = "\xC3\xA9t\xC3\xA9 <b> & \xD7\xA9\xD7\x9C";
  target.userSelection = {0, 3};
  SpellRange range;
  std::vector<Misspelling> found;
  ASSERT_EQ(Check(found, "en", &range), 1);
  // Outside the selection one blank stands for each character, however many bytes it has.
  EXPECT_NE(Service::Body(service.lastRequest())
                .find("<text>\xC3\xA9t\xC3\xA9         </text>"),
            std::string::npos);
  // Without a range the whole text is sent, even though the target still has a user selection.
  std::vector<Misspelling> whole;
  ASSERT_EQ(Check(whole), 1);
  EXPECT_NE(Service::Body(service.lastRequest())
                .find("<text>\xC3\xA9t\xC3\xA9 &lt;b&gt; &amp; \xD7\xA9\xD7\x9C</text>"),
            std::string::npos);
}

TEST_F(SpellService, AHostileCodeIsEscapedInTheRequestAndLosesItsLineBreaksInTheHeader) {
  service.On("doSpellCheck", CheckAnswer(""));
  std::vector<Misspelling> found;
  control.Lang = "en\"<";
  // A line break ends an HTTP header, so one left in the code would turn the rest into a header of
  // its own. The header therefore drops both break characters, while the body keeps them and
  // escapes only the markup characters.
  ASSERT_EQ(Check(found, "x<y>&\r\nX-Injected: 1"), 1);
  const std::string request = service.lastRequest();
  EXPECT_NE(Service::Body(request).find("<code>x&lt;y&gt;&amp;\r\nX-Injected: 1</code>"),
            std::string::npos);
  EXPECT_NE(Service::Body(request).find("<lang>en&quot;&lt;</lang>"), std::string::npos);
  EXPECT_EQ(Service::Header(request, "X-Spell-Checker-Lang"), "x<y>&X-Injected: 1");
  bool injected = false;
  Service::Header(request, "X-Injected", &injected);
  EXPECT_FALSE(injected);
}

// The limit flag is read without regard to case, and "yes" counts like "true". A reached limit
// needs a message to answer -1; without one the call answers 1 with an empty list, although the
// service also sent a misspelling. None of the cases shows a box.
TEST_F(SpellService, TheStopLimitWithAMessageAnswersMinusOneAndWithoutOneNothingToDo) {
  const struct {
    const char* reached;
    const char* message;
    int result;
  } cases[] = {{"TRUE", "Too many errors", -1}, {"yes", "x", -1}, {"true", "", 1},
               {"no", "Too many errors", 1}};
  for (const auto& c : cases) {
    service.On("doSpellCheck",
               CheckAnswer(std::string("<stopCheckLimit><limitReached>") + c.reached +
                           "</limitReached><message>" + c.message + "</message></stopCheckLimit>" +
                           MisspellingXml("hello", "", "0")));
    std::vector<Misspelling> found;
    EXPECT_EQ(Check(found), c.result) << c.reached;
    // Misspellings are read only when the limit was not reached.
    EXPECT_EQ(found.size(), c.reached == std::string("no") ? 1u : 0u) << c.reached;
  }
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(SpellService, MisspellingsOfAnyLengthAndOffsetsThatAreNoNumbers) {
  const std::string longWord(5000, 'x');
  std::string suggestions;
  for (int i = 0; i < 100000; ++i) suggestions += (i ? "," : "") + std::to_string(i);
  service.On("doSpellCheck",
             CheckAnswer(MisspellingXml(longWord, suggestions, "3") + MisspellingXml("", "a", "1") +
                         MisspellingXml("w", "", "oops") + MisspellingXml("v", "", "") +
                         MisspellingXml("u", "", "99999999999999999999")));
  std::vector<Misspelling> found;
  ASSERT_EQ(Check(found), 1);
  // The empty word is left out; nothing is cut.
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].word.GetLength(), 5000);
  EXPECT_EQ(found[0].suggestions.GetLength(), static_cast<int>(suggestions.size()));
  EXPECT_EQ(found[1].offset, 0);  // "oops" reads as 0 and is then checked against the text
  // A missing number reads as -1, a place before the text, so the walk will pass the word over.
  EXPECT_EQ(found[2].offset, -1);
  // Twenty digits do not fit in 64 bits. The value must stay large and positive, since wrapping
  // round could make it point at a real place in the text.
  EXPECT_GT(found[3].offset, 1000000);
}

// Unlike the stop limit flag, this one is compared in exact case: "yes" and "true" turn adding on,
// while "True" and "YES" do not.
TEST_F(SpellService, TheDescriptionReadsTheAddFlagInExactCaseAndDefaultsTheStopValues) {
  const struct {
    const char* enabled;
    bool add;
  } cases[] = {{"True", false}, {"yes", true}, {"true", true}, {"YES", false}};
  for (const auto& c : cases) {
    OnEveryVersion("doSpellDictionaryList", "doSpellCheckerDescribe",
                   Service::Response(
                       "doSpellCheckerDescribeResponse",
                       std::string("<spellCheckerAddToCustomDictionary><enabled>") + c.enabled +
                           "</enabled></spellCheckerAddToCustomDictionary>"
                           "<availableDictionary><name>English</name><code>EN</code><jargon>j"
                           "</jargon><size>1000</size></availableDictionary>"
                           "<availableDictionary><name>Deutsch</name><code>de</code>"
                           "<stopCheckPercentErrors>30</stopCheckPercentErrors><stopCheckWordMin>"
                           "5</stopCheckWordMin></availableDictionary>"));
    std::vector<SpellDictionary> list;
    // Starts as the opposite of the expected value, so a flag the call never wrote would fail the
    // test.
    bool add = !c.add;
    ASSERT_EQ(Describe(list, add), 1);
    EXPECT_EQ(add, c.add) << c.enabled;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "English");
    EXPECT_EQ(list[0].code, "EN");
    EXPECT_EQ(list[0].jargon, "j");
    EXPECT_EQ(list[0].size, 1000);
    // The first dictionary sends no stop values and gets 50 and 15; the second keeps the 30 and 5
    // it sent.
    EXPECT_EQ(list[0].stopCheckPercentErrors, 50);
    EXPECT_EQ(list[0].stopCheckWordMin, 15);
    EXPECT_EQ(list[1].stopCheckPercentErrors, 30);
    EXPECT_EQ(list[1].stopCheckWordMin, 5);
  }
  // The header goes empty with a description.
  bool has = false;
  EXPECT_EQ(Service::Header(service.lastRequest(), "X-Spell-Checker-Lang", &has), "");
  // Tells a header sent with no value from one that was not sent at all.
  EXPECT_TRUE(has);
  EXPECT_NE(Service::Body(service.lastRequest())
                .find("<doSpellCheckerDescribe xmlns=\"http://www.quillnote.org/2004/web-services\">"
                      "<lang>en</lang></doSpellCheckerDescribe>"),
            std::string::npos);
}

TEST_F(SpellService, AddingAWordSendsCodeWordAndLanguage) {
  service.On("doSpellAddToCustomDictionary", Service::Response("r", ""));
  const CString word = "caf\xC3\xA9<";
  // The word alone is passed, so this is an addition. The answer's element is called "r" and has
  // no content, yet the call still answers 1.
  EXPECT_EQ(checker.CallSpellService("de", nullptr, nullptr, &word, nullptr, 0, 0, nullptr), 1);
  EXPECT_NE(Service::Body(service.lastRequest())
                .find("<doSpellCheckerAddToCustomDictionary xmlns=\"http://www.quillnote.org/"
                      "2004/web-services\"><code>de</code><word>caf\xC3\xA9&lt;</word><lang>en"
                      "</lang></doSpellCheckerAddToCustomDictionary>"),
            std::string::npos);
  EXPECT_EQ(Service::Header(service.lastRequest(), "SOAPAction"),
            "http://www.quillnote.org/2004/web-services/doSpellAddToCustomDictionary");
}

// The cases differ in how far the exchange got: a readable fault shows its own text whatever the
// HTTP status, an answer that is not XML shows the status, XML of the wrong kind is called an
// incorrect response, and a broken transfer a failed send.
TEST_F(SpellService, EveryFailureIsShownOnceAndAnswersZero) {
  const std::string notXml = "Service is not available![HTTP Status Code: ";
  const struct {
    Service::Answer answer;
    std::string text;
  } cases[] = {
      // A fault sent with 500 is read like any answer.
      {Service::Fault("soap:Server", "Dictionary broken", 500), "Dictionary broken"},
      // Whatever its text holds.
      {Service::Fault("soap:Server", "No word lists installed", 500), "No word lists installed"},
      {Service::Raw(404, "<html>gone"), notXml + "404]"},
      {Service::Raw(200, "<other/>"),
       "Incorrect response or incorrect spell checker URL.(Can't get valid response string)"},
      {Service::Raw(200, ""), notXml + "200]"},
      {Service::Cut(std::string(2000, 'x')), "Failed to send SOAP message."},
  };
  for (const auto& c : cases) {
    service.On("doSpellCheck", c.answer);
    // The boxes add up over the cases, so each one is measured against the count before it.
    const size_t before = boxes.messages().size();
    std::vector<Misspelling> found;
    EXPECT_EQ(Check(found), 0) << c.text;
    ASSERT_EQ(boxes.messages().size(), before + 1) << c.text;
    EXPECT_EQ(boxes.messages().back().text, c.text) << "case " << c.text;
    EXPECT_EQ(boxes.messages().back().title, "Operation failed");
  }
}

}  // namespace
