/*
 * Computes an element's style in layers and derives its areas from the result. A restyle resets
 * the style to the tag's defaults, inherits with mode 1, applies hints, sheets and the style
 * attribute, then inherits with mode 4 to settle direction and areas. Parents have to be finished
 * before their children, because a child reads its parent's style, margins and areas. The public
 * functions at the end wrap the workers above them in Guarded, and three of them return at once
 * while a StyleDeferral is active.
 */
#include "layout/style/style_cascade.h"

#include <algorithm>
#include <vector>

#include "layout/tree/element_host.h"
#include "foundation/internal_error.h"
#include "foundation/services/control_services.h"
#include "layout/css/css_declaration.h"
#include "layout/css/selector_match.h"
#include "layout/css/style_rule.h"
#include "layout/kinds/element_factory.h"
#include "layout/style/style_apply.h"
#include "layout/style/style_deferral.h"
#include "layout/style/style_queries.h"
#include "layout/tree/element.h"
#include "layout/tree/tag_codes.h"
#include "layout/tree/tree_walk.h"

namespace cascade {
namespace {

constexpr int kListSpacing = 50;

bool IsOneOf(const CString& name, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (name == n) return true;
  }
  return false;
}

// The control's Dir, or the loaded page's own html dir.
bool ShowsRightToLeftPage(const Element& element) {
  if (!element.owner) return false;
  if (element.owner->GetElementDocument()->rtlPage) return true;
  const ControlServices* control = element.owner->GetControl();
  return control && control->IsRightToLeft();
}


// The base is 0, so a percent or em padding is taken from the parent's font and not from its
// width: 150 percent with a pixelFontSize of 16 gives 24.
LONG PaddingPx(Element& parent, int side) {
  const StyleValue& p = parent.Style().paddings[side];
  if (!p.set && !p.inherited) return 0;
  return GetPxValue(parent, p.value, p.unit, 1, 0);
}

// Both areas are rebuilt with their left edge at 0. For example, a block with margins of 5 in a
// block div whose content and containing areas run from 0 to 500, with borders of 2, paddings of
// 10 and no margins: content runs from 5+10+2=17 to 483, so it is 466 wide; containing runs from
// 2+10=12 to 488, so it is 476 wide.
void InheritAreas(Element& e, Element& parent) {
  // The margins are the element's own, as layout resolves them from the style.
  e.ResolveBoxMetrics(nullptr, TRUE, FALSE);
  RECT parentBorders;
  parent.GetBorderWidths(parentBorders);
  RECT content = parent.contentArea;
  // A body's margins come off the content area here, while its borders are left out of the sums
  // below. Other parents have it the other way round: their margins stay in the content area and
  // their borders come off.
  if (parent.tagCode == tag_code::kBody) {
    content.left += parent.margins.left;
    content.top += parent.margins.top;
    content.right -= parent.margins.right;
    content.bottom -= parent.margins.bottom;
  }
  // Inline elements keep the full width, since their margins do not narrow a line.
  if (e.isBlock) {
    content.left += e.margins.left;
    content.right -= e.margins.right;
  }
  RECT containing = parent.containingArea;
  if (parent.isBlock && e.isBlock) {
    LONG left = PaddingPx(parent, kSideLeft);
    LONG right = PaddingPx(parent, kSideRight);
    bool body = parent.tagCode == tag_code::kBody;
    content.left += left + (body ? 0 : parentBorders.left);
    content.right -= right + (body ? 0 : parentBorders.right);
    // A row's padding narrows the content area of its children but not their containing area.
    if (parent.tagCode != tag_code::kTr) {
      containing.left += left;
      containing.right -= right;
    }
  }
  e.contentArea = {0, 0, content.right - content.left, content.bottom - content.top};
  if (parent.tagCode == tag_code::kTable) containing.right -= e.Style().cellSpacing;
  LONG left = parentBorders.left + parent.margins.left + containing.left;
  LONG right = containing.right - parentBorders.right - parent.margins.right;
  e.containingArea = {0, containing.top, right - left, containing.bottom};
}

// A value is taken when the element gives none itself and the parent either gives or inherited
// one. Setting the inherited flag matters as much as copying the value: it lets the next
// generation see that there is something to pass on, so a colour set on the body reaches a deeply
// nested span.
void InheritFontAndColour(StyleBlock& s, const StyleBlock& p, bool heading) {
  if (!s.direction.set && (p.direction.set || p.direction.inherited)) {
    s.direction.value = p.direction.value;
    s.direction.inherited = 1;
  }
  if (!s.fontSet) s.fontInherited = 1;
  auto inherits = [](int own, int parentGiven, int parentInherited) {
    return !own && (parentGiven || parentInherited);
  };
  if (inherits(s.givenFlags.lineThrough, p.givenFlags.lineThrough, p.inheritedFlags.lineThrough)) {
    s.lineThrough = p.lineThrough;
    s.inheritedFlags.lineThrough = 1;
  }
  // Headings are left out for the size alone, so an h1 in small text keeps its own size but still
  // takes italics or a colour.
  if (!heading && inherits(s.givenFlags.size, p.givenFlags.size, p.inheritedFlags.size)) {
    s.fontSize = p.fontSize;
    s.fontSizeUnit = p.fontSizeUnit;
    s.inheritedFlags.size = 1;
  }
  if (inherits(s.givenFlags.weight, p.givenFlags.weight, p.inheritedFlags.weight)) {
    s.weight = p.weight;
    s.inheritedFlags.weight = 1;
  }
  if (inherits(s.givenFlags.italic, p.givenFlags.italic, p.inheritedFlags.italic)) {
    s.italic = p.italic;
    s.inheritedFlags.italic = 1;
  }
  if (inherits(s.givenFlags.underline, p.givenFlags.underline, p.inheritedFlags.underline)) {
    s.underline = p.underline;
    s.inheritedFlags.underline = 1;
  }
  if (inherits(s.givenFlags.family, p.givenFlags.family, p.inheritedFlags.family)) {
    s.face = p.face;
    s.inheritedFlags.family = 1;
  }
  if (inherits(s.colorSet, p.colorSet, p.colorInherited)) {
    s.color = p.color;
    s.colorInherited = 1;
  }
  // Unlike the values above, this one replaces whatever the element has as soon as the parent's is
  // not 0.
  if (p.noDecoration != 0) s.noDecoration = p.noDecoration;
}

// A paragraph in a cell takes the cell's alignment where it has none of its own.
void InheritCellAlignment(StyleBlock& s, const StyleBlock& cell) {
  if (!s.textAlignSet && (cell.textAlignSet || cell.textAlignInherited)) {
    // One word holds both alignments. The mask swaps the horizontal bits and leaves the vertical
    // ones alone; the vertical case below does the reverse.
    s.alignment = (s.alignment & ~kAlignHorizontal) | (cell.alignment & kAlignHorizontal);
    s.textAlignInherited = 1;
  }
  if (!s.verticalAlignSet && (cell.verticalAlignSet || cell.verticalAlignInherited)) {
    s.alignment = (s.alignment & ~kAlignVertical) | (cell.alignment & kAlignVertical);
    s.verticalAlignInherited = 1;
  }
}

// The style attribute's name is read in any case (office markup writes STYLE); "style" itself,
// the one editing writes, comes first.
void ApplyStyleAttribute(Element& element) {
  CString text;
  if (!element.GetAttribute("style", text)) element.GetAttributeNoCase("style", text);
  if (text.IsEmpty()) return;
  StyleBlock block;
  ParseInlineStyle(text.GetString(), block, &element);
  ApplyStyleDeclarations(element, block, kOriginStyleAttribute, false);
}

// The label text the marker shows: the tag name, an attribute's value or the label itself.
void ComputeMarkerLabel(Element& element) {
  using namespace tag_code;
  static const LONG kLabelCodes[] = {kA,    kSpan,    kImg,  kP,    kDiv,   kTable,   kUl,
                                     kOl,   kStrong,  kEm,   kSub,  kSup,   kH1,      kH2,
                                     kH3,   kH4,      kH5,   kH6,   kAddress, kBlockquote,
                                     kAbbr, kAcronym, kCite, kCode, kDfn,   kKbd,     kSamp,
                                     kVar,  kDl,      kQ,    kObject, kCustom};
  const std::string& label = element.Style().markerLabel;
  std::string text;
  if (label == "element-name") {
    text = element.GetTagName().str();
  } else if (label.compare(0, 5, "attr(") == 0 && label.size() >= 6) {
    // For "attr(title)", 11 characters long, this takes 11-6=5 characters from position 5, which
    // is "title". The minimum size of 6 keeps the subtraction from wrapping: a bare "attr(" is
    // shown as plain text instead.
    CString value;
    element.GetAttribute(CString(label.substr(5, label.size() - 6)), value);
    text = value.str();
  } else {
    text = label;
  }
  // An empty label turns into one space, so an empty text further down means that this tag shows
  // no label at all.
  if (text.empty()) text.assign(1, ' ');
  bool kept = std::find(std::begin(kLabelCodes), std::end(kLabelCodes), element.tagCode) !=
              std::end(kLabelCodes);
  // These four tags share the custom code with unknown tags, so they have to be ruled out by name.
  if (element.tagCode == tag_code::kCustom &&
      IsOneOf(element.GetTagName(), {"small", "big", "tt", "label"}))
    kept = false;
  if (!kept) text.clear();
  // Without extra data there is no old label to clear, so none is created. With it, the empty text
  // goes on to overwrite the earlier label.
  if (text.empty() && !element.HasExtra()) return;
  ElementExtra& extra = element.MutableExtra();
  extra.markerLabel = CString(text);
  extra.markerLabelLength = static_cast<LONG>(text.size());
}

// Every inheritance step of a restyle passes here.
void Inherit(Element& element, Element* parent, int mode) {
  // Calls the element's own method instead of cascade::InheritStyle, so that a kind which
  // overrides it takes part.
  if (parent) element.InheritStyle(parent, mode);
}

// The steps every restyle shares: hints, sheets, style attribute.
void ApplyOwnStyle(Element& element) {
  // The order ranks the sources from weakest to strongest, as later declarations are laid over
  // earlier ones.
  element.ApplyAttributeHints();
  ApplyStyleSheets(element);
  ApplyStyleAttribute(element);
}

void DoApplyStyleSheets(Element& element) {
  if (element.GetTagName().IsEmpty()) return;  // text runs take their parent's style
  ElementDocument* document = element.GetDocument();
  if (document) {
    std::vector<MatchedRule> matched;
    CollectMatchingRules(element, document->activeRules, matched);
    CollectMatchingRules(element, document->editorRules, matched);
    // Both lists are ranked together, and the stable sort keeps active rules ahead of editor rules
    // of equal specificity. Active rules of 10 and 1 with an editor rule of 10 are applied as 1,
    // active 10, editor 10. An editor rule of 1 would still lose to the active 10.
    std::stable_sort(matched.begin(), matched.end(), [](const MatchedRule& a, const MatchedRule& b) {
      return a.specificity < b.specificity;
    });
    bool unsized = element.tagCode == tag_code::kMap || element.tagCode == tag_code::kObject;
    // The size is written back through this reference after each rule, so it must go on naming the
    // element's current block while declarations are applied.
    StyleBlock& s = element.MutableStyle();
    // Style sheets never size a map or an object: what they had before the rules stays.
    const int widthSet = s.widthSet, heightSet = s.heightSet;
    const std::uint16_t widthUnit = s.widthUnit, heightUnit = s.heightUnit;
    const std::int16_t width = s.width, height = s.height;
    const StyleOrigin widthOrigin = s.widthOrigin, heightOrigin = s.heightOrigin;
    for (const MatchedRule& m : matched) {
      ApplyStyleDeclarations(element, m.rule->declarations, kOriginRule, false);
      if (unsized) {
        s.widthSet = widthSet;
        s.heightSet = heightSet;
        s.widthUnit = widthUnit;
        s.heightUnit = heightUnit;
        s.width = width;
        s.height = height;
        s.widthOrigin = widthOrigin;
        s.heightOrigin = heightOrigin;
      }
    }
  }
  // Runs without a document too. The rules may have changed margins, so the areas are worked out
  // again before the specified size.
  Inherit(element, element.parent, 4);
  element.CalcSpecifiedSize();
}

// Bit 4 overrules the others: with it set, bits 1 and 2 have no effect. Direction and bidi
// override are handled in all modes.
int DoInheritStyle(Element& e, Element* parent, int mode) {
  if (!parent) return 0;
  StyleBlock& s = e.MutableStyle();
  const StyleBlock& p = parent->Style();
  // A parent's rtl carries down unless the element itself sets left-to-right. This line can turn
  // the flag on but does not turn it off.
  if (p.rtl && !(s.direction.set && s.direction.value == kDirectionLtr)) s.rtl = 1;
  s.bidiOverride = p.bidiOverride || e.tagCode == tag_code::kBdo;

  // Bit 4 asks for the areas alone, as they stand after the element's own style was applied.
  bool skipAreas = false;
  if (!(mode & 4)) {
    if (parent->owner) e.owner = parent->owner;
    // Descendants at any depth learn that they are in a link from their direct parent's kind; a
    // parent that is itself an anchor decides it afresh by its href.
    e.linkKind = parent->linkKind;
    if (parent->tagCode == tag_code::kA) {
      CString href;
      parent->GetAttribute("href", href);
      e.linkKind = href.IsEmpty() ? Element::kLinkAnchor : Element::kLinkHref;
    }
    // A center inside a parent that is not listed, such as a td, keeps its present areas in this
    // pass. The later mode 4 pass does set them, since skipAreas stays false there.
    skipAreas = e.tagCode == tag_code::kCenter &&
                !IsOneOf(parent->GetTagName(),
                         {"body", "p", "pre", "table", "hr", "div", "form", "address",
                          "blockquote", "del", "ins", "fieldset", "noscript", "script"});
  }
  if (!skipAreas) InheritAreas(e, *parent);
  if (!(mode & 4)) {
    if ((mode & 1) && !e.styleGuard) InheritFontAndColour(s, p, e.isHeading);
    // Replaces the element's whole attribute set, so its own attributes are gone afterwards.
    if (mode & 2) e.attributes = parent->attributes;
    if (e.tagCode == tag_code::kP && parent->isCell) InheritCellAlignment(s, p);
  }
  return 1;
}

void DoResetStyle(Element& element, int emptySpecifiedBox) {
  // Copied by value before FreshStyle replaces the block it is read from.
  const StyleValue clear = element.Style().clear;
  element.FreshStyle().clear = clear;
  // With 0 here, GetPxValue measures the font for percent and em until a new pixel size is stored.
  element.pixelFontSize = 0;
  if (emptySpecifiedBox) element.specifiedBox = RECT{};
  ApplyDefaultTagStyle(element.GetTagName(), &element);
}

// Kinds 1 and 2: the element's own restyle.
void RestyleElement(Element& element) {
  // The body keeps its specified box; other elements have theirs emptied.
  element.ResetStyle(element.tagCode == tag_code::kBody ? 0 : 1);  // a kind restores its defaults
  if (element.parent) {
    if (ShowsRightToLeftPage(element)) {
      StyleBlock& s = element.MutableStyle();
      // Marked as inherited and not as set, so a direction passed on by the parent can still
      // replace it in the next step.
      s.direction.value = kDirectionRtl;
      s.direction.inherited = 1;
      s.rtl = 1;
    }
    // Has to come before the element's own style, which then overrides what was inherited.
    Inherit(element, element.parent, 1);
  }
  ApplyOwnStyle(element);
  // The label reflects the style just applied; one no rule gives any more is dropped.
  if (element.Style().markerLabelSet) {
    ComputeMarkerLabel(element);
  } else if (element.HasExtra()) {
    element.MutableExtra().markerLabel = CString();
    element.MutableExtra().markerLabelLength = 0;
  }
  if (element.tagCode == tag_code::kUl || element.tagCode == tag_code::kOl) {
    bool rtl = element.Style().rtl != 0;
    // The side opposite the indent is zeroed, so a list that changes direction has its 50 moved
    // across and not added twice.
    element.defaultSpacing.left = rtl ? 0 : kListSpacing;
    element.defaultSpacing.right = rtl ? kListSpacing : 0;
  }
  // The pass inside ApplyStyleSheets ran before the style attribute was applied, so margins given
  // there reach the areas only now.
  Inherit(element, element.parent, 4);
  element.CalcSpecifiedSize();
}

// Kind 0: a descendant restyled by its parent's walk (no marker label, no right-to-left page
// rule, no list spacing).
void RestyleChild(Element& child) {
  child.ResetStyle(1);
  Inherit(child, child.parent, 1);
  ApplyOwnStyle(child);
  Inherit(child, child.parent, 4);
  child.CalcSpecifiedSize();
}

// Mode 1 drops the inherited font and colour values before the element inherits again.
void Reinherit(Element& element, int mode) {
  if (!element.parent) return;
  StyleBlock& s = element.MutableStyle();
  if (mode == 1) {
    s.fontInherited = 0;
    // A heading's weight stays, as it counts as part of the heading's own look.
    if (s.inheritedFlags.weight && !element.isHeading) {
      s.weight = kWeightThin;
      s.inheritedFlags.weight = 0;
    }
    if (s.inheritedFlags.italic) {
      s.italic = 0;
      s.inheritedFlags.italic = 0;
    }
    if (s.inheritedFlags.underline) {
      s.underline = 0;
      s.inheritedFlags.underline = 0;
    }
    if (s.colorInherited) {
      s.colorInherited = 0;
      if (!s.colorSet) s.color = kWithdrawnTextColor;
    }
  }
  Inherit(element, element.parent, mode);
}

// The block serves as a list of groups to clear; its values are not compared with the element's. A
// block that sets a colour removes the element's colour even when the two differ.
void DoWithdrawStyle(Element& element, const StyleBlock& b) {
  StyleBlock& s = element.MutableStyle();
  if (b.borderSet) s.borderSet = 0;
  // An inherited background in the block counts for both the colour here and the image further
  // down.
  if (b.backgroundColorSet || b.backgroundInherited) {
    s.backgroundColorSet = 0;
    s.backgroundInherited = 0;
    s.backgroundColor = kWhite;
  }
  if (b.textAlignSet) {
    s.textAlignSet = 0;
    s.alignment &= ~kAlignHorizontal;
  }
  if (b.verticalAlignSet) {
    s.verticalAlignSet = 0;
    s.alignment &= ~kAlignVertical;
  }
  if (b.backgroundImageSet || b.backgroundInherited) s.backgroundImageSet = 0;
  if (b.givenFlags.weight || b.inheritedFlags.weight) {
    s.givenFlags.weight = s.inheritedFlags.weight = 0;
    s.weight = kWeightThin;
  }
  if (b.givenFlags.italic || b.inheritedFlags.italic) {
    s.givenFlags.italic = s.inheritedFlags.italic = 0;
    s.italic = 0;
  }
  if (b.givenFlags.underline || b.inheritedFlags.underline) {
    s.givenFlags.underline = s.inheritedFlags.underline = 0;
    s.underline = 0;
  }
  if (b.colorSet || b.colorInherited) {
    s.colorSet = s.colorInherited = 0;
    s.color = kWithdrawnTextColor;
  }
}

}  // namespace

// Every entry point reports a failure and leaves the element as far as it got. The walks over a
// subtree are loops: a tree's depth comes from the document and editing.
// An element whose style was shared when an entry point began shares the result again.
void ApplyStyleSheets(Element& element) {
  if (StyleDeferral::IsActive()) return;
  // Read before the work starts, because writing to the style can give the element a block of its
  // own.
  const bool shared = element.StyleIsShared();
  Guarded("Element::ApplyStyleSheets", [&] { DoApplyStyleSheets(element); },
          Element::ReportException);
  if (shared) element.ShareStyle();
}

// The result is 0 during a deferral as well as without a parent, so callers cannot tell these
// cases apart.
int InheritStyle(Element& element, Element* parent, int mode) {
  if (StyleDeferral::IsActive()) return 0;
  const bool shared = element.StyleIsShared();
  int result = Guarded("Element::InheritStyle", 0,
                       [&] { return DoInheritStyle(element, parent, mode); },
                       Element::ReportException);
  if (shared) element.ShareStyle();
  return result;
}

// A kind other than 0, 1 or 2 restyles nothing, yet still walks the subtree, calls
// AfterStyleChanged and shares the styles.
void StyleChanged(Element& top, int kind) {
  if (StyleDeferral::IsActive()) return;
  // Each step is guarded separately, so a failure in one element does not keep the walk from
  // reaching the rest.
  auto step = [](auto&& body) { Guarded("Element::StyleChanged", body, Element::ReportException); };
  if (kind == 1 || kind == 2) step([&] { RestyleElement(top); });
  if (kind != 2) {
    WalkSubtree(
        &top,
        [&](Element* e) {
          // Runs on the way down, when the parent's style and areas are already new.
          if (kind == 0) step([&] { RestyleChild(*e); });
          if (kind == 1) step([&] { RestyleElement(*e); });
        },
        [&](Element* e) {
          // Done with the element: an equal style of another element takes the place of its own.
          step([&] {
            e->AfterStyleChanged(kind);
            e->ShareStyle();
          });
        });
  }
  step([&] {
    top.AfterStyleChanged(kind);
    // Kind 0 did not restyle the top element, so its sharing is left as it was.
    if (kind != 0) top.ShareStyle();
  });
}

// Works during a deferral too, so elements made by a load still get their tag's defaults. It does
// not share the style again afterwards.
void ResetStyle(Element& element, int emptySpecifiedBox) {
  Guarded("Element::ResetStyle", [&] { DoResetStyle(element, emptySpecifiedBox); },
          Element::ReportException);
}

int ReapplyStyle(Element& top, int mode) {
  auto step = [&](Element* e) {
    const bool shared = e->StyleIsShared();
    Guarded("Element::ReapplyStyle", [&] { Reinherit(*e, mode); }, Element::ReportException);
    if (shared) e->ShareStyle();
  };
  // The top goes first, because its descendants inherit from what this step leaves behind.
  step(&top);
  WalkSubtree(&top, step, [](Element*) {});
  return 1;
}

void WithdrawStyle(Element& element, const StyleBlock& block) {
  const bool shared = element.StyleIsShared();
  Guarded("Element::WithdrawStyle", [&] { DoWithdrawStyle(element, block); },
          Element::ReportException);
  if (shared) element.ShareStyle();
}

}  // namespace cascade
