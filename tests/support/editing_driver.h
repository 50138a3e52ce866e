#pragma once
#include <string>

#include "tests/support/test_document.h"

// Drives a document the way the editing window will: each key with its Shift and Ctrl state
// through the edit-permission check, the document's key handling, the keyboard selection from
// its anchor and the undo snapshots; reads the body back as compact markup with the caret
// written "|" and a selection "[" and "]" (a no-break space as "&#160;").
//
// Marked markup: "|" is the caret in a text run, "[" and "]" the ends of a selection (the caret
// at "]"). A caret on an object-like element is named apart: at("before", "table").
class EditingDriver {
 public:
  explicit EditingDriver(TestDocument& doc, LONG width = 400);

  // Loads body content with its marks; false when it does not parse.
  bool Load(const std::string& marked);
  // The caret before (offset 0) or after (1) the first element of that tag name.
  bool PutCaretAt(const std::string& side, const std::string& tag);
  // One key by name: a character ("x", "é"), a quoted text typed as one input-method commit
  // ("\"ab\""), Enter, Backspace, Delete, Left, Right, Up, Down, Home, End, Tab, with "Shift+"
  // and "Ctrl+" before it; Undo runs one undo step. A command of the window's command table
  // by its name ("XHTML::OnMergeCell") runs on the context element: the one "Context:tr:2"
  // named (the second tr), else the caret element. "Mark:3" marks the third cell (td or th)
  // as a Ctrl+click does. False for a name it does not know.
  bool Press(const std::string& name);
  bool PressKey(UINT character, UINT virtualKey, bool shift, bool control);
  // Undoes until no snapshot is left.
  void UndoAll();

  std::string Markup() const;
  // The caret element is null or a live element linked up to the body.
  bool CaretInTree() const;
  DOCUMENT& document() const { return doc_.window.document; }

 private:
  Element* NthElement(const std::string& tag, int n) const;
  bool SetContext(const std::string& what);
  bool MarkCell(int n);
  bool RunCommand(const std::string& name);

  TestDocument& doc_;
  LONG width_;
  Element* anchor_ = nullptr;
  Element* context_ = nullptr;
  POINT anchorPoint_{-1, -1};
};
