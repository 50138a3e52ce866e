#pragma once
#include <gtest/gtest.h>

#include "control/tarvo_xeditor_ctrl.h"
#include "editing/xhtml.h"
#include "layout/element.h"
#include "layout/element_factory.h"

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline std::ostream& operator<<(std::ostream& out, const POINT& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

// An editing window with its control and document: the owner every test element is made for.
class ElementTest : public ::testing::Test {
 protected:
  ElementTest() {
    window.control = &control;
    window.options = &control.Options;
  }
  ~ElementTest() override { CTarvoXEditorCtrl::ResetProcessValues(); }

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
  // Tag names of the children, joined with spaces; a text run shows as its text in quotes.
  static std::string Children(const Element* e) {
    std::string out;
    for (Element* c = e->firstChild; c; c = c->nextSibling) {
      if (!out.empty()) out += ' ';
      out += c->tagCode == 5 ? "\"" + std::string(c->text.GetBuffer()) + "\"" : c->GetTagName().str();
    }
    return out;
  }

  CTarvoXEditorCtrl control;
  CXHTML window;
  Element* body = nullptr;
};
