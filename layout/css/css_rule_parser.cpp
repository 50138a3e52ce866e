/*
 * Builds one style rule from a selector group and a declaration body that have already been
 * separated. The new rule joins the list first, then gets its selectors, then its declarations,
 * which go both into the parsed block and into a bounded list of kept name and value texts.
 * Selector text and values have the quote-brace sentinel turned back into the real sequence before
 * they are parsed or stored.
 */
#include "layout/css/css_rule_parser.h"

#include <string>

#include "foundation/str_buf.h"
#include "foundation/token_list.h"
#include "layout/css/css_declaration.h"
#include "layout/css/css_text.h"
#include "layout/css/selector_match.h"
#include "layout/css/style_rule.h"
#include "platform/text_encoding.h"

namespace {

std::string_view View(const StrBuf& s) {
  return std::string_view(s.GetBuffer() ? s.GetBuffer() : "", s.GetLength());
}

std::string RestoreQuoteBrace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == kQuoteBraceSentinel) {
      out.append(kQuoteBrace);
    } else {
      out += c;
    }
  }
  return out;
}

void AddSelector(StyleRule& rule, std::string_view text) {
  StyleSelector selector;
  selector.text = std::string(CutUtf8(text, StyleRule::kMaxSelectorText));
  // One failing selector marks the whole rule, and nothing here clears the mark; the selector is
  // still stored and the rest of the group is still parsed.
  if (!ParseStyleSelector(selector)) rule.invalid = 1;
  rule.selectors.push_back(std::move(selector));
}

}  // namespace

void ParseRuleSelectors(StyleRule& rule, std::string_view selectorText) {
  std::string text = RestoreQuoteBrace(selectorText);
  size_t start = text.find_first_not_of(" \t\r\n");
  std::string_view group = start == std::string::npos ? std::string_view()
                                                      : std::string_view(text).substr(start);
  rule.selectorText = std::string(CutUtf8(group, StyleRule::kMaxSelectorText));
  if (group.find(',') == std::string_view::npos) {
    // A lone selector is parsed from the text already cut to kMaxSelectorText, not from the full
    // group.
    AddSelector(rule, rule.selectorText);
    return;
  }
  // Every selector of a long group is kept, each cut on its own.
  std::string whole(group);
  TokenList list(whole.c_str(), 3, ',');
  list.Rewind();
  StrBuf name, item;
  while (list.Next(name, item)) AddSelector(rule, View(item));
}

void ParseStyleRule(std::string_view selectorText, std::string_view body, StyleSheet& list) {
  auto* rule = new StyleRule;
  // The list holds the rule from here on, so a rule later marked invalid stays in it.
  list.Append(rule);
  InitRuleBlock(rule->declarations);
  ParseRuleSelectors(*rule, selectorText);

  std::string text(body);
  TokenList declarations(text.c_str(), 2, ';');
  declarations.Rewind();
  StrBuf name, value;
  while (declarations.Next(name, value)) {
    std::string restored = RestoreQuoteBrace(View(value));
    ParseCssDeclaration(View(name), restored, rule->declarations);
    // The limit applies to the kept texts only: declarations past it still reach the block through
    // ParseCssDeclaration above.
    if (rule->DeclarationCount() < StyleRule::kMaxKept) {
      rule->kept.push_back({std::string(CutUtf8(View(name), StyleRule::kMaxKeptName)),
                            std::string(CutUtf8(restored, StyleRule::kMaxKeptValue))});
    }
  }
}
