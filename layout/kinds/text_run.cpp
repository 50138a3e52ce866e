#include "layout/kinds/text_run.h"

#include <algorithm>
#include <string>

#include "layout/kinds/element_factory.h"
#include "platform/text_encoding.h"

namespace {

bool IsFoldedBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsLineOrTab(char c) { return c == '\t' || c == '\n' || c == '\r'; }
// Printable: ASCII 0x21 to 0x7F and every byte of a multi-byte UTF-8 sequence.
bool EndsBlankRun(char c) { return static_cast<unsigned char>(c) > 0x20; }
// The placeholder of an empty paragraph or cell: a no-break space.
constexpr char kNoBreakSpace[] = "\xC2\xA0";

std::string_view View(const StrBuf& text) {
  return std::string_view(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

namespace text_run {

int PreviousCharStart(const StrBuf& text, int offset) {
  if (offset <= 0) return 0;
  if (offset > text.GetLength()) offset = text.GetLength();
  return FloorToChar(text, offset - 1);
}

int CharEnd(const StrBuf& text, int offset) {
  std::string_view chars = View(text);
  if (offset < 0) offset = 0;
  if (static_cast<size_t>(offset) >= chars.size()) return static_cast<int>(chars.size());
  offset = FloorToChar(text, offset);
  size_t length = 1;
  CodePointAt(chars, static_cast<size_t>(offset), &length);
  return offset + static_cast<int>(length);
}

int FloorToChar(const StrBuf& text, int offset) {
  std::string_view chars = View(text);
  if (offset <= 0) return 0;
  if (static_cast<size_t>(offset) >= chars.size()) return static_cast<int>(chars.size());
  // At most three continuation bytes stand before the start of a sequence.
  for (int back = 0; back < 4 && offset - back >= 0; ++back) {
    int at = offset - back;
    auto byte = static_cast<unsigned char>(chars[static_cast<size_t>(at)]);
    if ((byte & 0xC0) != 0x80) {
      size_t length = 1;
      CodePointAt(chars, static_cast<size_t>(at), &length);
      return at + static_cast<int>(length) > offset ? at : offset;
    }
  }
  return offset;  // a stray continuation byte counts as a character of its own
}

int LastCharStart(const StrBuf& text) { return PreviousCharStart(text, text.GetLength()); }

}  // namespace text_run

Text::Text(void* context) : Element(context) {
  breakable = TRUE;
  selectionUnit = TRUE;
  splitWhenEmpty = FALSE;
}

BOOL Text::CanHoldCaret() { return TRUE; }

void Text::NormalizeWhitespace() {
  const char* chars = text.GetBuffer();
  int begin = 0, end = text.GetLength();
  while (begin < end && IsLineOrTab(chars[begin])) ++begin;
  while (end > begin && IsLineOrTab(chars[end - 1])) --end;
  std::string folded;
  folded.reserve(end - begin);
  bool inRun = false;
  for (int i = begin; i < end; ++i) {
    char c = chars[i];
    if (IsFoldedBlank(c)) {
      if (!inRun) folded += ' ';
      inRun = true;
      continue;
    }
    if (EndsBlankRun(c)) inRun = false;
    folded += c;
  }
  text.AssignBytes(folded.data(), static_cast<int>(folded.size()));
}

BOOL Text::SetText(const char* chars) {
  if (!chars || !*chars) return FALSE;
  std::string folded;
  bool inRun = false;
  for (const char* p = chars; *p; ++p) {
    char c = *p;
    if (IsFoldedBlank(c)) {
      if (!inRun) folded += ' ';
      inRun = true;
    } else if (static_cast<unsigned char>(c) >= 0x20) {
      folded += c;
      inRun = false;
    }
  }
  if (folded.empty()) return FALSE;
  // Before or after the placeholder of an empty paragraph, a run of the no-break space alone: the
  // text takes its place. A no-break space that starts a longer text is content and stays.
  if (View(text) == kNoBreakSpace && (caretOffset == 0 || caretOffset == text_run::CharEnd(text, 0))) {
    caretOffset = 0;
    text.Delete(0, static_cast<int>(sizeof kNoBreakSpace - 1));
  }
  // The caret of a run stands on a character boundary, within the text.
  caretOffset = text_run::FloorToChar(text, std::min<LONG>(std::max<LONG>(caretOffset, 0),
                                                           text.GetLength()));
  text.Insert(caretOffset, folded.c_str());
  caretOffset += static_cast<LONG>(folded.size());
  return TRUE;
}

Text* Text::MakeSibling(const char* bytes, int count) {
  Element* made = CreateElement("", creationContext, root, owner);
  if (!made) return nullptr;
  auto* run = static_cast<Text*>(made);
  run->text.Reserve(count);  // no more room than the text needs, as a loaded run
  run->text.AssignBytes(bytes, count);
  return run;
}
