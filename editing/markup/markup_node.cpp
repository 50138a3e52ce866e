#include "editing/markup/markup_node.h"

#include <string>

#include "editing/markup/markup_tags.h"
#include "editing/markup/markup_walk.h"
#include "foundation/services/control_services.h"

using namespace markup_category;

MarkupNode::MarkupNode(const char* tag, CXHTML* window, const ControlServices* lists)
    : owner(window), control(lists) {
  std::string_view given = tag ? tag : "";
  std::string_view canonical = markup_tags::CanonicalXhtmlTag(given);
  name = CString(canonical.empty() ? given : canonical);
  unknown = !given.empty() && canonical.empty();
}

const MarkupNode::PageParts& MarkupNode::Page() const {
  static const PageParts kNone;
  return page_ ? *page_ : kNone;
}

MarkupNode::~MarkupNode() {
  // Deletes the subtree leaf by leaf: a node is deleted once it has no children left, so no
  // destructor below this one has anything to do.
  MarkupNode* n = firstChild;
  while (n) {
    if (n->firstChild) {
      n = n->firstChild;
      continue;
    }
    MarkupNode* up = n->parent;
    up->Unlink(n);
    delete n;
    n = up->firstChild ? up->firstChild : (up == this ? nullptr : up);
  }
}

bool MarkupNode::IsOneOf(std::initializer_list<std::string_view> tags) const {
  for (std::string_view tag : tags)
    if (name.str() == tag) return true;
  return false;
}

// --- categories ------------------------------------------------------------------------------

bool MarkupNode::IsChangeMark() const { return IsOneOf({"del", "ins"}); }

int MarkupNode::CategoryWithContent(bool hasContent) const {
  std::string_view tag = name.str();
  if (tag.empty()) return kText;
  // del and ins mark a change to blocks or to text: they are blocks only when they hold one, so
  // that a paragraph keeps the ones inside it.
  if (IsChangeMark()) return hasContent ? kBlock : kInline;
  if (int known = markup_tags::TableCategory(tag)) return known;
  if (control) {
    if (ControlServices::IsListedElement(control->GetNormalizedCustomBlockElements(), name))
      return kUnknownTag | kBlock;
    if (ControlServices::IsListedElement(control->GetNormalizedCustomInlineElements(), name))
      return kUnknownTag | kInline;
  }
  return kUnknownTag | (hasContent ? kBlock : kInline);
}

int MarkupNode::GetCategory() const {
  if (category < 0) {
    // Only a name outside the tables looks at the content.
    int known = CategoryWithContent(false);
    bool byContent = known == (kUnknownTag | kInline) || IsChangeMark();
    category = byContent ? CategoryWithContent(HasContent()) : known;
  }
  return category;
}

BOOL MarkupNode::HasContent() const {
  // A node whose category has none of the inline, unknown and text bits is content; the others
  // are looked through.
  auto* top = const_cast<MarkupNode*>(this);
  for (MarkupNode* n = top->firstChild; n;) {
    if ((n->GetCategory() & (kInline | kUnknownTag | kText)) == 0) return TRUE;
    n = NextPreOrder(n, top);
  }
  return FALSE;
}

// --- links -----------------------------------------------------------------------------------

std::unique_ptr<MarkupNode> MarkupNode::NewNode(const char* tag) const {
  return std::make_unique<MarkupNode>(tag, owner, control);
}

void MarkupNode::LinkBefore(MarkupNode* child, MarkupNode* before) {
  child->parent = this;
  child->nextSibling = before;
  child->prevSibling = before ? before->prevSibling : lastChild;
  (child->prevSibling ? child->prevSibling->nextSibling : firstChild) = child;
  (before ? before->prevSibling : lastChild) = child;
}

void MarkupNode::Unlink(MarkupNode* child) {
  (child->prevSibling ? child->prevSibling->nextSibling : firstChild) = child->nextSibling;
  (child->nextSibling ? child->nextSibling->prevSibling : lastChild) = child->prevSibling;
  child->parent = child->prevSibling = child->nextSibling = nullptr;
}

MarkupNode* MarkupNode::AppendChild(std::unique_ptr<MarkupNode> child) {
  return InsertChildBefore(std::move(child), nullptr);
}

MarkupNode* MarkupNode::InsertChildBefore(std::unique_ptr<MarkupNode> child, MarkupNode* before) {
  if (!child || (before && before->parent != this)) return nullptr;
  MarkupNode* raw = child.release();
  LinkBefore(raw, before);
  return raw;
}

std::unique_ptr<MarkupNode> MarkupNode::DetachChild(MarkupNode* child) {
  if (!child || child->parent != this) return nullptr;
  Unlink(child);
  return std::unique_ptr<MarkupNode>(child);
}

void MarkupNode::DeleteChild(MarkupNode* child) { DetachChild(child); }

void MarkupNode::MoveChildrenTo(MarkupNode* target, MarkupNode* position) {
  if (!target || target == this || (position && position->parent != target)) return;
  if (IsText()) {
    // A text node has no children to give: its text goes, and never into an element's own text
    // field, which no writer reads.
    if (text.IsEmpty()) return;
    if (target->IsText()) {
      target->text.Append(text);
    } else {
      std::unique_ptr<MarkupNode> copy = NewNode("");
      copy->text = text;
      target->InsertChildBefore(std::move(copy), position);
    }
    text.Empty();
    return;
  }
  while (firstChild) {
    MarkupNode* child = firstChild;
    Unlink(child);
    target->LinkBefore(child, position);
  }
}

MarkupNode* MarkupNode::UnwrapChild(MarkupNode* child) {
  if (!child || child->parent != this) return nullptr;
  if (child->IsText() || child->IsComment()) return child;
  MarkupNode* first = child->firstChild ? child->firstChild : child->nextSibling;
  child->MoveChildrenTo(this, child);
  DeleteChild(child);
  return first;
}
