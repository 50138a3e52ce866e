#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/collections.h"
#include "platform/cstring.h"

class ControlServices;

// The table of user-interface texts. A key is the path of element names below the root of a
// localisation document ("message-box/button-ok" is <localization><message-box><button-ok>);
// keys are compared without case and surrounding blanks, and the first entry of a key wins. A
// document whose keys would take more than four times its own size (plus 64 KiB) does not load.
//
// Built-in languages: the RT_HTML resource "IDR_" + the upper-cased language code, one file
// resources/html/IDR_<CODE>.xml each. Adding a language is adding its file; nothing else names it.
//
//   cn cz da de el en es fi fr he hu id it jw nl pt ru sh sk sr sv uk
//   -> IDR_CN, IDR_CZ, ... IDR_UK, one table for each code
//
// Each file starts with "<localization>" and is UTF-8 (character references allowed). IDR_PT holds
// only empty elements, so with "pt" every lookup answers its key.
class Localization {
 public:
  // Loads `text` at once when it is given (see Load).
  explicit Localization(const char* text = nullptr, const char* language = "",
                        ControlServices* owner = nullptr, bool noFilter = false);
  virtual ~Localization();
  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;

  // `text` is inline XML (it holds a "<localization" start tag), else a URL or a file path. The
  // entries are replaced only when the document loads; the previous ones stay otherwise. Always
  // returns 1, as callers expect; LastLoadSucceeded tells the outcome.
  int Load(const char* text, const char* language, bool noFilter);
  // Makes the built-in table of the language the fallback; no change when there is none.
  void LoadLanguage(const char* language);
  // The text of the key. A key this table lacks answers the key itself once a load was tried,
  // else the fallback's answer, else `defaultText`.
  CString GetString(const char* key, const char* defaultText) const;

  bool IsLoaded() const { return loaded_; }
  bool LastLoadSucceeded() const { return lastLoadSucceeded_; }
  const Localization* GetFallback() const { return fallback_.get(); }
  const CStringList& GetKeys() const { return keys_; }
  const CStringList& GetTexts() const { return texts_; }
  int GetCodePage() const { return codePage_; }

 private:
  bool LoadDocument(const char* text, const char* language, bool noFilter);
  void IndexEntries();

  bool loaded_ = false;
  ControlServices* owner_ = nullptr;
  CStringList keys_;
  CStringList texts_;
  // Each key upper-cased and trimmed, to the trimmed text of its first entry; rebuilt with the
  // lists.
  std::unordered_map<std::string, CString> index_;
  std::unique_ptr<Localization> fallback_;
  int codePage_ = 0;
  bool lastLoadSucceeded_ = false;
};

// 0-based index of the first entry equal to `text`, -1 when none or `list` is null. With
// `normalise` both sides are upper-cased (ASCII; keys are ASCII) and trimmed first.
int FindInStringList(const CStringList* list, const char* text, bool normalise);
// The entry at `index`, trimmed; false with an empty text when there is none.
bool GetStringListItem(const CStringList* list, int index, CString& text);
// The built-in resource of a language: "IDR_" + the code, upper-cased ("de" gives "IDR_DE").
CString LanguageResourceName(const char* language);
// 936 for exactly "cn", else 0. Texts stay UTF-8 whatever the code page.
int CodePageForLanguage(const char* language);
