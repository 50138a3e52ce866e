// Paragraph alignment: an align attribute on a div around the content (on a heading or an
// address, on the element itself), toggled; and the walk that aligns every selected block.
#include <vector>

#include "editing/window/xhtml.h"
#include "foundation/internal_error.h"
#include "layout/kinds/element_factory.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"

namespace {

using namespace tag_code;

// Two sets of codes for the same alignments: ModifyAlign takes the button codes, while
// ProcessSelectedBullet and GetSelectionFormatState take the state codes. Each of the two methods
// translates into the other's set, so an alignment added here needs both mappings.
constexpr int kButtonLeft = 16;
constexpr int kButtonLeftToo = 9;
constexpr int kButtonCentre = 32;
constexpr int kButtonRight = 64;
constexpr int kStateCentre = 21;
constexpr int kStateRight = 22;
constexpr int kStateLeft = 23;

// Null for any other code, on which ModifyAlign returns before it touches the document.
const char* AlignWord(int alignment) {
  switch (alignment) {
    case kButtonCentre: return "center";
    case kButtonRight: return "right";
    case kButtonLeft:
    case kButtonLeftToo: return "left";
    default: return nullptr;
  }
}

// Elements the caret cannot format alone: a caret on them aligns nothing.
bool RefusesCaretFormatting(const Element* e) {
  return e->tagCode == kUl || e->tagCode == kOl || e->tagCode == kDl || e->tagCode == kTable ||
         e->tagCode == kImg;
}

// The search for a div to toggle stops at these, so text in a table cell or list item never
// changes a div that encloses the whole table or list.
bool EndsDivSearch(const Element* e) {
  return e->tagCode == kTable || e->tagCode == kTr || e->isCell || e->tagCode == kUl ||
         e->tagCode == kOl || e->tagCode == kLi;
}

// The align attribute toggled on the element: the same word again takes it away.
void ToggleAlign(Element* e, const char* word) {
  CString current;
  e->GetAttribute("align", current);
  if (current == word) e->attributes.Remove("align");
  else e->SetAttribute("align", word);
  e->StyleChanged(1);
}

}  // namespace

void CXHTML::OnAlignCenter() { ModifyAlign(document.CaretInTree(), kButtonCentre, FALSE, TRUE); }
void CXHTML::OnAlignRight() { ModifyAlign(document.CaretInTree(), kButtonRight, FALSE, TRUE); }
void CXHTML::OnAlignLeft() { ModifyAlign(document.CaretInTree(), kButtonLeft, FALSE, TRUE); }

// With a selection and not forced, the work goes to ProcessSelectedBullet, which calls back once
// per text run with forced set. Otherwise a heading or address toggles its own attribute, and
// other content toggles the nearest enclosing div or gets a new one.
void CXHTML::ModifyAlign(Element* element, int alignment, BOOL forced, BOOL refresh) {
  if (!element || !document.root) return;
  if (!forced && !document.selectionActive && RefusesCaretFormatting(element)) return;
  const char* word = AlignWord(alignment);
  if (!word) return;
  Guarded("XHTML::ModifyAlign", [&] {
    if (document.selectionActive && !forced) {
      ProcessSelectedBullet(alignment == kButtonCentre  ? kStateCentre
                            : alignment == kButtonRight ? kStateRight
                                                       : kStateLeft);
      // Leaves only the guarded body; the focus still returns to the view below.
      return;
    }
    document.WillModify();
    Element* block = element->isBlock ? element : element->GetParentBlock();
    if (!block) block = document.root;
    if (block->isHeading || block->tagCode == kAddress) {
      // A div inside a heading would not survive the output's nesting repair.
      ToggleAlign(block, word);
    } else {
      Element* div = nullptr;
      for (Element* a = element->parent; a && !EndsDivSearch(a); a = a->parent) {
        if (a->tagCode == kDiv) {
          div = a;
          break;
        }
      }
      if (div && div->parent) {
        CString current;
        div->GetAttribute("align", current);
        if (current == word) {
          Element* parent = div->parent;
          // The children move out before the div is removed, so the content stays in the tree.
          div->MoveChildren(parent, div->GetID(), FALSE, 0, 0);
          parent->RemoveChild(div->GetID(), TRUE, FALSE);
          parent->StyleChanged(1);
        } else {
          div->SetAttribute("align", word);
          div->StyleChanged(1);
        }
      } else {
        div = CreateElement("div", nullptr, document.root, this);
        if (!div) return;
        div->SetAttribute("align", word);
        Element* child = block->ChildHolding(element);
        // A paragraph goes into the div whole: <p>text</p> centred becomes a div with
        // align="center" around that p.
        if (block->tagCode == kP && block->parent) {
          block->parent->InsertChild(div, block->GetID(), TRUE);
          block->MoveCurrentElementTo(div, 0, TRUE);
        } else if (child) {
          // The inline run around the element, between the blocks beside it.
          Element* start = child;
          if (!child->isBlock) {
            while (start->prevSibling && !start->prevSibling->isBlock) start = start->prevSibling;
          }
          block->InsertChild(div, start->GetID(), FALSE);
          for (Element* c = start; c;) {
            // Read before the move, which changes the sibling links.
            Element* next = c->nextSibling;
            c->MoveCurrentElementTo(div, 0, TRUE);
            // A block is wrapped alone, and an inline run ends before the next block. With the
            // children text, b, p and the caret in b, start steps back to text, the div takes text
            // and b, and p stays outside.
            if (c->isBlock || (next && next->isBlock)) break;
            c = next;
          }
        } else {
          // The div is not in the tree yet, so it must be freed here.
          delete div;
          return;
        }
        div->StyleChanged(1);
      }
    }
    if (refresh) CommandTail(TRUE);
  }, ReportException);
  SetFocusToView();
}

void CXHTML::ProcessSelectedBullet(int type) {
  if (!document.root) return;
  const BOOL mergeSwitch = document.noMergeBeforeLayout;
  document.noMergeBeforeLayout = TRUE;
  Guarded("XHTML::ProcessSelectedBullet", [&] {
    Element* root = document.root;
    // Decided once, before any change, so that a mixed selection ends up uniform instead of each
    // run flipping its own state.
    const bool apply = !root->GetSelectionFormatState(type);
    std::vector<Element*> runs;
    root->GetAllChildren(runs, 0, TRUE, kText, 0);
    // Each run's block once: a block aligned (or unaligned) for one of its runs is so for all.
    for (Element* run : runs) {
      // Aligning an earlier run can restructure the tree, so the pointer is checked for life
      // before it is read.
      if (!root->IsLiveElement(run) || !run->selected) continue;
      // Skips runs already in the wanted state. With two runs in one paragraph, the first centres
      // it; a second call would find the same word and take the alignment away again.
      if ((run->GetSelectionFormatState(type) != 0) == apply) continue;
      switch (type) {
        case kStateCentre: ModifyAlign(run, kButtonCentre, TRUE, FALSE); break;
        case kStateRight: ModifyAlign(run, kButtonRight, TRUE, FALSE); break;
        case kStateLeft: ModifyAlign(run, kButtonLeft, TRUE, FALSE); break;
        // Other types are list types; a failed DoList ends the walk, but the switch is still
        // restored and the command tail still runs.
        default:
          if (!DoList(run, type, TRUE, FALSE)) return;
      }
    }
  }, ReportException);
  document.noMergeBeforeLayout = mergeSwitch;
  // One tail for the whole selection, since the calls above pass no refresh, and only after the
  // merge switch has its old value back.
  Guarded("XHTML::ProcessSelectedBullet", [&] { CommandTail(FALSE); }, ReportException);
}
