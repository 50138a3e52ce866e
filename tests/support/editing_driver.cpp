/*
 * Turns marked markup and key names into edits on a live document, and the result back into marked
 * markup. Load takes the marks out, places the caret or selection and sets the undo baseline;
 * Press parses a name and routes it to a key, a command, a context or a cell mark; Markup puts
 * marks into the runs, writes the body and takes them out again. Caret and selection live in the
 * document. The driver itself keeps the keyboard selection's anchor and the command context, plain
 * pointers that edits can outdate, so they pass IsValidElement before they are used.
 */
#include "tests/support/editing_driver.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "editing/document/edit_actions.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/tree_walk.h"
#include "layout/tree/writer_flags.h"
#include "platform/text_encoding.h"
#include "platform/user/keyboard.h"

namespace {

// The marks stand for private-use characters while the markup loads.
const std::string kCaretMark = "\xEE\x80\x80";
const std::string kStartMark = "\xEE\x80\x81";
const std::string kEndMark = "\xEE\x80\x82";
const std::string kNoBreakSpace = "\xC2\xA0";

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement is not searched again. An empty
  // "from" would match forever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

struct Mark {
  Element* run = nullptr;
  LONG offset = 0;
};

// Takes the mark out of the text run that holds it.
Mark TakeMark(Element* body, const std::string& mark) {
  for (Element* e = body; e; e = NextInSubtree(e, body)) {
    if (e->tagCode != tag_code::kText) continue;
    std::string text(e->text.GetBuffer());
    const size_t at = text.find(mark);
    if (at == std::string::npos) continue;
    // With the mark gone, its old position is the offset of the character that followed it: "ab",
    // mark, "c" gives 2.
    text.erase(at, mark.size());
    e->text = text.c_str();
    return Mark{e, static_cast<LONG>(at)};
  }
  // A null run tells Load that the markup has no such mark.
  return {};
}

// The mark as an offset into the text of all the runs in document order, and back.
LONG TextOffsetOf(Element* body, const Mark& mark) {
  LONG before = 0;
  for (Element* e = body; e && e != mark.run; e = NextInSubtree(e, body)) {
    if (e->tagCode == tag_code::kText) before += e->text.GetLength();
  }
  return before + mark.offset;
}

Mark MarkAt(Element* body, LONG offset) {
  Mark last;
  for (Element* e = body; e; e = NextInSubtree(e, body)) {
    if (e->tagCode != tag_code::kText) continue;
    const LONG length = e->text.GetLength();
    // A place between two runs counts as the start of the later one: with runs "abc" and "de",
    // offset 3 gives offset 0 in "de". Offset 5 passes both and gives the end of "de".
    if (offset < length) return Mark{e, offset};
    last = Mark{e, length};
    offset -= length;
  }
  return last;
}

void SetModifiers(bool shift, bool control) {
  // The whole key table is replaced, so keys set by an earlier call are up again; 0x80 is the bit
  // for a key held down.
  BYTE state[256] = {};
  if (shift) state[VK_SHIFT] = 0x80;
  if (control) state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
}

// A key has either a character or a virtual key, with 0 for the other; IsNavigation relies on
// that.
struct NamedKey {
  const char* name;
  UINT character;
  UINT virtualKey;
};
const NamedKey kKeys[] = {
    {"Enter", kCharEnter, 0},     {"Backspace", kCharBackspace, 0},
    {"Delete", 0, VK_DELETE},     {"Left", 0, VK_LEFT},             {"Right", 0, VK_RIGHT},
    {"Up", 0, VK_UP},             {"Down", 0, VK_DOWN},             {"Home", 0, VK_HOME},
    {"End", 0, VK_END},           {"Insert", 0, VK_INSERT},         {"Space", ' ', 0},
};

bool IsNavigation(UINT character, UINT virtualKey) {
  return character == 0 && (virtualKey == VK_UP || virtualKey == VK_DOWN ||
                            virtualKey == VK_LEFT || virtualKey == VK_RIGHT ||
                            virtualKey == VK_HOME || virtualKey == VK_END);
}

// A temporary text run holding the text, beside an element.
Element* MarkBeside(Element* e, const std::string& text, bool after) {
  // The element needs a parent, and the caller has to delete the run once the markup is written.
  Element* run = CreateElement("", e->creationContext, e->root, e->owner);
  run->text = text.c_str();
  e->parent->InsertChild(run, e->GetID(), after);
  return run;
}

}  // namespace

EditingDriver::EditingDriver(TestDocument& doc, LONG width) : doc_(doc), width_(width) {}

bool EditingDriver::Load(const std::string& marked) {
  std::string markup = marked;
  ReplaceAll(markup, "|", kCaretMark);
  ReplaceAll(markup, "[", kStartMark);
  ReplaceAll(markup, "]", kEndMark);
  DOCUMENT& d = document();
  d.viewRect = RECT{0, 0, width_, 300};
  if (!doc_.window.LoadDocument(markup.c_str())) return false;
  // Once through the writer, as an undo will load it (attributes in the writer's order).
  CString written;
  d.GenerateXHTML(written, writer_flags::kSnapshot, TRUE);
  if (!doc_.window.LoadDocument(written)) return false;
  doc_.body = d.root;
  // The marks are taken from the second load's tree, as the first load's elements are gone by now.
  // Start goes before end: for "[ab]" in one run, start is 0 and end, no longer counting the start
  // mark, is 2.
  Mark caret = TakeMark(d.root, kCaretMark);
  Mark start = TakeMark(d.root, kStartMark);
  Mark end = TakeMark(d.root, kEndMark);
  // Laying out again joins the pieces of split lines: the caret moves with its characters,
  // and the start of a selection is found again by its place in the document's text.
  Mark* at = start.run && end.run ? &end : caret.run ? &caret : nullptr;
  if (at) {
    d.cursorElement = at->run;
    at->run->caretOffset = at->offset;
  }
  const LONG startInText = start.run ? TextOffsetOf(d.root, start) : -1;
  d.Reformat(0, nullptr);
  // "at" points to the end or caret mark, so this refreshes the one used below with the run and
  // offset the caret has after the layout.
  if (at) {
    at->run = d.cursorElement;
    at->offset = d.cursorElement->caretOffset;
  }
  // The old run may be gone after the layout; its pointer only tells here that there was a start
  // mark.
  if (start.run) start = MarkAt(d.root, startInText);
  if (start.run && end.run) {
    POINT from{}, to{};
    start.run->GetCaretPos(from, start.offset);
    end.run->GetCaretPos(to, end.offset);
    d.cursorElement = end.run;
    end.run->caretOffset = end.offset;
    d.ProcessSelection(start.run, from.x, from.y - 1, end.run, to.x, to.y - 1);
  } else if (caret.run) {
    d.cursorElement = caret.run;
    caret.run->caretOffset = caret.offset;
  } else {
    // Reached without any mark, and also when one end of a selection stands alone with no caret
    // mark.
    d.cursorElement = d.root->GetFirstOrLastTextRun(TRUE);
  }
  d.UpdateCaret();
  d.SetAnchorPoint(d.caretPoint.x, d.caretPoint.y);
  // The undo baseline (written at the first change, of the document without its marks) keeps
  // the caret as the window places it after a load.
  d.TakeUndoBaselineCaret();
  // Both pointers belong to the tree that the load replaced.
  anchor_ = context_ = nullptr;
  return true;
}

bool EditingDriver::PutCaretAt(const std::string& side, const std::string& tag) {
  DOCUMENT& d = document();
  for (Element* e = d.root; e; e = NextInSubtree(e, d.root)) {
    if (e->GetTagName() != tag.c_str()) continue;
    d.cursorElement = e;
    // Any side other than "after" counts as before.
    e->caretOffset = side == "after" ? 1 : 0;
    d.UpdateCaret();
    d.SetAnchorPoint(d.caretPoint.x, d.caretPoint.y);
    d.TakeUndoBaselineCaret();
    return true;
  }
  return false;
}

// Returns true even when the edit check refuses the key, so a refusal shows only in the unchanged
// document.
bool EditingDriver::PressKey(UINT character, UINT virtualKey, bool shift, bool control) {
  DOCUMENT& d = document();
  SetModifiers(shift, control);
  const bool allowed =
      d.CheckEditAllowed(edit_action::kKey | edit_action::kNoMessage, nullptr, character,
                         virtualKey, nullptr);
  if (allowed) {
    if (character >= 32 || character == kCharEnter || character == 9) d.ActionBeforeInsertText();
    // The keyboard selection starts where the caret stood.
    const bool selecting = shift && IsNavigation(character, virtualKey);
    // The anchor is taken before OnKeyDown moves the caret, and kept while further
    // Shift+navigation keys follow, so that they all extend from the same place.
    if (selecting && !anchor_) {
      Element* caret = d.IsValidElement(d.cursorElement);
      anchorPoint_ = d.caretPoint;
      // The point is moved back into the character before the caret, and further at the end of the
      // text. For a caret point of (50, 20) in a text of length 5, offset 0 gives (50, 19), offset
      // 2 gives (49, 19) and offset 5 gives (48, 19).
      if (caret && caret->caretOffset != 0) --anchorPoint_.x;
      if (caret && caret->caretOffset != 0 && caret->caretOffset == caret->text.GetLength())
        --anchorPoint_.x;
      --anchorPoint_.y;
      anchor_ = caret;
    }
    const BOOL changed = d.OnKeyDown(character, 1, virtualKey);
    if (selecting) {
      // An anchor in an empty run is used directly; otherwise the element is looked up again from
      // the stored point, because the key may have changed the tree.
      Element* from = d.IsValidElement(anchor_) && anchor_->IsEmptyTextRun()
                          ? anchor_
                          : d.root->ElementFromPoint(anchorPoint_.x, anchorPoint_.y);
      Element* caret = d.IsValidElement(d.cursorElement);
      if (from && caret)
        d.ProcessSelection(from, anchorPoint_.x, anchorPoint_.y, caret, d.caretPoint.x,
                           d.caretPoint.y - 1);
    } else {
      // Any other permitted key ends the run of selecting keys, so the next Shift+navigation key
      // takes a new anchor.
      anchor_ = nullptr;
    }
    if (changed) d.SaveUndo(character == kCharEnter);
  }
  // Both paths end here, so a held Shift or Ctrl does not leak into the next key.
  SetModifiers(false, false);
  return true;
}

bool EditingDriver::Press(const std::string& name) {
  std::string key = name;
  bool shift = false, control = false;
  // Prefixes come off in any order: "Ctrl+Shift+Left" sets both flags and leaves "Left".
  for (;;) {
    if (key.rfind("Shift+", 0) == 0) {
      shift = true;
      key.erase(0, 6);
    } else if (key.rfind("Ctrl+", 0) == 0) {
      control = true;
      key.erase(0, 5);
    } else {
      break;
    }
  }
  if (key == "Undo") {
    document().DoUndo();
    return true;
  }
  // Tab goes to the window and not through PressKey, so PressKey's edit check and SaveUndo do not
  // run for it.
  if (key == "Tab") {
    doc_.window.DoTab(shift);
    anchor_ = nullptr;
    return true;
  }
  if (key.rfind("XHTML::", 0) == 0) return RunCommand(key);
  if (key.rfind("Context:", 0) == 0) return SetContext(key.substr(8));
  if (key.rfind("Mark:", 0) == 0) return MarkCell(std::atoi(key.c_str() + 5));
  for (const NamedKey& k : kKeys) {
    if (key == k.name) return PressKey(k.character, k.virtualKey, shift, control);
  }
  // The size test lets a lone quote fall through and be typed as a character.
  if (key.size() >= 2 && key.front() == '"' && key.back() == '"') {
    DOCUMENT& d = document();
    d.ActionBeforeInsertText();
    if (d.OnTextInput(key.substr(1, key.size() - 2).c_str())) d.SaveUndo(FALSE);
    return true;
  }
  size_t length = 0;
  if (key.empty()) return false;
  const char32_t c = CodePointAt(key, 0, &length);
  // The name must be exactly one code point: "é" takes both of its bytes and is typed, while "ab"
  // leaves one over and is unknown.
  if (length != key.size()) return false;
  return PressKey(c, 0, shift, control);
}

// The n-th element (from 1) of the tag name in document order, or null.
Element* EditingDriver::NthElement(const std::string& tag, int n) const {
  DOCUMENT& d = document();
  for (Element* e = d.root; e; e = NextInSubtree(e, d.root)) {
    const bool cell = tag == "cell" && e->isCell;
    // The count goes down only on a match, as && stops before it otherwise. An n of 0, which atoi
    // gives for text without a number, finds nothing.
    if ((cell || e->GetTagName() == tag.c_str()) && --n == 0) return e;
  }
  return nullptr;
}

bool EditingDriver::SetContext(const std::string& what) {
  const size_t colon = what.find(':');
  if (colon == std::string::npos) return false;
  // "tr:2" looks for the second tr. A failed search clears the context, so later commands use the
  // caret element.
  context_ = NthElement(what.substr(0, colon), std::atoi(what.c_str() + colon + 1));
  return context_ != nullptr;
}

bool EditingDriver::MarkCell(int n) {
  DOCUMENT& d = document();
  Element* cell = NthElement("cell", n);
  if (!cell) return false;
  Element* table = cell;
  while (table && table->tagCode != tag_code::kTable) table = table->parent;
  // Marks add up within one table; a cell of another table first clears the selection and starts
  // the count again.
  if (d.cellSelectionTable != table) {
    d.root->ClearSelection(TRUE);
    d.cellSelectionCount = 0;
  }
  cell->SetSelected(TRUE);
  cell->cellSelected = TRUE;
  ++d.cellSelectionCount;
  d.cellSelectionMode = 1;
  d.cellSelectionTable = table;
  d.selectionActive = TRUE;
  return true;
}

bool EditingDriver::RunCommand(const std::string& name) {
  for (const CXHTML::Command& command : CXHTML::Commands()) {
    if (name != command.name) continue;
    CXHTML& window = doc_.window;
    // The context stays for later commands until it is named anew or a load clears it. If an edit
    // has removed that element, the caret element takes its place.
    Element* context = document().IsValidElement(context_) ? context_ : document().IsValidElement(document().cursorElement);
    window.contextElement = context;
    (window.*command.handler)();
    anchor_ = nullptr;
    return true;
  }
  return false;
}

void EditingDriver::UndoAll() {
  while (document().DoUndo()) {
  }
  anchor_ = nullptr;
}

std::string EditingDriver::Markup() const {
  DOCUMENT& d = document();
  Element* body = d.root;
  if (!body) return "";
  // The marks go in for the writing only.
  std::vector<Element*> added;
  struct Inserted {
    Element* run;
    LONG at;
    size_t length;
  };
  std::vector<Inserted> inserted;
  auto insert = [&](Element* run, LONG at, const std::string& mark) {
    run->text.Insert(at, mark.c_str());
    inserted.push_back({run, at, mark.size()});
  };
  if (d.selectionActive) {
    Element* first = nullptr;
    Element* last = nullptr;
    for (Element* e = body; e; e = NextInSubtree(e, body)) {
      if (e->tagCode != tag_code::kText || !e->selected) continue;
      if (!first) first = e;
      last = e;
    }
    if (first) {
      // The end mark goes in first, so that the start offset still holds when both fall in one
      // run: "abcd" selected from 1 to 3 becomes "abc]d", then "a[bc]d".
      insert(last, std::min(last->selectionEnd, last->text.GetLength()), "]");
      insert(first, std::max<LONG>(first->selectionStart, 0), "[");
    }
  } else if (Element* caret = d.IsValidElement(d.cursorElement)) {
    if (caret->tagCode == tag_code::kText) {
      // The offset is held within the text and moved back to the start of a character, so the mark
      // cannot split a multi-byte one.
      const LONG at = text_run::FloorToChar(
          caret->text, std::min<LONG>(std::max<LONG>(caret->caretOffset, 0),
                                      caret->text.GetLength()));
      insert(caret, at, "|");
    } else if (caret->parent) {
      added.push_back(MarkBeside(caret, "|", caret->caretOffset != 0));
    }
  }
  StrBuf out;
  body->WriteMarkup(out, 0, writer_flags::kCompact);
  // Marks come out in reverse order, so each is back at its recorded offset when it is deleted: in
  // "a[bc]d" the "[" at 1 goes first, which puts "]" back at 3.
  for (auto it = inserted.rbegin(); it != inserted.rend(); ++it)
    it->run->text.Delete(it->at, static_cast<int>(it->length));
  for (Element* run : added) run->parent->DeleteElement(run);
  std::string text(out.GetBuffer(), static_cast<size_t>(out.GetLength()));
  // Inside the body's own tags.
  const size_t open = text.find('>');
  const size_t close = text.rfind("</body>");
  // Text that does not start with the body tag is returned whole.
  if (text.rfind("<body", 0) == 0 && open != std::string::npos && close != std::string::npos)
    text = text.substr(open + 1, close - open - 1);
  ReplaceAll(text, kNoBreakSpace, "&#160;");
  return text;
}

bool EditingDriver::CaretInTree() const {
  DOCUMENT& d = document();
  Element* caret = d.cursorElement;
  if (!caret) return true;
  if (!d.IsValidElement(caret)) return false;
  // The climb must reach the root; an element without a parent on the way means a detached branch.
  for (Element* e = caret; e != d.root; e = e->parent) {
    if (!e->parent || !e->IsLinked()) return false;
  }
  return true;
}
