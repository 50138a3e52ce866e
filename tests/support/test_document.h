#pragma once
#include <string>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/window/xhtml.h"
#include "foundation/services/process_values.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "platform/xml/xml_document.h"

// An editing window with its control and document: the owner every test element is made for.
// Tests and benchmarks build their trees on it; the process-wide values are reset when it goes.
class TestDocument {
 public:
  TestDocument() {
    window.control = &control;
    window.options = &control.Options;
  }
  ~TestDocument() { ProcessValues::Reset(); }
  TestDocument(const TestDocument&) = delete;
  TestDocument& operator=(const TestDocument&) = delete;

  Element* Make(const char* tag) { return CreateElement(tag, nullptr, body, &window); }
  Element* MakeText(const char* chars) {
    Element* run = Make("");
    run->text = chars;
    return run;
  }
  Element* MakeBody() {
    body = CreateElement("body", nullptr, nullptr, &window);
    window.document.root = body;
    return body;
  }
  // A new element of the tag appended to the parent.
  Element* Add(Element* parent, const char* tag) {
    Element* e = Make(tag);
    parent->AppendChild(e);
    return e;
  }
  // A new body loaded from "<body>" + markup + "</body>", whitespace kept, as the document
  // loads one; null when the markup does not parse.
  Element* LoadBody(const std::string& markup) {
    XmlDocument dom = XmlDocument::Create();
    dom.setPreserveWhiteSpace(true);
    if (!dom.loadXML("<body>" + markup + "</body>")) return nullptr;
    delete body;
    MakeBody()->LoadFromNode(dom.documentElement(), FALSE, FALSE);
    return body;
  }
  // The subtree as text: a text run in quotes, an element as its name with its children in
  // brackets, e.g. p["a" b["x"]].
  static std::string Tree(const Element* e) {
    if (e->tagCode == tag_code::kText) return "\"" + std::string(e->text.GetBuffer()) + "\"";
    std::string out = e->GetTagName().str();
    if (!e->firstChild) return out;
    out += '[';
    for (Element* c = e->firstChild; c; c = c->nextSibling)
      out += (c == e->firstChild ? "" : " ") + Tree(c);
    return out + ']';
  }
  // Tag names of the children, joined with spaces; a text run shows as its text in quotes.
  static std::string Children(const Element* e) {
    std::string out;
    for (Element* c = e->firstChild; c; c = c->nextSibling) {
      if (!out.empty()) out += ' ';
      out += c->tagCode == tag_code::kText ? "\"" + std::string(c->text.GetBuffer()) + "\""
                                           : c->GetTagName().str();
    }
    return out;
  }

  CTarvoXEditorCtrl control;
  CXHTML window;
  Element* body = nullptr;
};
