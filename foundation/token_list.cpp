/*
 * Cuts a private copy of a text into name and value ranges by one of four scanners. Parse replaces
 * the copy, picks the scanner by mode, and the scanner appends its finds through AddItem to a
 * linked list. Rewind then sets the cursor to the first item, and each Next copies one item's
 * ranges into the caller's buffers and moves on. The ranges are offsets into the copy, so items
 * and copy are replaced and freed together.
 */
#include "foundation/token_list.h"

#include <climits>
#include <cstring>

#include "foundation/str_buf.h"
#include "foundation/text_helpers.h"

namespace {

// Narrower than IsBlank: in key/value lines a tab separates key and value, while these two end the
// line.
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

TokenList::TokenList(const char* text, int mode, char separator) {
  if (text) Parse(text, mode, separator);
}

TokenList::~TokenList() { Clear(); }

void TokenList::Clear() {
  while (items_) {
    TokenItem* next = items_->next;
    delete items_;
    items_ = next;
  }
  last_ = cursor_ = nullptr;
  count_ = 0;
  delete[] text_;
  text_ = nullptr;
  textLength_ = 0;
}

int TokenList::Parse(const char* text, int mode, char separator) {
  if (!text) return 0;
  size_t n = std::strlen(text);
  // Positions are stored as int, so a longer text is refused, and the previous items stay as for a
  // null text.
  if (n > static_cast<size_t>(INT_MAX - 2)) return 0;
  char* copy = new char[n + 2];
  std::memcpy(copy, text, n + 1);
  copy[n + 1] = 0;
  // Runs after the copy is made, so that text may point into the list's current copy. It leaves
  // the cursor null, so Next answers false until Rewind.
  Clear();
  text_ = copy;
  textLength_ = static_cast<int>(n);
  separator_ = separator;
  mode_ = static_cast<unsigned>(mode);
  switch (mode) {
    case 0: ParseRules(); break;
    case 1: ParseKeyValues(); break;
    case 2: ParseDeclarations(); break;
    case 3: ParseList(); break;
    default: break;  // no other mode is built
  }
  return 1;
}

void TokenList::Rewind() { cursor_ = items_; }

// The scanners leave blanks at the ends of ranges; with trim they are removed here, from the
// caller's buffers only.
bool TokenList::Next(StrBuf& name, StrBuf& value, bool trim) {
  if (!cursor_) return false;
  name.AssignBytes(text_ + cursor_->nameStart, cursor_->nameLength);
  value.AssignBytes(text_ + cursor_->valueStart, cursor_->valueLength);
  if (trim) {
    name.Trim();
    value.Trim();
  }
  cursor_ = cursor_->next;
  return true;
}

// last_ lets an item be appended without walking the list, which keeps the items in text order.
void TokenList::AddItem(int nameStart, int nameLength, int valueStart, int valueLength) {
  auto* item = new TokenItem{nameStart, nameLength, valueStart, valueLength, nullptr};
  if (last_) {
    last_->next = item;
  } else {
    items_ = item;
  }
  last_ = item;
  ++count_;
}

// A stray "}" sends the depth below 0 for good and an unclosed quote runs to the end: no
// further rule is completed in either case.
void TokenList::ParseRules() {
  int ruleStart = 0;
  int depth = 0;
  bool inRule = false;
  int nameLength = 0;
  int bodyStart = 0;
  char quote = 0;
  bool escape = false;
  for (int pos = 0; pos < textLength_; ++pos) {
    char c = text_[pos];
    if (quote) {
      if (c == quote && !escape) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '{') {
      // Only the outermost "{" ends the name; inner ones just raise the depth, so a nested block
      // stays in the body of its outer rule.
      if (!inRule) {
        nameLength = pos - ruleStart;
        bodyStart = pos + 1;
        inRule = true;
      }
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) {
        AddItem(ruleStart, nameLength, bodyStart, pos - bodyStart);
        inRule = false;
        ruleStart = pos + 1;
      }
    }
    // Toggling makes a pair of backslashes cancel out, so a quote after two of them still closes
    // the string.
    escape = c == '\\' ? !escape : false;
  }
}

// For "key  abc" the key is [0, 3) and the value starts at 5. The value runs to the end of the
// line, inner blanks included.
void TokenList::ParseKeyValues() {
  enum { kBetween, kKey, kBeforeValue, kValue } state = kBetween;
  int keyStart = 0;
  int keyLength = 0;
  int valueStart = 0;
  const int last = textLength_ - 1;
  for (int pos = 0; pos < textLength_; ++pos) {
    char c = text_[pos];
    switch (state) {
      case kBetween:
        if (!IsBlank(c)) {
          keyStart = pos;
          state = kKey;
        }
        break;
      case kKey:
        if (c == ' ' || c == '\t') {
          keyLength = pos - keyStart;
          state = kBeforeValue;
        } else if (IsLineEnd(c)) {
          state = kBetween;  // a key alone on its line
        }
        break;
      case kBeforeValue:
        if (!IsBlank(c)) {
          valueStart = pos;
          state = kValue;
          // A value of one character at the very end has no later step to store it, so it is
          // stored here.
          if (pos == last) {
            AddItem(keyStart, keyLength, valueStart, 1);
            state = kBetween;
          }
        }
        break;
      case kValue:
        if (IsLineEnd(c)) {
          AddItem(keyStart, keyLength, valueStart, pos - valueStart);
          state = kBetween;
        } else if (pos == last) {
          AddItem(keyStart, keyLength, valueStart, pos + 1 - valueStart);
          state = kBetween;
        }
        break;
    }
  }
}

// No quoting: a ";" inside a quoted value or url() ends the declaration.
void TokenList::ParseDeclarations() {
  // The separator parts name from value, except that ";" stands for the CSS form with ":". In both
  // forms ";" ends the declaration.
  const char pair = separator_ == ';' ? ':' : separator_;
  enum { kBetween, kName, kBeforeValue, kValue } state = kBetween;
  int nameStart = 0;
  int nameLength = 0;
  int valueStart = 0;
  const int last = textLength_ - 1;
  for (int pos = 0; pos < textLength_; ++pos) {
    char c = text_[pos];
    switch (state) {
      case kBetween:
        if (!IsBlank(c) && c != ';') {
          nameStart = pos;
          state = kName;
        }
        break;
      case kName:
        if (c == pair) {
          nameLength = pos - nameStart;
          state = kBeforeValue;
          // The text ends right after the separator: the name is stored with an empty value whose
          // start equals the text length.
          if (pos == last) {
            AddItem(nameStart, nameLength, pos + 1, 0);
            state = kBetween;
          }
        } else if (c == ';') {
          AddItem(nameStart, pos - nameStart, pos, 0);
          state = kBetween;
        }
        break;
      case kBeforeValue:
        if (c == ';') {
          AddItem(nameStart, nameLength, pos, 0);
          state = kBetween;
        } else if (!IsBlank(c)) {
          valueStart = pos;
          state = kValue;
          if (pos == last) {
            AddItem(nameStart, nameLength, valueStart, 1);
            state = kBetween;
          }
        }
        break;
      case kValue:
        // Only ";" is tested here, so further separators belong to the value: "a:b:c" gives "a"
        // and "b:c".
        if (c == ';') {
          AddItem(nameStart, nameLength, valueStart, pos - valueStart);
          state = kBetween;
        } else if (pos == last) {
          AddItem(nameStart, nameLength, valueStart, pos + 1 - valueStart);
          state = kBetween;
        }
        break;
    }
  }
}

// "a,,b" gives "a", an empty item and "b", while "a," gives just "a", since nothing follows the
// last separator.
void TokenList::ParseList() {
  const char sep = separator_;
  bool inItem = false;
  int itemStart = 0;
  const int last = textLength_ - 1;
  for (int pos = 0; pos < textLength_; ++pos) {
    char c = text_[pos];
    if (!inItem) {
      // Tested before the separator, so with a blank as separator repeated ones are skipped and
      // make no empty items.
      if (IsBlank(c)) continue;
      if (c == sep) {
        AddItem(pos, 0, pos, 0);
      } else if (pos == last) {
        AddItem(pos, 0, pos, 1);
      } else {
        itemStart = pos;
        inItem = true;
      }
    } else if (c == sep) {
      AddItem(itemStart, 0, itemStart, pos - itemStart);
      inItem = false;
    } else if (pos == last) {
      AddItem(itemStart, 0, itemStart, pos + 1 - itemStart);
      inItem = false;
    }
  }
}
