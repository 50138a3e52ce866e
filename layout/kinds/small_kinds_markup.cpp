// The writers of the kinds that keep their content as text, and of a custom element holding a
// sub-document. Of the writer flags they honour only the indent.
#include <string>
#include <string_view>

#include "layout/kinds/small_kinds.h"
#include "layout/tree/markup_text.h"
#include "layout/tree/writer_flags.h"
#include "platform/xml/xml_escape.h"

using namespace element_markup;
namespace wf = writer_flags;

namespace {

bool Indent(int flags) { return (flags & wf::kIndent) != 0; }

// The kept content without leading blanks and without the "//" the load put in front of it.
std::string_view KeptContent(const StrBuf& text) {
  std::string_view content(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
  while (!content.empty() && (content.front() == ' ' || content.front() == '\t' ||
                              content.front() == '\r' || content.front() == '\n'))
    content.remove_prefix(1);
  if (content.starts_with("//")) content.remove_prefix(2);
  return content;
}

void WriteContentKind(const Element& e, StrBuf& out, int level, int flags) {
  out.Empty();
  if (Indent(flags)) AppendTabs(out, level);
  AppendStartTagOpening(out, e);
  out.AppendChar('>');
  if (Indent(flags)) {
    AppendLineEnd(out);
    AppendTabs(out, level + 1);
  }
  std::string content;  // kept markup, which may hold controls typed or set by a command
  AppendXmlCharacters(content, KeptContent(e.text));
  out.AppendBytes(content.data(), static_cast<int>(content.size()));
  if (Indent(flags)) {
    AppendLineEnd(out);
    AppendTabs(out, level);
  }
  out.AppendBytes("</", 2);
  out.Append(e.GetTagName().GetString());
  out.AppendChar('>');
  if (Indent(flags)) AppendLineEnd(out);
}

}  // namespace

bool CCommentElement::WritesItself(int) const { return true; }

void CCommentElement::WriteMarkup(StrBuf& out, int level, int flags) const {
  out.Empty();
  if (Indent(flags)) {
    AppendLineEnd(out);
    AppendTabs(out, level);
  }
  out.Append("<!-- ");
  out.Append(EscapeXmlCommentText(text.GetBuffer()).c_str());
  out.Append(" -->");
  if (Indent(flags)) AppendLineEnd(out);
}

bool CIconElement::WritesItself(int) const { return true; }

void CIconElement::WriteMarkup(StrBuf& out, int level, int flags) const {
  WriteContentKind(*this, out, level, flags);
}

bool CScriptElement::WritesItself(int) const { return true; }

void CScriptElement::WriteMarkup(StrBuf& out, int level, int flags) const {
  WriteContentKind(*this, out, level, flags);
}

bool CCustomElement::WritesItself(int flags) const {
  return contentOnly && !(flags & wf::kSubdocumentContent);
}

void CCustomElement::WriteMarkup(StrBuf& out, int level, int flags) const {
  if (!WritesItself(flags)) {
    Element::WriteMarkup(out, level, flags);
    return;
  }
  out.Empty();
  if (Indent(flags)) AppendTabs(out, level);
  AppendStartTagOpening(out, *this);
  out.Append(" />");
  if (Indent(flags)) AppendLineEnd(out);
}
