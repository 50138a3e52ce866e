/*
 * Sorts element names into kinds by membership in fixed tables. The kind tests all go through one
 * linear scan that stops at a table's null entry and compares exactly, so an upper-case name
 * matches none of them. The tables overlap, so a caller that tests several kinds gets an answer
 * that depends on the order it asks in. Case folding stands apart, with a hash index over its own
 * table that is built on the first lookup.
 */
#include "layout/tree/element_names.h"

#include <string>
#include <unordered_map>

#include "platform/text_encoding.h"

namespace element_names {

// The names legend, optgroup, option, area, param, rb, rbc, rp, rt and rtc stand in this table
// alone, so they pass IsXhtmlName but none of the other kind tests.
const char* const kXhtmlNames[] = {
    "html", "head", "title", "base", "link", "meta", "script", "style", "body", "h1", "h2", "h3",
    "h4", "h5", "h6", "address", "blockquote", "del", "ins", "div", "fieldset", "form", "hr",
    "noscript", "p", "pre", "table", "dl", "ol", "ul", "dt", "dd", "li", "a", "abbr", "acronym",
    "cite", "code", "dfn", "em", "kbd", "samp", "strong", "var", "b", "big", "i", "small", "sub",
    "sup", "tt", "bdo", "br", "button", "del", "ins", "img", "input", "label", "map", "object",
    "q", "ruby", "select", "span", "textarea", "caption", "col", "colgroup", "thead", "tbody",
    "tfoot", "td", "th", "tr", "legend", "optgroup", "option", "area", "param", "rb", "rbc", "rp",
    "rt", "rtc", nullptr};

// The headings and the list elements are not here: IsBlockName is false for h1 and ul. del, ins
// and noscript are also inline names, and script is also a head name.
const char* const kBlockNames[] = {
    "address", "blockquote", "del", "ins", "div", "fieldset", "form", "hr", "noscript", "p", "pre",
    "table", "script", "caption", "colgroup", "thead", "tbody", "tfoot", "td", "th", "tr", nullptr};

const char* const kListNames[] = {"dl", "ol", "ul", "dt", "dd", "li", nullptr};

const char* const kInlineNames[] = {
    "a", "abbr", "acronym", "cite", "code", "dfn", "em", "kbd", "samp", "strong", "var", "b",
    "big", "i", "small", "sub", "sup", "tt", "bdo", "br", "button", "del", "ins", "img", "input",
    "label", "map", "q", "ruby", "select", "span", "textarea", "noscript", "col", "object",
    nullptr};

const char* const kHeadingNames[] = {"h1", "h2", "h3", "h4", "h5", "h6", nullptr};

const char* const kHeadNames[] = {"html", "head", "title", "base", "link",
                                  "meta", "script", "style", "body", nullptr};

// Names left out, such as dt, dd, pre and form, get null from FindCaseFoldName even when they are
// spelt in lower case.
const char* const kCaseFoldNames[] = {
    "body", "script", "noscript", "table", "tr", "td", "th", "thead", "tbody", "tfoot", "caption",
    "ul", "ol", "li", "dl", "p", "b", "i", "a", "strong", "em", "br", "hr", "img", "blockquote",
    "address", "h1", "h2", "h3", "h4", "h5", "h6", "div", "span", "q", "sup", "sub", "abbr",
    "acronym", "cite", "code", "dfn", "kbd", "samp", "var", nullptr};

// The table must end in a null entry, since nothing else stops the loop.
bool IsInTable(const char* const table[], const CString& name) {
  for (int i = 0; table[i]; ++i) {
    if (name == table[i]) return true;
  }
  return false;
}

bool IsXhtmlName(const CString& name) { return IsInTable(kXhtmlNames, name); }
bool IsBlockName(const CString& name) { return IsInTable(kBlockNames, name); }
bool IsListName(const CString& name) { return IsInTable(kListNames, name); }
bool IsInlineName(const CString& name) { return IsInTable(kInlineNames, name); }
bool IsHeadingName(const CString& name) { return IsInTable(kHeadingNames, name); }
bool IsHeadName(const CString& name) { return IsInTable(kHeadNames, name); }

// Asked for every element loaded: the names indexed once by their lower case.
const char* FindCaseFoldName(const CString& name) {
  // Built once, on the first call, and never deleted, so lookups made during exit still work.
  static const auto* const index = [] {
    auto* byName = new std::unordered_map<std::string, const char*>();
    for (int i = 0; kCaseFoldNames[i]; ++i)
      byName->emplace(AsciiLower(kCaseFoldNames[i]), kCaseFoldNames[i]);
    return byName;
  }();
  auto found = index->find(AsciiLower(name.str()));
  // The pointer is to the table's own literal and stays valid for good: "TBODY" gives "tbody".
  return found == index->end() ? nullptr : found->second;
}

}  // namespace element_names
