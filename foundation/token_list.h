#pragma once

class StrBuf;

// One item of a TokenList: two ranges of the list's own copy of the text.
struct TokenItem {
  int nameStart = 0;
  int nameLength = 0;
  int valueStart = 0;
  int valueLength = 0;
  TokenItem* next = nullptr;
};

// Splits one text into (name, value) items handed out in text order. Modes:
//   0  CSS rules "selector { body }" (quotes, escapes and nested braces respected)
//   1  key/value lines: the first word of a line and the rest of it
//   2  declarations "name:value;" when the separator is ';', else "name<separator>value;"
//   3  a list split at the separator; the names are empty
// Blanks are space, tab, CR and LF. All delimiters are ASCII, so UTF-8 text splits safely.
class TokenList {
 public:
  explicit TokenList(const char* text = nullptr, int mode = 0, char separator = ';');
  ~TokenList();
  TokenList(const TokenList&) = delete;
  TokenList& operator=(const TokenList&) = delete;

  // 0 for a null text, which keeps the previous items; else 1. Rewind before the first Next.
  int Parse(const char* text, int mode, char separator);
  void Rewind();
  bool Next(StrBuf& name, StrBuf& value, bool trim = true);
  int GetCount() const { return count_; }
  void Clear();

 private:
  void AddItem(int nameStart, int nameLength, int valueStart, int valueLength);
  void ParseRules();
  void ParseKeyValues();
  void ParseDeclarations();
  void ParseList();

  char separator_ = ';';
  TokenItem* items_ = nullptr;
  TokenItem* cursor_ = nullptr;
  char* text_ = nullptr;
  int textLength_ = 0;
  unsigned mode_ = 0;
  TokenItem* last_ = nullptr;
  int count_ = 0;
};
