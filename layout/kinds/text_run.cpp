#include "layout/kinds/text_run.h"

#include <string>

namespace {

bool IsFoldedBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsLineOrTab(char c) { return c == '\t' || c == '\n' || c == '\r'; }
// Printable: ASCII 0x21 to 0x7F and every byte of a multi-byte UTF-8 sequence.
bool EndsBlankRun(char c) { return static_cast<unsigned char>(c) > 0x20; }

}  // namespace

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
