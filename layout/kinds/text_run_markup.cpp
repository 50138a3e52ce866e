// The text run written as markup: its escaped text, or its selected characters.
#include <algorithm>
#include <string_view>

#include "layout/tree/element_host.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/markup_text.h"
#include "layout/tree/writer_flags.h"

namespace wf = writer_flags;

namespace {

// The bytes of the selected characters: the run's selection clamped into the text and widened
// to whole UTF-8 characters. Empty without a selection.
std::string_view SelectedBytes(const Element& run) {
  std::string_view text(run.text.GetBuffer(), static_cast<size_t>(run.text.GetLength()));
  if (!run.selected || run.selectionEnd <= run.selectionStart || text.empty()) return {};
  // Both ends move outward to whole characters. With "aéb", where é fills bytes 1 and 2, a
  // selection of [1, 2) gives first = 1 and end = 2, and CharEnd of byte 1 makes through 3, so
  // both bytes of é are returned.
  const LONG first = text_run::FloorToChar(run.text, std::max<LONG>(run.selectionStart, 0));
  const LONG end = std::min<LONG>(run.selectionEnd, run.text.GetLength());
  // A stored selection can start at or past the end of the text; it then counts as no selection.
  if (first >= end) return {};
  const LONG through = text_run::CharEnd(run.text, end - 1);
  return text.substr(static_cast<size_t>(first), static_cast<size_t>(through - first));
}

}  // namespace

bool Text::WritesItself(int) const { return true; }

// Replaces what out held. The level matters only when kIndent is set.
void Text::WriteMarkup(StrBuf& out, int level, int flags) const {
  out.Empty();
  if (flags & wf::kTextOnly) {
    if (!(flags & wf::kSelectedTextOnly)) {
      // Plain text goes out as it stands; only the markup paths below escape it.
      out.Append(text);
      return;
    }
    std::string_view selection = SelectedBytes(*this);
    out.AppendBytes(selection.data(), static_cast<int>(selection.size()));
    return;
  }
  // An empty run writes nothing at all, neither its indentation nor the debug element.
  if (text.IsEmpty()) return;
  if (flags & wf::kIndent) element_markup::AppendTabs(out, level);
  bool debug = (flags & wf::kDebug) != 0;
  if (debug) {
    StrBuf part;
    out.Append("<text");
    if (selected) out.Append(part.Format(" Selected=\"%d:%d\"", selectionStart, selectionEnd));
    out.Append(part.Format(" ID=\"%08X\">", GetID()));
  }
  bool hardSpaces = owner && (owner->GetOptions() & kOptionHardSpaces);
  out.AppendXmlEscaped(text.GetBuffer(), text.GetLength(), hardSpaces);
  if (debug) out.Append("</text>");
}

// On FALSE, out keeps its earlier content, since it is emptied only once there are selected bytes
// to write.
BOOL Text::GetSelectionCode(StrBuf& out, int) const {
  std::string_view selection = SelectedBytes(*this);
  if (selection.empty()) return FALSE;
  out.Empty();
  out.AppendXmlEscaped(selection.data(), static_cast<int>(selection.size()));
  return TRUE;
}
