// Builds a small document and its style sheets from the input, styles it as elements are made
// and given attributes, restyles it whole, edits it a little and restyles again; after each step
// indexed matching, the kept sibling counts and the document order are checked against plain
// walks.
//
// The input: lines of elements, then a line "%%", the document's sheet, a line "%%" and the
// editor sheet. An element line is a run of ">" (its depth below the body), a tag name (none
// for a text run, whose text follows a '"') and attributes as name=value, split at spaces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/styled_tree.h"
#include "layout/tree/paragraph_wrapping.h"

namespace {

constexpr size_t kMaxElements = 256;
constexpr size_t kMaxAttributes = 16;

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

void AddElement(std::string_view line, std::vector<Element*>& open, Element* body) {
  size_t depth = 0;
  while (depth < line.size() && line[depth] == '>') ++depth;
  line.remove_prefix(depth);
  Element* parent = open[std::min(depth, open.size() - 1)];
  open.resize(std::min(depth, open.size() - 1) + 1);
  if (!line.empty() && line[0] == '"') {
    Element* run = FuzzMake("", body);
    run->text = std::string(line.substr(1)).c_str();
    parent->AppendChild(run);
    return;
  }
  std::vector<std::string_view> words = Split(line, ' ');
  Element* e = FuzzMake(std::string(words[0]).c_str(), body);
  if (!e) return;
  parent->AppendChild(e);
  for (size_t i = 1; i < words.size() && i <= kMaxAttributes; ++i) {
    std::string_view word = words[i];
    size_t eq = word.find('=');
    std::string name(word.substr(0, eq));
    std::string value(eq == std::string_view::npos ? word : word.substr(eq + 1));
    if (!name.empty()) e->SetAttribute(CString(name), CString(value));
  }
  open.push_back(e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> lines = Split(input, '\n');
  size_t i = 0;
  std::vector<std::string_view> tree;
  for (; i < lines.size() && lines[i] != "%%"; ++i) tree.push_back(lines[i]);
  std::string sheets[2];
  for (std::string& sheet : sheets) {
    for (++i; i < lines.size() && lines[i] != "%%"; ++i) sheet.append(lines[i]).append("\n");
  }

  CXHTML& window = FuzzWindow();
  DOCUMENT& document = window.document;
  Element* body = CreateElement("body", nullptr, nullptr, &window);
  document.root = body;
  document.LoadStyleSheet(sheets[0].c_str(), 0, 0, 0);
  document.LoadStyleSheet(sheets[1].c_str(), 0, 0, 1);
  std::vector<Element*> open{body};
  for (size_t n = 0; n < tree.size() && n < kMaxElements; ++n) AddElement(tree[n], open, body);
  CheckDocument(body);

  body->StyleChanged(1);
  CheckDocument(body);

  // Edits that move, split and drop children, then a restyle of what they left.
  body->NormalizeTextRuns();
  WrapInlineChildren(body);
  if (Element* first = body->firstChild) {
    if (Element* inner = first->firstChild) {
      first->UnwrapChild(inner->GetID());
      if (first->lastChild) first->lastChild->SetTagName("li", TRUE);
    }
    first->MoveChildren(body, first->GetID(), TRUE, 0, 0);
  }
  body->StyleChanged(1);
  CheckDocument(body);

  document.root = nullptr;
  delete body;
  document.FreeStyleClass(0);
  return 0;
}
