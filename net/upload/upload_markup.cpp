/*
 * Builds the text of the img or a element that an upload inserts. Both builders run the service's
 * pairs through one filter, which drops refused names and folds repeats, then append what is left
 * to a string with the values escaped. The address is written first and comes from the caller
 * alone, since the filter refuses src and href.
 */
#include "net/upload/upload_markup.h"

#include <algorithm>
#include <string>

#include "editing/markup/markup_tags.h"
#include "foundation/text_helpers.h"
#include "net/soap/soap_envelope.h"
#include "platform/text_encoding.h"

namespace {

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendEscapedXmlText(out, value);
  out += '"';
}

// The kept pairs, names lower-cased, a later value of a name replacing an earlier one.
AttributeList Kept(const char* tag, const AttributeList& attributes) {
  AttributeList kept;
  for (const auto& [name, value] : attributes) {
    if (!IsUploadAttribute(tag, name)) continue;
    CString lower = name;
    lower.MakeLower();
    // Names are compared after lower-casing, so CLASS=a followed by class=b ends as the one pair
    // class=b, in the first one's place.
    auto same = std::find_if(kept.begin(), kept.end(), [&](const auto& p) { return p.first == lower; });
    if (same != kept.end())
      same->second = value;
    else
      kept.emplace_back(lower, value);
  }
  return kept;
}

}  // namespace

bool IsUploadAttribute(const char* tag, const CString& name) {
  const std::string lower = AsciiLower(name.str());
  // The refusals come before the allow list, so a name listed there still cannot bring in a
  // handler or a second address.
  if (lower.empty() || AsciiStartsWithNoCase(lower, "on")) return false;
  if (lower == "src" || lower == "href") return false;
  return lower == "class" || IsCoreAttribute(lower.c_str()) ||
         markup_tags::IsAllowedAttribute(tag, lower);
}

CString BuildImageMarkup(const CString& src, long long width, long long height,
                         const AttributeList& attributes) {
  // The measured size is put in first so that a kept service value replaces it in place: 640 by
  // 480 with a service width of 320 gives width 320 and height 480.
  AttributeList all = {{"width", CString(std::to_string(width))},
                       {"height", CString(std::to_string(height))}};
  for (const auto& pair : Kept("img", attributes)) {
    auto same = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.first == pair.first; });
    if (same != all.end())
      same->second = pair.second;
    else
      all.push_back(pair);
  }
  std::string out = "<img";
  AppendAttribute(out, "src", src.str());
  for (const auto& [name, value] : all) AppendAttribute(out, name.str(), value.str());
  out += " />";
  return CString(std::move(out));
}

CString BuildLinkMarkup(const CString& href, const AttributeList& attributes, const CString& text) {
  std::string out = "<a";
  AppendAttribute(out, "href", href.str());
  for (const auto& [name, value] : Kept("a", attributes))
    if (!value.IsEmpty()) AppendAttribute(out, name.str(), value.str());
  out += '>';
  // The link text is escaped like the values, so a name such as a<b.txt stays text and opens no
  // tag.
  AppendEscapedXmlText(out, text.str());
  out += "</a>";
  return CString(std::move(out));
}
