// The keys at a caret inside a text run: typing, Backspace, Delete, Left and Right (by words
// with Ctrl). Enter is in text_run_enter.cpp, the joins at the run's edges in
// text_run_joins.cpp. Offsets are byte offsets on character boundaries.
#include <algorithm>
#include <string_view>

#include "layout/kinds/element_factory.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/empty_content.h"
#include "layout/tree/paragraph_wrapping.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"
#include "platform/text_encoding.h"

namespace {

constexpr char kNoBreakSpace[] = "\xC2\xA0";
// Caret places in a row a Backspace or Delete passes on through (they stand between inline
// elements, rarely more than one).
constexpr int kMostCaretPlaceHops = 8;
thread_local int caretPlaceHops = 0;

std::string_view View(const StrBuf& text) {
  return std::string_view(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
}

char32_t CharAt(const StrBuf& text, LONG at) {
  size_t length = 1;
  return CodePointAt(View(text), static_cast<size_t>(at), &length);
}

bool IsPunctuation(char32_t c) { return !IsSpaceCodePoint(c) && !IsWordCodePoint(c); }

// The neighbour run a key reaches when it crosses only inline boundaries: a text run with
// text in the same block.
bool IsTextInSameBlock(const Element* run, const Element* other) {
  return other && other != run && other->tagCode == tag_code::kText && !other->text.IsEmpty() &&
         other->GetParentBlock() == run->GetParentBlock();
}

// The empty caret run inside an inline parent that holds nothing else any more.
bool InBlankInline(const Element* e) {
  return e && e->tagCode == tag_code::kText && e->text.IsEmpty() && e->parent &&
         e->parent->isInline && IsBlankSubtree(e->parent, false);
}

// Text lying directly in the body goes into a paragraph with the inline siblings after it.
bool MoveIntoParagraph(Element* run) {
  Element* body = run->parent;
  if (!body || body->tagCode != tag_code::kBody) return false;
  Element* p = CreateElement("p", run->creationContext, run->root, run->owner);
  if (!p || !body->InsertChild(p, run->GetID(), FALSE)) {
    delete p;
    return false;
  }
  MoveToBlock(run, p);
  // Styled as every new paragraph is, with what it now stands before.
  RestyleInList(p);
  return true;
}

// Still in the document: the run and the block it was in are linked up to the root.
bool IsAttached(const Element* e) {
  const Element* top = e;
  for (; top->parent; top = top->parent) {
    if (!top->IsLinked()) return false;
  }
  return top == e->root || (!e->root && top == e);
}

}  // namespace

LONG Text::FindWordBoundary(BOOL forward, LONG index) const {
  const LONG length = text.GetLength();
  LONG at = text_run::FloorToChar(text, std::clamp<LONG>(index < 0 ? caretOffset : index, 0,
                                                         length));
  if (forward) {
    if (at >= length) return -1;
    if (IsPunctuation(CharAt(text, at))) return text_run::CharEnd(text, at);
    bool spaceSeen = false;
    for (LONG i = at; i < length; i = text_run::CharEnd(text, i)) {
      const char32_t c = CharAt(text, i);
      if (IsPunctuation(c)) return i;
      if (IsSpaceCodePoint(c)) spaceSeen = true;
      else if (spaceSeen) return i;
    }
    return -1;
  }
  if (at <= 0) return -1;
  const LONG before = text_run::PreviousCharStart(text, at);
  if (IsPunctuation(CharAt(text, before))) return before;
  LONG candidate = -1;
  for (LONG i = before;; i = text_run::PreviousCharStart(text, i)) {
    const char32_t c = CharAt(text, i);
    if (IsWordCodePoint(c)) {
      candidate = i;
    } else if (candidate >= 0) {
      return candidate;
    } else if (IsPunctuation(c)) {
      return text_run::CharEnd(text, i);
    }
    if (i == 0) break;
  }
  return candidate;
}

Element* Text::MoveByWord(bool forward) {
  const LONG length = text.GetLength();
  if (forward ? caretOffset < length : caretOffset > 0) {
    const LONG boundary = FindWordBoundary(forward, -1);
    if (boundary >= 0) {
      caretOffset = boundary;
      return nullptr;
    }
  }
  caretOffset = forward ? length : 0;
  Element* last = nullptr;
  for (Element* from = this;;) {
    Element* target = from->FindCaretTarget(from->GetID(), forward ? 1 : 0);
    if (!target) break;
    last = target;
    if (target->tagCode != tag_code::kText) break;
    auto* run = static_cast<Text*>(target);
    if (forward) {
      // The first run holding something other than blanks; the caret goes past its spaces.
      std::string_view chars = View(run->text);
      const size_t start = chars.find_first_not_of(' ');
      if (start != std::string_view::npos) {
        run->caretOffset = static_cast<LONG>(start);
        break;
      }
    } else {
      const LONG boundary = run->FindWordBoundary(FALSE, run->caretOffset);
      if (boundary >= 0) {
        run->caretOffset = boundary;
        break;
      }
      run->caretOffset = 0;
    }
    from = run;
  }
  return last;
}

BOOL Text::OnKey(const KeyInput& key, BOOL relayout, POINT& caretPoint, LONG& caretHeight,
                 Element*& newCurrent, BOOL noRelayout) {
  const LONG length = text.GetLength();
  // Every offset is clamped on use: Ctrl+End may leave 1 in an empty run.
  caretOffset = text_run::FloorToChar(text, std::clamp<LONG>(caretOffset, 0, length));
  Element* const currentBefore = GetCurrentElement();
  BOOL answer = FALSE;
  int kind = 2;  // 0: no layout owed
  Element* next = nullptr;
  const std::string_view chars = View(text);
  // An inline element the key emptied goes; the caret moves to the end of what was before it
  // (move 1) or to the start of what follows (2).
  auto RemoveBlankInlineAroundCaret = [&](int move) {
    Element* current = GetCurrentElement();
    if (!InBlankInline(current)) return;
    RemoveEmptyInline(current, move);
    kind = 6;
    answer = TRUE;
    next = nullptr;
  };

  if (key.IsPrintable()) {
    // The placeholder of an empty paragraph or cell gives way to what is typed; a no-break
    // space the user typed stays.
    if (text.Equals(kNoBreakSpace)) {
      text.AssignBytes(key.text.data(), static_cast<int>(key.text.size()));
      caretOffset = static_cast<LONG>(key.text.size());
    } else {
      text.Insert(caretOffset, key.text.data(), static_cast<int>(key.text.size()));
      caretOffset += static_cast<LONG>(key.text.size());
    }
    answer = TRUE;
  } else if (key.character == kCharEnter) {
    answer = OnEnter(key, relayout, caretPoint, caretHeight, newCurrent, noRelayout, kind);
    if (kind < 0) return answer;  // handed on whole to another run
  } else if (key.character == kCharBackspace) {
    if (caretOffset == 0) {
      while (prevSibling && prevSibling->IsEmptyTextRun()) parent->DeleteElement(prevSibling);
      answer = CutAndCombine(next, 0);
      Element* before = next;  // the caret target backward, when nothing was joined
      if (IsTextInSameBlock(this, before)) {
        // Backspace after an inline boundary deletes the character before it.
        StrBuf& t = before->text;
        t.Delete(text_run::PreviousCharStart(t, t.GetLength()),
                 t.GetLength() - text_run::PreviousCharStart(t, t.GetLength()));
        before->caretOffset = t.GetLength();
        before->NotifyParentLayout(2);
        kind = 0;
        answer = TRUE;
      }
      if (MoveIntoParagraph(this)) kind = 6;
    } else {
      const LONG start = text_run::PreviousCharStart(text, caretOffset);
      text.Delete(start, caretOffset - start);
      caretOffset = start;
      answer = TRUE;
    }
    RemoveBlankInlineAroundCaret(1);
  } else if (key.IsPlain(VK_DELETE)) {
    if (caretOffset < length) {
      const LONG end = static_cast<LONG>(NextGraphemeBoundary(chars, caretOffset));
      text.Delete(caretOffset, end - caretOffset);
      answer = TRUE;
    } else {
      const int first = CutAndCombine(next, 1);
      int joined = first;
      if (first == 2) kind = 6;
      // A second join after a block, unless the first took the run out of the document.
      if (((nextSibling && nextSibling->isBlock) || (first & 2)) && IsLiveElement(this) &&
          IsAttached(this)) {
        joined |= CutAndCombine(next, 1);
        if (joined & 2) kind = 6;
      }
      answer = joined;
      if (IsTextInSameBlock(this, next) && next->caretOffset == 0) {
        // Delete before an inline boundary deletes the character after it.
        StrBuf& t = next->text;
        const std::string_view after(t.GetBuffer(), static_cast<size_t>(t.GetLength()));
        t.Delete(0, static_cast<int>(NextGraphemeBoundary(after, 0)));
        next->NotifyParentLayout(2);
        kind = 0;
        answer = TRUE;
      }
      if (IsAttached(this) && MoveIntoParagraph(this)) kind = 6;
    }
    RemoveBlankInlineAroundCaret(2);
  } else if (key.IsPlain(VK_LEFT) || key.IsPlain(VK_RIGHT)) {
    const bool forward = key.IsPlain(VK_RIGHT);
    kind = 0;
    answer = TRUE;
    if (key.control) {
      next = MoveByWord(forward);
    } else if (forward ? caretOffset < length : caretOffset > 0) {
      caretOffset = static_cast<LONG>(forward ? NextGraphemeBoundary(chars, caretOffset)
                                              : PreviousGraphemeBoundary(chars, caretOffset));
    } else {
      next = FindCaretTarget(GetID(), forward ? 1 : 0);
      answer = FALSE;
    }
  } else {
    return FALSE;
  }

  // Backspace or Delete that only reached an empty run (a caret place beside an inline
  // element) goes on from there: a key that should delete never just moves the caret.
  const bool removing = key.character == kCharBackspace || key.IsPlain(VK_DELETE);
  if (removing && !answer && next && next != this && next->IsEmptyTextRun() &&
      IsLiveElement(next) && caretPlaceHops < kMostCaretPlaceHops) {
    ++caretPlaceHops;
    const BOOL handed =
        next->OnKey(key, relayout, caretPoint, caretHeight, newCurrent, noRelayout);
    --caretPlaceHops;
    if (!newCurrent && handed) newCurrent = next;
    return handed;
  }
  if (answer) {
    GetCaretPos(caretPoint, -1);
    caretHeight = GetCaretHeight();
    if (kind == 6 && !noRelayout) {
      // A change of structure around the run: its block is laid out again, with the block after
      // it, whose start follows what stands before it (a list after inline content starts
      // lower).
      Element* block = GetParentBlock();
      if (block && block->parent && IsLinked())
        RelayoutEdited(block, block->nextSibling ? block->nextSibling : block);
      else
        NotifyParentLayout(6);
    } else if (kind > 0 && !noRelayout) {
      NotifyParentLayout(kind);
    }
  }
  Element* current = GetCurrentElement();
  if (current != currentBefore) next = current;
  if (next && next != this && IsLiveElement(next)) {
    newCurrent = next;
    next->GetCaretPos(caretPoint, -1);
    caretHeight = next->GetCaretHeight();
    answer = TRUE;
  }
  return answer;
}
