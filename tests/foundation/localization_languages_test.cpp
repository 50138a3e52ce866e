// The built-in language tables: each one is found for its code, holds the English keys in the
// English order, and keeps in each text what the code relies on (placeholders, markup, a trailing
// ":" or "...", the codes of the "-items" lists).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/localization.h"
#include "foundation/resource_text.h"
#include "foundation/str_buf.h"
#include "platform/text_encoding.h"

namespace {

// "pt" is listed although its table holds no texts, so the tests below treat it apart.
const char* const kLanguages[] = {"cn", "cz", "da", "de", "el", "en", "es", "fi", "fr", "he", "hu",
                                  "id", "it", "jw", "nl", "pt", "ru", "sh", "sk", "sr", "sv", "uk"};

// The languages not written in Latin letters, with the code point ranges of their script.
struct Script {
  const char* language;
  // Both ends belong to a range. One char16_t is enough for each, as all the ranges lie below
  // 0x10000.
  std::vector<std::pair<char16_t, char16_t>> ranges;
};
const Script kScripts[] = {
    {"cn", {{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}}},
    {"el", {{0x0370, 0x03FF}, {0x1F00, 0x1FFF}}},
    {"he", {{0x0590, 0x05FF}, {0xFB1D, 0xFB4F}}},
    {"ru", {{0x0400, 0x052F}}},
    {"sr", {{0x0400, 0x052F}}},
    {"uk", {{0x0400, 0x052F}}},
};

// Gives the raw XML of the table, or an empty string when the resource cannot be loaded, which the
// callers take as missing.
std::string BuiltIn(const char* language) {
  StrBuf text;
  if (!LoadResourceToString(LanguageResourceName(language), text, 23)) return {};
  return text.GetBuffer();
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// The entries of a built-in table, or none (with a failure) when the resource is missing.
Entries BuiltInEntries(const char* language) {
  std::string text = BuiltIn(language);
  if (text.empty()) {
    ADD_FAILURE() << "no built-in table for \"" << language << "\"";
    return {};
  }
  // The last argument switches the language filter off, so entries are kept whatever language
  // their elements are marked with.
  Localization table(text.c_str(), language, nullptr, true);
  EXPECT_TRUE(table.LastLoadSucceeded()) << language;
  Entries entries;
  // Keys and texts are two parallel lists: the n-th text belongs to the n-th key, and the text
  // iterator moves on once per key without a check of its own.
  auto value = table.GetTexts().begin();
  for (const CString& key : table.GetKeys()) entries.emplace_back(key.str(), (value++)->str());
  return entries;
}

bool InScript(char16_t c, const Script& script) {
  return std::any_of(script.ranges.begin(), script.ranges.end(),
                     [c](const auto& range) { return c >= range.first && c <= range.second; });
}

bool HasScriptChar(const std::string& text, const Script& script) {
  // The ranges are code points, so the UTF-8 bytes have to be converted before they can be
  // compared.
  std::u16string wide = Utf8ToUtf16(text);
  return std::any_of(wide.begin(), wide.end(), [&](char16_t c) { return InScript(c, script); });
}

// Whether every letter of the text belongs to the script: no Latin letter (plain, Latin-1 or Latin
// Extended) and at least one of the script's own.
bool WrittenInScript(const std::string& text, const Script& script) {
  std::u16string wide = Utf8ToUtf16(text);
  // Digits, blanks and punctuation count for neither side. "URL" fails for its Latin letters, and
  // "123" fails because it has no letter of the script.
  bool latin = std::any_of(wide.begin(), wide.end(), [](char16_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F);
  });
  return !latin && HasScriptChar(text, script);
}

// Null means that no script is to be checked. Otherwise the pointer leads into the constant table
// above and stays valid.
const Script* ScriptOf(const std::string& language) {
  for (const Script& script : kScripts)
    if (language == script.language) return &script;
  return nullptr;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // The search goes on one character after each hit, so overlapping hits count as well: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The sizes are compared first because the subtraction would wrap around for a text shorter than
  // the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The codes of a "code=label;" list, sorted (a language may list its own name first).
std::vector<std::string> ItemCodes(const std::string& items) {
  // "ltr=Left to Right;rtl=Right to left" gives {"ltr", "rtl"}. Empty items are skipped, so a
  // closing ";" adds nothing, and an item without "=" is taken whole, since substr then runs to
  // its end.
  std::vector<std::string> codes;
  size_t start = 0;
  while (start < items.size()) {
    size_t end = items.find(';', start);
    // The last item may lack its ";". Its end is then the size of the text, and the next start
    // lies beyond that, which ends the loop.
    if (end == std::string::npos) end = items.size();
    std::string item = items.substr(start, end - start);
    if (!item.empty()) codes.push_back(item.substr(0, item.find('=')));
    start = end + 1;
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

}  // namespace

TEST(BuiltInLanguages, EveryTableHoldsTheEnglishKeysInOrder) {
  Entries english = BuiltInEntries("en");
  std::vector<std::string> keys;
  for (const auto& entry : english) keys.push_back(entry.first);
  ASSERT_FALSE(keys.empty());
  // A lookup takes the first entry of a key, so the text of a second one could not be reached.
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(std::count(keys.begin(), keys.end(), keys[i]), 1) << keys[i] << " is listed twice";

  // English texts are the call sites' defaults.
  Localization table(BuiltIn("en").c_str(), "en", nullptr, true);
  struct Expect {
    const char* key;
    const char* text;
  } expected[] = {
      {"message-box/button-ok", "OK"},
      {"message-box/title-operation-failed", "Operation failed"},
      {"message-box/element-locked", "This element is locked and cannot be changed."},
      {"message-box/insert-point-missing", "Please specify where to place it!"},
      {"message-box/title-insert-failed", "Insert operation failed!"},
      {"pop-up-menu/table-align-horzontal", "Align Horizontal"},
      {"pop-up-menu/image-float-right", "Align Right"},
      {"text/no-image", "image cannot be displayed"},
      {"attributes/common-attributes/direction-items", "ltr=Left to Right;rtl=Right to left"},
      {"attributes/img/alt", "Alternate Text"},
      {"library-dialog/button-Upload", "Upload"},
      {"message-box/upload-not-allowed", "upload failed."},
      {"pop-up-menu/list", "List"},
      {"tag-list-dialog/title", "Edit tag's properties"},
      {"progress-dialog/title", "Searching..."},
  };
  // A missing key would answer itself here, not the empty default, and so fail the comparison too.
  for (const Expect& e : expected) EXPECT_EQ(table.GetString(e.key, ""), e.text) << e.key;

  for (const char* language : kLanguages) {
    Entries entries = BuiltInEntries(language);
    std::string text = BuiltIn(language);
    // BuiltInEntries has already reported the missing resource.
    if (text.empty()) continue;
    // rfind from position 0 looks at the very start only: no XML declaration, byte order mark or
    // root attribute may come before or inside this tag.
    EXPECT_EQ(text.rfind("<localization>", 0), 0u) << language;
    if (std::string(language) == "pt") {  // empty elements only
      EXPECT_TRUE(entries.empty());
      continue;
    }
    std::vector<std::string> languageKeys;
    for (const auto& entry : entries) {
      languageKeys.push_back(entry.first);
      EXPECT_FALSE(entry.second.empty()) << language << " " << entry.first;
    }
    // One comparison covers the number, the spelling and the order of the keys. The tests that
    // pair texts with the English ones by index depend on that order.
    EXPECT_EQ(languageKeys, keys) << language;
  }
}

TEST(BuiltInLanguages, EachLanguageIsFoundAndTranslated) {
  // Keys every language translates: a short button, a menu entry, a title and a sentence.
  const char* const keys[] = {"common-dialog/button-cancel", "pop-up-menu/table-properties",
                              "spell-checker-dialog/title", "message-box/element-locked"};
  Localization english;
  english.LoadLanguage("en");
  for (const char* language : kLanguages) {
    Localization table;
    table.LoadLanguage(language);
    // LoadLanguage puts the built-in table into the fallback, so a null fallback means that the
    // language has none.
    if (!table.GetFallback()) {
      ADD_FAILURE() << "no table found for \"" << language << "\"";
      continue;
    }
    EXPECT_EQ(table.GetFallback()->GetCodePage(), std::string(language) == "cn" ? 936 : 0)
        << language;
    const Script* script = ScriptOf(language);
    for (const char* key : keys) {
      // The table has no entries of its own, so the answer comes from the fallback. A key missing
      // there would come back as the key and not as "default", which is why the checks compare
      // with the key.
      CString text = table.GetString(key, "default");
      if (std::string(language) == "pt") {
        EXPECT_EQ(text, key);
        continue;
      }
      EXPECT_NE(text, key) << language << " " << key;
      EXPECT_TRUE(IsValidUtf8(text.str())) << language << " " << key;
      if (std::string(language) != "en") {
        // An entry copied from English and left untranslated shows up here.
        EXPECT_NE(text, english.GetString(key, "")) << language << " " << key << " is English";
      }
      if (script) {
        // Stricter than the check over whole tables in the next test: a single Latin letter is
        // enough to fail.
        EXPECT_TRUE(WrittenInScript(text.str(), *script)) << language << " " << key << ": " << text;
      }
    }
  }
}

TEST(BuiltInLanguages, NonLatinTablesAreWrittenInTheirScript) {
  // A text of such a table is in its script, or is one that stays as in English ("OK", "URL").
  Entries english = BuiltInEntries("en");
  for (const Script& script : kScripts) {
    Entries entries = BuiltInEntries(script.language);
    if (entries.size() != english.size()) continue;  // the key test reports it
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string& text = entries[i].second;
      // One letter of the script is enough, so a translated text may still hold Latin parts such
      // as "%s" or a file type.
      EXPECT_TRUE(HasScriptChar(text, script) || text == english[i].second)
          << script.language << " " << entries[i].first << ": " << text;
    }
  }
}

TEST(BuiltInLanguages, TextsKeepPlaceholdersMarkupAndItemCodes) {
  Entries english = BuiltInEntries("en");
  for (const char* language : kLanguages) {
    // English is the reference, and "pt" has no texts to compare.
    if (std::string(language) == "en" || std::string(language) == "pt") continue;
    Entries entries = BuiltInEntries(language);
    if (entries.size() != english.size()) continue;  // the key test reports it
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string& source = english[i].second;
      const std::string& text = entries[i].second;
      const std::string where = std::string(language) + " " + entries[i].first + ": " + text;
      // A lone "%" is counted besides "%s" and "%d", so an added "%x" is noticed although it is
      // not listed. Only the counts are compared, not the order of the placeholders.
      for (const char* part : {"%s", "%d", "%", "<", ">", "&", "\n", "\t"})
        EXPECT_EQ(Occurrences(text, part), Occurrences(source, part))
            << where << " [" << part << "]";
      // The check works both ways: a translation may neither drop the ending nor add one that the
      // English text lacks.
      for (const char* end : {":", "..."})
        EXPECT_EQ(EndsWith(text, end), EndsWith(source, end)) << where << " [" << end << "]";
      if (EndsWith(entries[i].first, "-items")) {
        // Labels may be translated and items reordered, but the codes before "=" must be the same
        // ones.
        EXPECT_EQ(ItemCodes(text), ItemCodes(source)) << where;
      }
    }
  }
}

TEST(BuiltInLanguages, HebrewTextsReadRightToLeftAndKeepPunctuation) {
  Localization hebrew;
  hebrew.LoadLanguage("he");
  ASSERT_NE(hebrew.GetFallback(), nullptr);
  struct Case {
    const char* key;
    const char* end;
  } cases[] = {{"select-dictionary/info", ":"},
               {"progress-dialog/title", "..."},
               {"message-box/attribute-cannot-empty", ":"},
               {"text/uploading", "..."}};
  for (const Case& c : cases) {
    std::string text = hebrew.GetString(c.key, "").str();
    // The result does not depend on the marks in the method's name: it is true for these Hebrew
    // texts, which end in ":" or "...", and false for the English text ending in "!" in the next
    // test.
    EXPECT_TRUE(StrBuf(text.c_str()).HasQuestionOrExclamation()) << c.key << ": " << text;
    EXPECT_TRUE(EndsWith(text, c.end)) << c.key << ": " << text;
  }
}

TEST(BuiltInLanguages, HebrewTextKeepsPlaceholdersAndMarkupThroughTheTable) {
  // "Cannot open "%s": %d errors", then "&" and a line break written as references.
  const std::string hebrew =
      "\xD7\x9C\xD7\x90 \xD7\xA0\xD7\x99\xD7\xAA\xD7\x9F "
      "\xD7\x9C\xD7\xA4\xD7\xAA\xD7\x95\xD7\x97 "
      "\"%s\": %d \xD7\xA9\xD7\x92\xD7\x99\xD7\x90\xD7\x95\xD7\xAA";
  // The filter is on for "he", but an element without a language mark passes it. The line break is
  // escaped, so it arrives as text and not as an element.
  Localization table(
      ("<localization><m><t> " + hebrew + " &amp; &lt;br /&gt;!</t></m></localization>").c_str(),
      "he", nullptr, false);
  ASSERT_TRUE(table.LastLoadSucceeded());
  CString text = table.GetString("m/t", "");
  // The blank after the opening tag is gone, as texts are trimmed, and the references have turned
  // into plain characters.
  EXPECT_EQ(text.str(), hebrew + " & <br />!");
  StrBuf buffer(text.GetString());
  EXPECT_TRUE(buffer.HasQuestionOrExclamation());
  EXPECT_TRUE(HasRightToLeftChars(text.str()));

  StrBuf filled;
  // The text from the table is the format string itself, so its %s and %d must stand in the order
  // of these arguments.
  filled.Format(text.GetString(), "a.txt", 3);
  EXPECT_NE(filled.Find("\"a.txt\": 3 "), -1) << filled.GetBuffer();

  // The English text next to it is not right-to-left.
  EXPECT_FALSE(StrBuf("Cannot open \"%s\": %d errors!").HasQuestionOrExclamation());
}
