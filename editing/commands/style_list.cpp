// The style list: its entries by combo index, the entry that matches an element, applying an
// entry to the selection or at the caret and taking it away again.
#include <string_view>
#include <vector>

#include "editing/document/edit_actions.h"
#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "foundation/placeholder_functions.h"
#include "foundation/services/control_services.h"
#include "layout/kinds/element_factory.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_edits.h"
#include "layout/tree/tree_walk.h"
#include "layout/tree/writer_flags.h"

namespace {

using namespace tag_code;

// Bit tested in GetOptions(). When it is set, a div or blockquote item on a single target block
// goes to OnHeading instead of getting a wrapper.
constexpr DWORD kOptionDivFormat = 0x800;
// A block kind KindOf does not give out; its group 1 codes are 1 to 7 and 10. The div and
// blockquote step of ApplyStyleItem puts it into blockCode by hand.
constexpr int kBlockRouteDiv = 9;

// What an item's element name makes of it: 1 block, 2 inline, 0 other, with the block kind of
// the block format or the formatting code of the inline route.
struct ItemKind {
  int group = 0;
  int code = 0;
};

// Names are compared exactly as stored. "h3" gives {1, 4}, "em" gives {2, 8}, and "div",
// "blockquote", "u" or "a" fall through to group 0, which ApplyStyleItem handles by name.
ItemKind KindOf(const CString& name) {
  if (name == "p") return {1, 1};
  static const char* const kHeadings[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
  for (int i = 0; i < 6; ++i)
    if (name == kHeadings[i]) return {1, 2 + i};
  if (name == "address") return {1, 10};
  if (name == "b") return {2, 2};
  if (name == "i") return {2, 3};
  if (name == "strong") return {2, 7};
  if (name == "em") return {2, 8};
  return {};
}

// Turns the group 2 codes of KindOf into tree tag codes, so that the caret route can look for an
// enclosing element. A new inline name in KindOf needs its case here too, or the lookup runs with
// 0.
LONG InlineTagCode(int code) {
  switch (code) {
    case 2: return kB;
    case 3: return kI;
    case 7: return kStrong;
    case 8: return kEm;
    default: return 0;
  }
}

bool IsHeadingCode(LONG code) { return code >= kH1 && code <= kH6; }

// The block a selected element counts in for a div or blockquote item.
Element* ItemBlockOf(Element* e, Element* root) {
  static const LONG kCodes[] = {kP, kH1, kH2, kH3, kH4, kH5, kH6, kUl, kOl,
                                kTable, kBlockquote, kDiv, kAddress};
  // The order of the codes decides, not the nesting: for text in a p inside a table cell the p is
  // returned, since kP is tried long before kTable. The root stands in when nothing matches, so
  // the result can still be compared as a block.
  for (LONG code : kCodes)
    if (Element* block = e->FindAncestorByTag(code)) return block;
  return root;
}

// A snapshot of plain pointers, empty without a root. Callers that change the tree while they go
// through it must ask IsValidElement again before they touch an entry.
std::vector<Element*> Selected(Element* root) {
  std::vector<Element*> list;
  if (root) root->GetAllChildren(list, 0, TRUE, 0, 0);
  return list;
}

// The title of an element of the tag code, with a non-empty title, whose text is the selected
// text.
bool FindTitleOfSameText(Element* root, LONG code, CString& title) {
  StrBuf selectedText;
  for (Element* e : Selected(root)) {
    // Text runs alone are collected, as a selected container would bring the same text in a second
    // time.
    if (e->tagCode != kText) continue;
    StrBuf part;
    e->WriteMarkup(part, 0, writer_flags::kTextOnly | writer_flags::kSelectedTextOnly);
    selectedText.Append(part);
  }
  // Without this an empty selection would equal the text of the first titled element that has no
  // text.
  if (selectedText.IsEmpty()) return false;
  for (Element* e = root; e; e = NextInSubtree(e, root)) {
    CString value;
    if (e->tagCode != code || !e->GetAttribute("title", value) || value.IsEmpty()) continue;
    StrBuf text;
    e->WriteMarkup(text, 0, writer_flags::kTextOnly);
    // The match is exact, including case and blanks: a selection of "HTML " does not find an
    // abbreviation around "HTML". The first match in the walk supplies the title.
    if (std::string_view(text.GetBuffer(), text.GetLength()) ==
        std::string_view(selectedText.GetBuffer(), selectedText.GetLength())) {
      title = value;
      return true;
    }
  }
  return false;
}

}  // namespace

// Returns 1 as soon as a class attribute exists, even with an empty value, and 0 otherwise. The
// output is emptied first, so callers may ignore the result and use the string.
int CXHTML::GetClassAttribute(const StyleItem* item, CString& out) {
  out.Empty();
  if (!item) return 0;
  for (const StyleItem::Attribute& a : item->attributes) {
    if (a.name == "class") {
      out = a.value;
      return 1;
    }
  }
  return 0;
}

// Builds a loose element from the item. It belongs to the caller, who must either insert it into
// the tree or delete it. Null comes back for an item without an element name, without a root, or
// when the creation fails.
Element* CXHTML::MakeTemplate(const StyleItem& item) {
  if (item.elementName.IsEmpty() || !document.root) return nullptr;
  Element* e = CreateElement(item.elementName, nullptr, document.root, this);
  if (!e) return nullptr;
  for (const StyleItem::Attribute& a : item.attributes) {
    CString value;
    // The value may be a function such as guid(), so what the element gets can differ from the
    // text stored in the item. FindStyleItemForElement allows for that.
    EvaluatePlaceholderFunction(a.value.str().c_str(), value);
    e->SetAttribute(a.name, value);
  }
  e->ApplyStyleSheets(0, 0);
  return e;
}

// Maps a combo line to its item, counting a header line wherever a non-empty group starts. With A
// in no group and B and C in group "Text", A is 0, the header 1, B 2 and C 3. An index of -1 means
// the current combo selection.
const StyleItem* CXHTML::GetTagBoxItem(int index) {
  if (index == -1) index = GetStyleListSelection();
  if (index < 0 || !styleItems) return nullptr;
  int counter = 0;
  CString previousGroup;
  for (const StyleItem& item : *styleItems) {
    if (item.group != previousGroup && !item.group.IsEmpty()) ++counter;  // the header line
    previousGroup = item.group;
    if (counter == index) return &item;
    // The counter has jumped over the index, so the index is that of a group's header line, which
    // has no item.
    if (counter > index) return nullptr;
    ++counter;
  }
  return nullptr;
}

// Finds the item that describes the element most closely and returns its combo index, or -1. The
// counting of header lines must stay the same as in GetTagBoxItem, because the indexes of both
// refer to the same list.
int CXHTML::FindStyleItemForElement(Element* element, const CString&, BOOL mark) {
  if (!element || !styleItems) return -1;
  const CString& name = element->GetTagName();
  if (name.IsEmpty()) return -1;
  int best = -1, bestScore = -1, counter = 0;
  CString previousGroup;
  for (const StyleItem& item : *styleItems) {
    if (item.group != previousGroup && !item.group.IsEmpty()) ++counter;
    previousGroup = item.group;
    const int index = counter++;
    if (item.elementName.IsEmpty() || item.elementName != name) continue;
    bool passes = true;
    for (const StyleItem::Attribute& a : item.attributes) {
      CString value;
      element->GetAttribute(a.name, value);
      // An attribute the item names must be there with a non-empty value. For guid() any such
      // value passes, since the element holds the evaluated result and not the text "guid()".
      if (value.IsEmpty() || (a.value != "guid()" && value != a.value)) {
        passes = false;
        break;
      }
    }
    const int score = static_cast<int>(item.attributes.size());
    // More matching attributes win, and on a tie the later item. For a p with class "note", the
    // item p scores 0 and the item p with that class scores 1, so the second is returned.
    if (passes && score >= bestScore) {
      best = index;
      bestScore = score;
    }
  }
  if (best >= 0 && mark) SetTagBoxMark(best, 0);
  return best;
}

// Entry point for a choice in the style list. An index of -1 is read from the combo; an item
// passed in is used as it is, while the index still tells which line to mark.
void CXHTML::ApplyTagBoxSelection(int index, const StyleItem* item) {
  CommandScope scope(*this);
  Guarded("XHTML::ApplyTagBoxSelection", [&] {
    Element* caret = document.CaretInTree();
    // With the caret on an object-like element and no selection there is nothing to format. The
    // combo is reset just when the index was to come from it.
    if (!document.selectionActive && caret && caret->IsObjectLike()) {
      if (index == -1) SetStyleListSelection(-1);
      return;
    }
    if (index == -1) index = GetStyleListSelection();
    if (index < 0) {
      SetStyleListSelection(-1);
      return;
    }
    if (index == 0 && !item) {
      // "None": clear formatting.
      if (!document.CheckEditAllowed(edit_action::kFormat, nullptr, edit_action::kInlineStyle, 0,
                                     nullptr))
        return;
      document.WillModify();
      if (document.selectionActive) {
        for (Element* e : Selected(document.root)) {
          // Removing the formatting of one element can take others of the snapshot out of the tree
          // or change their selection, so both are tested again.
          if (document.IsValidElement(e) && e->selected) document.RemoveUnexpectTag(e);
        }
      } else if (caret) {
        document.RemoveUnexpectTag(caret);
      }
      ClearTagBoxMarks();
      styleMarksShown = FALSE;
      SetStyleListSelection(-1);
      CommandTail(TRUE);
      DisplayTagBox();
      return;
    }
    if (!item) item = GetTagBoxItem(index);
    if (!item) {
      SetStyleListSelection(-1);
      return;
    }
    BOOL applied = FALSE, changed = FALSE, marks = FALSE;
    // ApplyStyleItem leaves these values alone on several of its paths, so they start out as
    // "nothing done, keep the line chosen".
    int listIndex = index;
    if (!ApplyStyleItem(*item, IsTagBoxItemMarked(index), applied, changed, marks, listIndex, 0)) {
      SetStyleListSelection(-1);
      return;
    }
    // Besides a plain index, -2 asks for the first marked entry and -3 puts the decision off until
    // the marks below have been updated.
    if (listIndex == -2) SelectFirstMarkedStyle();
    else if (listIndex != -3) SetStyleListSelection(listIndex);
    SetTagBoxMark(index, applied ? 0 : -1);
    if (marks) styleMarksShown = TRUE;
    if (changed) {
      styleMarksShown = TRUE;
      DisplayTagBox();
    }
    // This has to come last: it depends on the mark set above and on the list having been
    // displayed again.
    if (listIndex == -3 && IsTagBoxItemMarked(index)) SetStyleListSelection(index);
  }, ReportException);
}

// Does the work for one item. The result is 0 when editing is refused or when an inline item finds
// no element around the caret; otherwise it is 1, even if nothing was changed. What happened is
// told through the reference parameters, which the caller must set beforehand.
int CXHTML::ApplyStyleItem(const StyleItem& item, BOOL marked, BOOL& applied, BOOL& changed,
                           BOOL& marks, int& listIndex, int mode) {
  const ItemKind kind = KindOf(item.elementName);
  if (!document.CheckEditAllowed(edit_action::kFormat, nullptr, edit_action::kStyleItem,
                                 kind.group, &item.elementName))
    return 0;
  CommandScope scope(*this);
  return Guarded("XHTML::ApplyStyleItem", 1, [&]() -> int {
    document.WillModify();
    const BOOL selection = document.selectionActive;
    Element* root = document.root;
    if (!root) return 1;
    // 2. A marked item of another kind is taken away again (u is applied once more instead).
    if (marked && kind.group == 0 && item.elementName != "u") {
      // div and blockquote are of group 0 as well, so a marked one ends here and step 3 deals with
      // unmarked items.
      RemoveTagByItem(&item);
      applied = FALSE;
      CommandTail(TRUE);
      changed = TRUE;
      return 1;
    }
    const bool divOption = (GetOptions() & kOptionDivFormat) != 0;
    int blockCode = kind.group == 1 ? kind.code : 0;
    // 3. div and blockquote items wrap the block (or the list, or the selected blocks).
    if (item.elementName == "div" || item.elementName == "blockquote") {
      std::vector<Element*> selected = selection ? Selected(root) : std::vector<Element*>{};
      bool severalBlocks = false;
      Element* firstBlock = nullptr;
      for (Element* e : selected) {
        Element* block = ItemBlockOf(e, root);
        if (!firstBlock) firstBlock = block;
        else if (block != firstBlock) severalBlocks = true;
      }
      // With selected elements the block route is the fallback for whatever the wrapping below
      // does not settle.
      if (!selected.empty()) blockCode = kBlockRouteDiv;
      // Puts a new wrapper next to the target first, while the target still holds the place, and
      // then moves the target into it. Afterwards target->parent is the wrapper, which the code
      // for several blocks relies on. Without a template or a parent the tree stays as it is.
      auto wrap = [&](Element* target) {
        Element* wrapper = MakeTemplate(item);
        if (!wrapper || !target->parent) {
          delete wrapper;
          return;
        }
        target->parent->InsertChild(wrapper, target->GetID(), FALSE);
        target->MoveCurrentElementTo(wrapper, 0, TRUE);
        wrapper->StyleChanged(1);
      };
      // A wholly selected list is wrapped whole.
      if (!selected.empty()) {
        for (LONG listCode : {kUl, kOl}) {
          bool all = true;
          // Each selected element must be the list or lie in one of this kind; a selection that
          // runs out of the list into a paragraph fails here.
          for (Element* e : selected) all = all && (e->tagCode == listCode || e->FindAncestorByTag(listCode));
          if (!all) continue;
          Element* last = selected.back();
          Element* list = last->tagCode == listCode ? last : last->FindAncestorByTag(listCode);
          bool whole = true;
          for (Element* d = list->firstChild; d && whole; d = d->nextSibling) {
            std::vector<Element*> runs;
            d->GetAllChildren(runs, 0, FALSE, kText, 0);
            // Empty runs cannot be selected visibly and so do not count against the list. If the
            // last of three items is selected by half, the list is not whole and the block rules
            // below take over.
            for (Element* r : runs) whole = whole && (r->text.IsEmpty() || r->IsFullySelected());
          }
          if (!whole) break;
          wrap(list);
          CommandTail(TRUE);
          changed = TRUE;
          return 1;
        }
      }
      bool noTarget = true;
      if (!severalBlocks) {
        Element* start = selected.empty() ? document.CaretInTree() : selected.front();
        Element* target = nullptr;
        if (start) {
          // The order of preference is p, h1 to h6, a div with a non-empty class, then address. A
          // div without a class is passed over, so it does not become a target.
          target = start->FindAncestorByTag(kP);
          for (LONG code = kH1; !target && code <= kH6; ++code) target = start->FindAncestorByTag(code);
          if (!target) {
            Element* div = start->FindAncestorByTag(kDiv);
            CString cls;
            if (div && div->GetAttribute("class", cls) && !cls.IsEmpty()) target = div;
          }
          if (!target) target = start->FindAncestorByTag(kAddress);
        }
        if (target) {
          noTarget = false;
          if (!divOption) {
            wrap(target);
            CommandTail(TRUE);
            changed = TRUE;
            return 1;
          }
          // With the option set, the block is not wrapped but handed to OnHeading in step 5.
          blockCode = kBlockRouteDiv;
        }
      }
      if (severalBlocks && !divOption && !marked && selection) {
        std::vector<Element*> tops;
        document.GetSelectedSiblings(tops);
        if (!tops.empty()) {
          // The first block brings the wrapper into the tree, and the others follow it in their
          // order, so that the blocks share one wrapper instead of getting one apiece.
          wrap(tops.front());
          Element* wrapper = tops.front()->parent;
          for (size_t i = 1; i < tops.size(); ++i) tops[i]->MoveCurrentElementTo(wrapper, 0, TRUE);
          wrapper->StyleChanged(1);
          CommandTail(TRUE);
          changed = TRUE;
          return 1;
        }
      } else if ((severalBlocks || noTarget) && !selection) {
        // A caret without a suitable block gives the item nothing to wrap, so the combo is emptied
        // and the document left alone.
        listIndex = -1;
        return 1;
      }
      if (!selection && blockCode != kBlockRouteDiv) {
        listIndex = -1;
        return 1;
      }
    }
    // 5. The block route.
    if (blockCode) {
      const std::vector<StyleItem::Attribute>* attributes = &item.attributes;
      if (selection) {
        // Held over the whole loop so that the upkeep of the selection is done once, by
        // UpdateSelectionAfterFormat, and not after each block. It must be reset before that call.
        selectionUpkeepDeferred_ = true;
        for (Element* e : Selected(root)) {
          // OnHeading may replace blocks, so entries later in the snapshot can be gone or no
          // longer selected.
          if (!document.IsValidElement(e) || !e->selected) continue;
          OnHeading(blockCode, e, marked ? 2 : 1, attributes);
        }
        selectionUpkeepDeferred_ = false;
        UpdateSelectionAfterFormat();
        if (!marked) {
          applied = changed = marks = TRUE;
          listIndex = -3;
        } else {
          applied = FALSE;
          changed = TRUE;
        }
        return 1;
      }
      // The sign of the result tells what was done at the caret: positive for applied, negative
      // for taken away. Zero leaves the caller's values untouched.
      const int result = OnHeading(blockCode, document.CaretInTree(), mode, attributes);
      if (result > 0) {
        applied = changed = marks = TRUE;
        listIndex = -3;
      } else if (result < 0) {
        applied = FALSE;
        changed = TRUE;
      }
      return 1;
    }
    // 6. The inline route.
    if (kind.group == 2) {
      if (selection) {
        DoFontButton(kind.code, &item);
        changed = TRUE;
        return 1;
      }
      Element* caret = document.CaretInTree();
      // At a bare caret an inline item can just be taken away. With "b" and the caret in bold text
      // the b is unwrapped; in plain text nothing is found and 0 is returned.
      Element* found = caret ? caret->FindAncestorByTag(InlineTagCode(kind.code)) : nullptr;
      if (!found) {
        listIndex = -1;
        return 0;
      }
      RemoveInlineBrothers(found);
      // Fetched before the unwrapping, which takes the element out from between its parent and its
      // content; the parent is what needs the restyle.
      Element* parent = found->parent;
      parent->UnwrapChild(found->GetID());
      parent->StyleChanged(1);
      CommandTail(TRUE);
      applied = FALSE;
      changed = TRUE;
      return 1;
    }
    // 7. Any other element wraps the selection.
    if (!selection) {
      listIndex = -1;
      return 1;
    }
    // InsertTagToSelections works from this template without taking it over, so each way out from
    // here has to delete it.
    Element* templateElement = MakeTemplate(item);
    if (!templateElement) return 1;
    const CString& name = item.elementName;
    // Trimmed, so a title or href of blanks counts as missing and leads to the dialog.
    auto trimmedAttribute = [&](const char* attribute) {
      CString value;
      templateElement->GetAttribute(attribute, value);
      value.Trim();
      return value;
    };
    bool cancelled = false;
    if (name == "div") {
      for (Element* e : Selected(root)) {
        if (e->FindAncestorByTag(kP) || e->FindAncestorByTag(kAddress) ||
            e->FindAncestorWithFlag(0)) {
          // One selected element inside a p, an address or a flagged ancestor rules out the div
          // for the whole selection. The combo then goes back to the first marked entry.
          listIndex = -2;
          delete templateElement;
          return 1;
        }
      }
    } else if ((name == "abbr" || name == "acronym") && trimmedAttribute("title").IsEmpty()) {
      // An abbreviation written before with a title gives this one its title, without a dialog.
      CString title;
      if (FindTitleOfSameText(root, templateElement->tagCode, title)) {
        templateElement->SetAttribute("title", title);
      } else {
        // The host answers first: 1 cancels, 2 accepts the template without the editor's own
        // dialog, and any other answer opens that dialog, whose refusal cancels too. Without a
        // host the answer is 0.
        const int answer = control ? control->FireDialogProperties(2, templateElement) : 0;
        if (answer == 1) cancelled = true;
        else if (answer != 2) cancelled = !EditCiteTitleProperties(templateElement);
      }
    } else if (name == "a" && trimmedAttribute("href").IsEmpty() && trimmedAttribute("id").IsEmpty()) {
      // Reached when the link has neither href nor id, so an item that brings one of them is
      // inserted without asking. The answers mean the same as for abbreviations.
      const int answer = control ? control->FireDialogProperties(2, templateElement) : 0;
      if (answer == 1) cancelled = true;
      else if (answer != 2) cancelled = !EditHyperlinkProperties(templateElement, 0);
    }
    if (cancelled) {
      delete templateElement;
      // The document is unchanged, but these flags make the caller display the list again.
      changed = marks = TRUE;
      return 1;
    }
    InsertTagToSelections(templateElement);
    changed = TRUE;
    // Of the marked items just u gets this far; the others have returned in the steps above.
    if (marked) marks = TRUE;
    delete templateElement;
    RepairTree();
    CommandTail(TRUE);
    return 1;
  }, ReportException);
}

// Takes away the element that the item's name and class describe, for the caret or for each
// selected element. Other attributes of the item play no part in the search.
void CXHTML::RemoveTagByItem(const StyleItem* item) {
  if (!item) return;
  CString cls;
  GetClassAttribute(item, cls);
  const CString& name = item->elementName;
  Guarded("XHTML::RemoveTagByItem", [&] {
    document.WillModify();
    std::vector<Element*> starts;
    if (document.selectionActive) starts = Selected(document.root);
    else if (Element* caret = document.CaretInTree()) starts.push_back(caret);
    for (Element* start : starts) {
      // Elements in one selection often share the element to be removed, so an earlier round may
      // have changed the tree under this entry.
      if (!document.IsValidElement(start)) continue;
      Element* found = start->GetTagName() == name && ClassMatches(start, cls)
                           ? start
                           : start->IsElementUnderTag(name, cls);
      if (!found || !found->parent) continue;
      Element* parent = found->parent;
      bool holdsBlock = false;
      for (Element* c = found->firstChild; c && !holdsBlock; c = c->nextSibling) holdsBlock = c->isBlock;
      // A div directly under the root that holds no block would leave bare text there if
      // unwrapped. It becomes a p instead: a div around "abc" ends as a p around "abc".
      if (found->tagCode == kDiv && parent == document.root && !holdsBlock) {
        Element* p = CreateElement("p", nullptr, document.root, this);
        // The div must still be in the tree here, as its ID gives the position. It is removed once
        // its children have moved over.
        parent->InsertChild(p, found->GetID(), TRUE);
        found->MoveChildren(p, 0, TRUE, 0, 0);
        parent->RemoveChild(found->GetID(), TRUE, FALSE);
        p->StyleChanged(1);
        continue;
      }
      RemoveInlineBrothers(found);
      parent->UnwrapChild(found->GetID());
      // A full restyle of what the element held, so no value it gave stays behind.
      parent->StyleChanged(1);
    }
  }, ReportException);
}

// With a selection the whole of it is asked about, otherwise the element at the caret. Without a
// root or a caret the answer is false.
bool CXHTML::IsCurrentUnderTag(const CString& name, const CString& className) {
  return Guarded("XHTML::IsCurrentUnderTag", false, [&]() -> bool {
    if (!document.root) return false;
    if (document.selectionActive) return document.root->IsSelectionUnderTag(name, className);
    Element* caret = document.CaretInTree();
    return caret && caret->IsElementUnderTag(name, className);
  }, ReportException);
}
