// DOCUMENT::CleanUpMarkup: markup from outside normalised, parsed, cleaned and written back.
#include "editing/document/document_cleanup.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "editing/document/document.h"
#include "editing/markup/character_references.h"
#include "editing/markup/markup_node.h"
#include "editing/markup/markup_pass_order.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "foundation/text_helpers.h"
#include "platform/text_encoding.h"

namespace {

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether the "body" at p of the lower-case copy is the name of a body tag: "<", blanks and at
// most one "/" before it; after it blanks up to ">" or the end, or, in a start tag, a blank and
// attributes, or "/>".
bool IsBodyTagAt(std::string_view lower, size_t p) {
  size_t i = p;
  bool endTag = false;
  for (;; --i) {
    if (i == 0) return false;
    char c = lower[i - 1];
    if (c == '<') break;
    if (c == '/' && !endTag) {
      endTag = true;
    } else if (!IsBlank(c)) {
      return false;
    }
  }
  size_t j = p + 4;
  bool blankAfterName = j < lower.size() && IsBlank(lower[j]);
  while (j < lower.size() && IsBlank(lower[j])) ++j;
  if (j == lower.size() || lower[j] == '>') return true;
  if (endTag) return false;
  if (lower[j] == '/' && j == p + 4) return j + 1 < lower.size() && lower[j + 1] == '>';
  if (!blankAfterName) return false;
  // Attributes: the tag ends at the next ">", before any "<".
  size_t close = lower.find_first_of("<>", j);
  return close != std::string_view::npos && lower[close] == '>';
}

// Whether the "html" at p is the name of an html start or end tag: "<" or "</" (blanks allowed
// after either character) before it, a blank, "/" or ">" after it. The same word in text or in
// an attribute value is no tag.
bool IsHtmlTagAt(std::string_view copy, size_t p) {
  if (p + 4 >= copy.size()) return false;
  char after = copy[p + 4];
  if (!IsBlank(after) && after != '/' && after != '>') return false;
  size_t i = p;
  auto skipBlanks = [&] {
    while (i > 0 && IsBlank(copy[i - 1])) --i;
  };
  skipBlanks();
  if (i > 0 && copy[i - 1] == '/') {
    --i;
    skipBlanks();
  }
  return i > 0 && copy[i - 1] == '<';
}

// The comments and CDATA sections of a text, whose characters are no tags. Asked about rising
// positions, it reads the text once.
class LiteralSections {
 public:
  explicit LiteralSections(std::string_view text) : text_(text) {}

  bool Hold(size_t p) {
    while (end_ <= p && start_ != std::string_view::npos) FindNext();
    return start_ != std::string_view::npos && start_ <= p && p < end_;
  }

 private:
  void FindNext() {
    for (size_t at = text_.find("<!", end_); at != std::string_view::npos; at = text_.find("<!", at + 2)) {
      size_t end = LiteralSectionEnd(text_, at);
      if (end == std::string_view::npos) continue;
      start_ = at;
      end_ = end;
      return;
    }
    start_ = std::string_view::npos;
  }

  std::string_view text_;
  size_t start_ = 0;
  size_t end_ = 0;
};

// Writes the four letters of every tag found in the copy (aligned with the text byte for byte)
// in lower case, passing over the text's comments and CDATA sections; whether any was found.
template <typename IsTag>
bool NormalizeTagNames(std::string& text, std::string_view copy, std::string_view name, IsTag&& isTag) {
  bool found = false;
  // The letters are written in place, so the sections read from the text stay where they are.
  LiteralSections literal(text);
  for (size_t p = copy.find(name); p != std::string_view::npos && p + name.size() < copy.size();
       p = copy.find(name, p + name.size())) {
    if (literal.Hold(p) || !isTag(copy, p)) continue;
    std::copy(name.begin(), name.end(), text.begin() + static_cast<std::ptrdiff_t>(p));
    found = true;
  }
  return found;
}

}  // namespace

BOOL ContainsTag(const char* text, const char* name, int start) {
  if (!text || !name || !*name || start < 0) return FALSE;
  std::string_view s(text), tag(name);
  if (static_cast<size_t>(start) >= s.size()) return FALSE;
  for (size_t i = s.find(tag, static_cast<size_t>(start)); i != std::string_view::npos; i = s.find(tag, i + 1)) {
    // The name may end the text's last tag: only the character after it must exist.
    if (i == 0 || i + tag.size() >= s.size()) continue;
    char after = s[i + tag.size()];
    if (!IsSpaceOrTab(after) && after != '/' && after != '>') continue;
    size_t j = i;
    while (j > 0 && IsSpaceOrTab(s[j - 1])) --j;
    if (j > 0 && s[j - 1] == '<') return TRUE;
  }
  return FALSE;
}

void DropByteOrderMark(CString& text) {
  if (text.str().starts_with(kUtf8ByteOrderMark)) text.str().erase(0, kUtf8ByteOrderMark.size());
}

bool PrepareMarkupText(CString& text, const CString& namespaces) {
  DropByteOrderMark(text);
  std::string& s = text.str();
  // 1. Named entities become decimal references.
  s = ReplaceNamedEntities(s);
  // 2. The first DOCTYPE goes.
  RemoveOpeningTag(text, "!DOCTYPE");
  // 3. Body tags, found in a lower-case copy that stays aligned byte for byte.
  std::string lower = AsciiLower(s);
  bool bodyFound = NormalizeTagNames(s, lower, "body", IsBodyTagAt);
  // 4. No body tag: the text becomes a body, and the html search reads it as it stands.
  if (!bodyFound) s = "<body>" + s + "</body>";
  const std::string copy = bodyFound ? std::move(lower) : s;
  // 5. Html tags wherever they stand, or an html wrapper.
  if (!NormalizeTagNames(s, copy, "html", IsHtmlTagAt)) {
    std::string start = namespaces.IsEmpty() ? "<html>" : "<html " + namespaces.str() + ">";
    s = start + s + "</html>";
  }
  return bodyFound;
}

BOOL DOCUMENT::CleanUpMarkup(CString& text, int flags) {
  return Guarded("DOCUMENT::CleanUpMarkup", FALSE, [&]() -> BOOL {
    loadError.Empty();
    const ControlServices* control = owner ? owner->control : nullptr;
    DWORD options = owner ? owner->GetOptions() : 0;
    if (!(options & cleanup_options::kUnwrapCustomElements)) flags &= ~cleanup_flags::kCustomElements;
    MarkupNode root("body", owner, control);
    bool bodyFound = PrepareMarkupText(text, control ? control->GetNamespaces() : CString());
    if (!root.ParseMarkup(text.str(), 0, &loadError)) return FALSE;
    CString customNames;
    if (control)
      customNames = control->GetNormalizedCustomBlockElements() + control->GetNormalizedCustomInlineElements();
    RunInputCleanUpPasses(root, flags, options, customNames);
    StrBuf body;
    if (!bodyFound) {
      root.Serialize(body, 0, markup_writer::kNoBodyTags | markup_writer::kCompact);
      text = body.GetBuffer();
      return TRUE;
    }
    root.Serialize(body, 0, markup_writer::kCompact);
    const MarkupNode::PageParts& page = root.Page();
    std::string whole = page.htmlStartTag.IsEmpty() ? "<html>" : page.htmlStartTag.str();
    for (const CString& piece : page.headPieces) whole += piece.str();
    whole.append(body.GetBuffer(), static_cast<size_t>(body.GetLength()));
    whole += "</html>";
    text = CString(std::move(whole));
    return TRUE;
  });
}
