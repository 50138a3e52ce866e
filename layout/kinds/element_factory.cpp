/*
 * Turns a tag name into a ready element. A static table maps each known tag to the class to
 * construct, its code, flag bits, box spacing and icon, and a hash index over that table answers
 * the lookup. CreateElement works in a fixed order: construct the object, put the table row or the
 * custom element rules onto it, apply the tag's default style, then set root, owner and name,
 * share the style and enter the element in the document's registry.
 */
#include "layout/kinds/element_factory.h"

#include <memory>
#include <new>
#include <string_view>
#include <unordered_map>

#include "layout/tree/element_host.h"
#include "foundation/services/control_services.h"
#include "foundation/services/process_values.h"
#include "layout/kinds/img_element.h"
#include "layout/kinds/list_kinds.h"
#include "layout/kinds/small_kinds.h"
#include "layout/kinds/table_kinds.h"
#include "layout/kinds/text_run.h"
#include "layout/tree/element.h"
#include "layout/tree/element_arena.h"
#include "layout/tree/element_names.h"
#include "layout/tree/tag_codes.h"

namespace {

// Selects the class to construct; tags may share one, as td and th do. A new value needs its own
// case in CreateElement's switch: without one the element stays null and is dereferenced right
// after.
enum class Kind { Plain, A, BR, Img, Div, HR, Table, TR, TD, TBody, Center, UL, LI, Script, DL, Q,
                  Icon, Comment };

// Each bit makes CreateElement write one field; an absent bit leaves what the constructor set, so
// a row cannot switch a field back. kNoSplit and kCursor0 write FALSE and 0, the others TRUE.
enum Flag : unsigned {
  kBlock = 1u << 0,
  kInline = 1u << 1,
  kBreakable = 1u << 2,
  kNoSplit = 1u << 3,  // split-when-empty 0
  kOwnLine = 1u << 4,
  kContainer = 1u << 5,
  kTablePart = 1u << 6,
  kCell = 1u << 7,
  kList = 1u << 8,
  kDefinitionList = 1u << 9,
  kHeading = 1u << 10,
  kEndsLine = 1u << 11,
  kSelfClosing = 1u << 12,
  kCursor0 = 1u << 13,
  kDrawsOwnText = 1u << 14,
};

constexpr unsigned kFormatting = kInline | kBreakable | kNoSplit;
// A marker resolved when an element is made, because the base font height is a run-time value; a
// real spacing of -1 therefore cannot be written in the table.
constexpr int S = -1;  // the base font height plus 3

// Rows are filled by position, so the field order is part of the table. The four spacings run
// left, top, right, bottom, which is not the CSS order.
struct TagEntry {
  const char* name;
  LONG code;
  Kind kind;
  unsigned flags;
  int left, top, right, bottom;
  int icon;  // bitmap resource, 0 for none
};

using namespace tag_code;

// The one place a tag's code is set.
const TagEntry kTags[] = {
    {"body", kBody, Kind::Plain, kBlock, 0, 0, 0, 0, 0},
    {"a", kA, Kind::A, kInline | kBreakable, 0, 0, 0, 0, 0},
    {"span", kSpan, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"br", kBr, Kind::BR, kEndsLine | kSelfClosing, 0, 0, 0, 0, 0},
    {"img", kImg, Kind::Img, kContainer, 0, 0, 0, 0, 0},
    {"p", kP, Kind::Plain, kBlock | kOwnLine, 0, S, 0, S, 0},
    {"div", kDiv, Kind::Div, kBlock | kOwnLine | kContainer, 0, 0, 0, 0, 0},
    {"form", kForm, Kind::Div, kBlock | kOwnLine | kContainer, 0, 0, 0, 0, 0},
    {"fieldset", kFieldset, Kind::Div, kBlock | kOwnLine | kContainer, 0, 0, 0, 0, 0},
    {"hr", kHr, Kind::HR, kBlock | kContainer, 0, 0, 0, 0, 0},
    {"table", kTable, Kind::Table, kBlock | kTablePart | kContainer, 0, 0, 0, 0, 0},
    {"colgroup", kColgroup, Kind::Plain, kNoSplit, 0, 0, 0, 0, 0},
    {"col", kCol, Kind::Plain, 0, 0, 0, 0, 0, 0},
    {"tr", kTr, Kind::TR, kBlock | kTablePart, 0, 0, 0, 0, 0},
    {"td", kTd, Kind::TD, kBlock | kTablePart | kCell, 0, 0, 0, 0, 0},
    {"th", kTh, Kind::TD, kBlock | kTablePart | kCell, 0, 0, 0, 0, 0},
    {"tbody", kTbody, Kind::TBody, kBlock | kTablePart, 0, 0, 0, 0, 0},
    {"thead", kThead, Kind::TBody, kBlock | kTablePart, 0, 0, 0, 0, 0},
    {"tfoot", kTfoot, Kind::TBody, kBlock | kTablePart, 0, 0, 0, 0, 0},
    {"caption", kCaption, Kind::Plain, kBlock | kTablePart | kOwnLine, 0, 0, 0, 8, 0},
    {"center", kCenter, Kind::Center, kOwnLine, 0, 0, 0, 0, 0},
    {"ul", kUl, Kind::UL, kBlock | kList | kContainer, 50, S, 0, S, 0},
    {"ol", kOl, Kind::UL, kBlock | kList | kContainer, 50, S, 0, S, 0},
    {"li", kLi, Kind::LI, kBlock, 0, 0, 0, 0, 0},
    {"strong", kStrong, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"em", kEm, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"b", kB, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"i", kI, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"sub", kSub, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"sup", kSup, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"h1", kH1, Kind::Plain, kBlock | kOwnLine | kHeading, 0, S, 0, S, 0},
    {"h2", kH2, Kind::Plain, kBlock | kOwnLine | kHeading, 0, S, 0, S, 0},
    {"h3", kH3, Kind::Plain, kBlock | kOwnLine | kHeading, 0, S, 0, S, 0},
    {"h4", kH4, Kind::Plain, kBlock | kOwnLine | kHeading, 0, S, 0, S, 0},
    {"h5", kH5, Kind::Plain, kBlock | kOwnLine | kHeading, 0, S, 0, S, 0},
    {"h6", kH6, Kind::Plain, kBlock | kOwnLine | kHeading, 0, S, 0, S, 0},
    {"address", kAddress, Kind::Plain, kBlock | kOwnLine, 0, 0, 0, 0, 0},
    {"blockquote", kBlockquote, Kind::Plain, kBlock | kOwnLine | kContainer, 40, S, 40, S, 0},
    {"script", kScript, Kind::Script, kFormatting, 0, 0, 0, 0, 269},
    {"noscript", kNoscript, Kind::Script, kFormatting, 0, 0, 0, 0, 270},
    {"abbr", kAbbr, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"acronym", kAcronym, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"cite", kCite, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"code", kCode, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"dfn", kDfn, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"kbd", kKbd, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"samp", kSamp, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"var", kVar, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"bdo", kBdo, Kind::Plain, kFormatting, 0, 0, 0, 0, 0},
    {"dl", kDl, Kind::DL, kBlock | kDefinitionList | kContainer, 0, S, 0, S, 0},
    {"dd", kDd, Kind::Plain, kBlock | kEndsLine | kCursor0, 40, 0, 0, 0, 0},
    {"dt", kDt, Kind::Plain, kBlock | kEndsLine | kCursor0, 0, 0, 0, 0, 0},
    {"q", kQ, Kind::Q, kInline | kBreakable | kDrawsOwnText, 0, 0, 0, 0, 0},
    {"map", kMap, Kind::Icon, kInline | kNoSplit, 0, 0, 0, 0, 294},
    {"object", kObject, Kind::Icon, kInline | kNoSplit, 0, 0, 0, 0, 293},
    {"_comment_", kComment, Kind::Comment, kFormatting, 0, 0, 0, 0, 272},
};
// The empty name makes a text run, and a name the table lacks a custom element; their flags
// are set below.
const TagEntry kTextEntry = {"", kText, Kind::Plain, 0, 0, 0, 0, 0, 0};
// Only the code of this entry and of kTextEntry is read. For both, CreateElement's `entry` stays
// null, and that is what keeps them out of the table branch.
const TagEntry kCustomEntry = {"", kCustom, Kind::Plain, 0, 0, 0, 0, 0, 0};

// Asked for every element made: the table indexed once, the first entry of a name kept.
const TagEntry* FindTag(const CString& name) {
  // Built on the first call and never deleted, so lookups still work while other statics are
  // destroyed at exit. The keys are views of the table's string literals, which live as long as
  // the program.
  static const auto* const index = [] {
    auto* byName = new std::unordered_map<std::string_view, const TagEntry*>();
    for (const TagEntry& entry : kTags) byName->emplace(entry.name, &entry);
    return byName;
  }();
  // The match is exact, case included: "TD" is not found and would become a custom element, so
  // names must arrive in lower case.
  const std::string_view key(name.GetString(), static_cast<size_t>(name.GetLength()));
  auto found = index->find(key);
  return found == index->end() ? nullptr : found->second;
}

}  // namespace

// Owner may be null; the element then gets no arena, no control settings and no registry entry.
// Linking the result into the tree is left to the caller.
Element* CreateElement(const CString& tagName, void* context, Element* root, ElementHost* owner) {
  Element* element = nullptr;
  const TagEntry* entry = nullptr;
  try {
    // A document's elements live in its arena.
    ElementArena::Scope arena(owner ? &owner->GetElementDocument()->elementArena : nullptr);
    // The empty name must be caught before the lookup: the table has no such row, so it would
    // otherwise end as a custom element.
    if (tagName.IsEmpty()) {
      element = new Text(context);
    } else if ((entry = FindTag(tagName))) {
      switch (entry->kind) {
        case Kind::Plain: element = new Element(context); break;
        case Kind::A: element = new CAElement(context); break;
        case Kind::BR: element = new CBRElement(context); break;
        case Kind::Img: element = new CImgElement(context); break;
        case Kind::Div: element = new CDivElement(context); break;
        case Kind::HR: element = new CHRElement(context); break;
        case Kind::Table: element = new CTableElement(context); break;
        case Kind::TR: element = new CTRElement(context); break;
        case Kind::TD: element = new CTDElement(context); break;
        case Kind::TBody: element = new CTBodyElement(context); break;
        case Kind::Center: element = new CCenterElement(context); break;
        case Kind::UL: element = new CULElement(context); break;
        case Kind::LI: element = new CLIElement(context); break;
        case Kind::Script: element = new CScriptElement(context); break;
        case Kind::DL: element = new CDLElement(context); break;
        case Kind::Q: element = new CQElement(context); break;
        case Kind::Icon: element = new CIconElement(context); break;
        case Kind::Comment: element = new CCommentElement(context); break;
      }
    } else {
      element = new CCustomElement(context);
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory during construction becomes a null result, which callers have to test;
    // other exceptions pass through.
    return nullptr;
  }

  const TagEntry& given = entry ? *entry : tagName.IsEmpty() ? kTextEntry : kCustomEntry;
  element->tagCode = given.code;
  if (entry) {
    unsigned f = entry->flags;
    if (f & kBlock) element->isBlock = TRUE;
    if (f & kInline) element->isInline = TRUE;
    if (f & kBreakable) element->breakable = TRUE;
    if (f & kNoSplit) element->splitWhenEmpty = FALSE;
    if (f & kOwnLine) element->ownLine = TRUE;
    if (f & kContainer) element->containerKind = TRUE;
    if (f & kTablePart) element->isTablePart = TRUE;
    if (f & kCell) element->isCell = TRUE;
    if (f & kList) element->isList = TRUE;
    if (f & kDefinitionList) element->isDefinitionList = TRUE;
    if (f & kHeading) element->isHeading = TRUE;
    if (f & kEndsLine) element->endsLine = TRUE;
    if (f & kSelfClosing) element->selfClosing = TRUE;
    // Element::GetHitCursor falls back to this field, so over a dd or dt it answers 0 unless an
    // enclosing table supplies a cursor.
    if (f & kCursor0) element->cursorKind = 0;
    if (f & kDrawsOwnText) element->drawsOwnText = TRUE;
    // With a base font height of 16, s is 19: a p gets 0, 19, 0, 19 and a ul 50, 19, 0, 19.
    const LONG s = ProcessValues::baseFontHeight + 3;
    element->SetBoxSpacing(entry->left == S ? s : entry->left, entry->top == S ? s : entry->top,
                           entry->right == S ? s : entry->right,
                           entry->bottom == S ? s : entry->bottom);
    // The cast is unchecked, so only a row whose class derives from CIconKind may carry an icon
    // number.
    if (entry->icon) static_cast<CIconKind*>(element)->LoadIcon(entry->icon);
  } else if (!tagName.IsEmpty()) {
    // The cast holds because a name that is neither empty nor in the table was constructed as a
    // CCustomElement above.
    auto* custom = static_cast<CCustomElement*>(element);
    const ControlServices* control = owner ? owner->GetControl() : nullptr;
    // The flag lets RefreshSubdocument fetch content even when the element already has some of its
    // own.
    if (control &&
        ControlServices::IsListedElement(control->GetNormalizedCustomEmptyElements(), tagName))
      custom->emptyElement = TRUE;
    // Names outside XHTML and inline XHTML names are inline unless the control lists them as
    // blocks; without a control they are always inline. An XHTML name that is neither inline nor
    // block keeps the constructor's flags.
    if (!element_names::IsXhtmlName(tagName) || element_names::IsInlineName(tagName)) {
      if (control &&
          ControlServices::IsListedElement(control->GetNormalizedCustomBlockElements(), tagName)) {
        custom->isBlock = TRUE;
        custom->ownLine = TRUE;
      } else {
        custom->isInline = TRUE;
        custom->breakable = TRUE;
      }
      // Holds for the listed blocks as well as the inline ones, but not for the XHTML block names
      // below.
      custom->splitWhenEmpty = FALSE;
    } else if (element_names::IsBlockName(tagName)) {
      // pre, the one block name without a kind of its own, stands on its own line as a page
      // shows it, never inside a paragraph the load would wrap around it.
      custom->isBlock = TRUE;
      custom->ownLine = TRUE;
    }
  }
  // Has to come before ShareStyle, so that the shared style already holds the tag's own values,
  // such as weight 700 for th. An empty name matches no tag there and writes nothing.
  ApplyDefaultTagStyle(tagName, element);

  // A body is its own root: the root passed in is replaced before it is stored, and elements made
  // later for this tree must be given the body.
  if (element->tagCode == kBody) {
    element->MutableExtra().baseURL = std::make_unique<CString>();
    root = element;
  }
  element->root = root;
  element->owner = owner;
  element->SetTagName(tagName, TRUE);
  // Elements of one kind start alike: they share the style they were made with.
  element->ShareStyle();
  // Entered last, when code, root, owner and name are all set, so the registry receives a complete
  // element.
  if (owner) owner->GetElementDocument()->registry.Enter(element);
  return element;
}
