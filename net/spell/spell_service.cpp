// SpellChecker::CallSpellService: the three operations of the spell service.
#include <cstdlib>
#include <string>

#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "foundation/xml_helpers.h"
#include "net/soap/service_messages.h"
#include "net/soap/soap_answer.h"
#include "net/soap/soap_envelope.h"
#include "net/soap/soap_exchange.h"
#include "net/spell/spell_checker.h"
#include "net/spell/spell_target.h"
#include "net/spell/spell_text.h"
#include "platform/collections.h"
#include "platform/text_encoding.h"

namespace {

bool IsYesOrTrue(const CString& text, bool anyCase) {
  if (anyCase) return text.CompareNoCase("yes") == 0 || text.CompareNoCase("true") == 0;
  return text == "yes" || text == "true";
}

// A decimal number; fallback when the text is empty.
long long Number(const CString& text, long long fallback) {
  if (text.IsEmpty()) return fallback;
  return std::strtoll(text.GetString(), nullptr, 10);
}

// Limits the value before the cast, which could otherwise change it: 3000000000 becomes INT_MAX,
// 2147483647, where int has 32 bits.
int ClampedInt(long long value) {
  return static_cast<int>(std::min<long long>(std::max<long long>(value, INT_MIN), INT_MAX));
}

// Finds the elements at any depth. The prefix is put directly before the name, so it must bring
// its own colon when it is not empty.
XmlNodeList ServiceElements(const SoapAnswer& answer, const char* name) {
  XmlNodeList list;
  SelectNodes(XmlNode(answer.document), ("//" + answer.prefix + name).GetString(), list);
  return list;
}

void ReadMisspellings(const SoapAnswer& answer, std::vector<Misspelling>& out) {
  for (const XmlNode& node : ServiceElements(answer, "misspelling")) {
    const FirstChildTexts t(node, kServiceNamespace, {"word", "suggestion", "offset"});
    Misspelling m;
    m.word = t["word"].Trim();
    // A misspelling without a word gives nothing to look for in the document, so it is left out.
    if (m.word.IsEmpty()) continue;
    m.suggestions = t["suggestion"];
    // An offset that is no number stands nowhere in the text: the dialog passes it over.
    const CString offset = t["offset"].Trim();
    m.offset = offset.IsEmpty() ? -1 : Number(offset, -1);
    out.push_back(std::move(m));
  }
}

void ReadDictionaries(const SoapAnswer& answer, bool* addEnabled,
                      std::vector<SpellDictionary>& out) {
  if (addEnabled) {
    XmlNode add;
    SelectSingleNode(answer.document,
                     ("//" + answer.prefix + "spellCheckerAddToCustomDictionary").GetString(), add);
    *addEnabled =
        add && IsYesOrTrue(FirstChildTexts(add, kServiceNamespace, {"enabled"})["enabled"].Trim(),
                           false);
  }
  for (const XmlNode& node : ServiceElements(answer, "availableDictionary")) {
    const FirstChildTexts t(node, kServiceNamespace,
                            {"name", "code", "jargon", "stopCheckPercentErrors",
                             "stopCheckWordMin", "size"});
    SpellDictionary d;
    d.name = t["name"].Trim();
    d.code = t["code"].Trim();
    d.jargon = t["jargon"].Trim();
    // Limits that the answer leaves out or blank take the record's defaults, 50 percent and 15
    // words; a missing size becomes 0. The caller passes these limits back with each check that
    // uses the dictionary.
    d.stopCheckPercentErrors = ClampedInt(Number(
        t["stopCheckPercentErrors"].Trim(), SpellDictionary::kDefaultStopCheckPercentErrors));
    d.stopCheckWordMin = ClampedInt(
        Number(t["stopCheckWordMin"].Trim(), SpellDictionary::kDefaultStopCheckWordMin));
    d.size = ClampedInt(Number(t["size"].Trim(), 0));
    out.push_back(std::move(d));
  }
}

// 1, or -1 when the stop limit was reached with a message; misspellings are read otherwise.
int ReadCheck(const SoapAnswer& answer, std::vector<Misspelling>* misspellings) {
  XmlNode limit;
  // The limit is looked at first because a reached limit returns before any misspelling is read,
  // which leaves the caller's list as it was.
  if (SelectSingleNode(answer.document, ("//" + answer.prefix + "stopCheckLimit").GetString(),
                       limit)) {
    const FirstChildTexts t(limit, kServiceNamespace, {"limitReached", "message"});
    if (IsYesOrTrue(t["limitReached"].Trim(), true)) return t["message"].IsEmpty() ? 1 : -1;
  }
  if (misspellings) ReadMisspellings(answer, *misspellings);
  return 1;
}

// A header value keeps no line break: the code may come from a service's own answer.
std::string HeaderValue(const CString& text) {
  std::string value = text.str();
  std::erase_if(value, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
  return value;
}

}  // namespace

// The three operations differ in their envelope and in how the answer is read; the headers, the
// timeout and the exchange are shared. Lists are appended to, not cleared, so a caller that wants
// only the new entries passes an empty one.
int SpellChecker::CallSpellService(const CString& code, std::vector<Misspelling>* misspellings,
                                   bool* addEnabled, const CString* word,
                                   std::vector<SpellDictionary>* dictionaryList,
                                   int stopCheckPercentErrors, int stopCheckWordMin,
                                   SpellRange* range) {
  return Guarded("XHTML::CallSpellService", 0, [&]() -> int {
    // The word is tested first: with both a word and a dictionary list the call adds the word and
    // leaves the list alone.
    const bool add = word != nullptr;
    const bool describe = !add && dictionaryList != nullptr;
    const bool soap12 = UsesSoap12(control);
    // Without control services the language and the URL are empty, and the call still takes the
    // common path below, so its outcome is handled in one place.
    const std::string lang = control ? control->GetLang().str() : std::string();
    const CString url = control ? control->GetSpellCheckerURL() : CString();

    SoapCall call;
    const SoapOperation* operation = nullptr;
    if (add) {
      operation = &soap_operations::kSpellAddToDictionary;
      call.envelope = BuildSoapEnvelope(
          *operation, {{"code", code.str()}, {"word", word->str()}, {"lang", lang}}, soap12);
    } else if (describe) {
      operation = &soap_operations::kSpellDescribe;
      call.envelope = BuildSoapEnvelope(*operation, {{"lang", lang}}, soap12);
    } else {
      operation = &soap_operations::kSpellCheck;
      // CollectText must run before IsKnown is asked, because it stores the selection's offsets in
      // a range whose last is still negative. A range known from an earlier check keeps its
      // offsets and covers the same part again.
      std::string text = target.CollectText(range);
      // Blanking instead of cutting keeps the service's offsets valid for the whole document. With
      // the range [10, 20), a word at code point 12 is still reported at 12, where SelectWord
      // looks for it.
      if (range && range->IsKnown()) BlankOutside(text, range->first, range->last);
      call.envelope = BuildSoapEnvelope(*operation,
                                        {{"code", code.str()},
                                         {"stopCheckWordMin", std::to_string(stopCheckWordMin)},
                                         {"stopCheckPercentErrors",
                                          std::to_string(stopCheckPercentErrors)},
                                         {"text", text},
                                         {"lang", lang}},
                                        soap12);
    }
    CMapStringToString headers;
    // A description is not tied to one dictionary, so its header value is empty; the other two
    // operations name the dictionary's code.
    headers.SetAt("X-Spell-Checker-Lang", CString(HeaderValue(describe ? CString() : code)));
    call.url = url;
    call.soapAction = SoapActionValue(*operation);
    // The call holds only a pointer, so headers has to live until CallSoapService returns.
    call.headers = &headers;
    call.timeoutMs = kTimeoutMs;
    call.anyStatus = true;
    SoapAnswer answer = CallSoapService(control, call);

    if (answer.outcome == SoapOutcome::kAnswered) {
      if (describe) ReadDictionaries(answer, addEnabled, *dictionaryList);
      // Only a check can turn an answered call into -1; the other two operations succeed as soon
      // as the service has answered.
      if (!add && !describe) return ReadCheck(answer, misspellings);
      return 1;
    }
    const CString error = CallFailureText(
        control, answer, url, "Failed to send SOAP message.",
        "Incorrect response or incorrect spell checker URL.(Can't get valid response string)");
    // Every failure is one, whatever its text says.
    ShowServiceFailure(control, "Failed to upload file!", error);
    return 0;
  });
}
