#pragma once
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/str_buf.h"
#include "layout/tree/attribute_map.h"
#include "platform/collections.h"
#include "platform/cstring.h"
#include "platform/windows_types.h"

class CXHTML;
class ControlServices;
class XmlNode;

// Category bits of a node (MarkupNode::GetCategory).
namespace markup_category {
constexpr int kInline = 1;
constexpr int kBlock = 2;
constexpr int kHeading = 4;
constexpr int kList = 8;
constexpr int kDocumentLevel = 16;
constexpr int kUnknownTag = 32;
constexpr int kText = 64;
}  // namespace markup_category

// Writer flags the node serialiser reads.
namespace markup_writer {
constexpr int kIndent = 0x1;
constexpr int kCompact = 0x2;
constexpr int kTagsOnly = 0x10;
constexpr int kPlainText = 0x80;
constexpr int kNoBodyTags = 0x100;
constexpr int kCommentsAsElements = 0x1000;
}  // namespace markup_writer

// The name a comment node carries.
constexpr const char* kMarkupCommentName = "_comment_";

// A light tag tree for cleaning markup up and writing the final XHTML: parsed from markup text,
// changed by the clean-up passes, written back by Serialize. A node is a text node (empty name),
// a comment node ("_comment_", its text in `text`) or an element.
//
// Invariants: the children form a list doubly linked from firstChild to lastChild through
// prevSibling and nextSibling, each child's parent is this node, and the node owns them (the
// destructor deletes the whole subtree without recursion). A node in no list has no parent and
// no siblings. Text and comment nodes have no children. Every walk over the tree is a loop.
class MarkupNode {
 public:
  // The name is matched without regard to case against the XHTML tags: a match takes the tags'
  // spelling and clears `unknown`. null or "" makes a text node. control gives the custom element
  // lists (none when null); the owner is kept for the callers that reach the window.
  MarkupNode(const char* name, CXHTML* owner, const ControlServices* control = nullptr);
  virtual ~MarkupNode();
  MarkupNode(const MarkupNode&) = delete;
  MarkupNode& operator=(const MarkupNode&) = delete;
  // Nodes come from the thread's node pool (markup_node_pool.cpp).
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  // What every pass reads comes first, together: the links, the name and the category.
  MarkupNode* parent = nullptr;
  MarkupNode* firstChild = nullptr;
  MarkupNode* lastChild = nullptr;
  MarkupNode* prevSibling = nullptr;
  MarkupNode* nextSibling = nullptr;

  CString name;
  // 1 when the name is not an XHTML tag; 0 for text nodes.
  int unknown = 0;
  // Cached category bits, -1 until GetCategory computes them.
  mutable int category = -1;
  // Names as written, handed out in the order they were set.
  AttributeMap attributes;
  // The text of a text or comment node.
  StrBuf text;
  CXHTML* owner = nullptr;
  const ControlServices* control = nullptr;
  // For a root that parsed a page: the start tag of its html element, and the markup of every
  // other child of that element (normally the head), in order. Kept apart, as one node of a
  // tree has them: every node costs less.
  struct PageParts {
    CString htmlStartTag;
    CStringList headPieces;
  };
  // Empty parts when the node parsed no page.
  const PageParts& Page() const;

  bool IsText() const { return name.IsEmpty(); }
  bool IsComment() const { return name == kMarkupCommentName; }
  bool Is(const char* tag) const { return name == tag; }
  bool IsOneOf(std::initializer_list<std::string_view> tags) const;

  // --- parsing and writing (markup_parse.cpp, markup_serialize.cpp) --------------------------

  // Parses the markup (UTF-8, the encoding forced) and loads the body below this node: the
  // document element when it is a body, else its child body; the html element's other children
  // go to the page's headPieces. Outside comments and CDATA sections, named entities become numeric
  // references first ("&nbsp;" U+00A0; the five of XML stay) and unknown named references are
  // dropped. No DTD or outside entity is ever read. 1 when parsed and a body found; on failure
  // the node is left as it was and reason, when given, says why (the parser's words).
  BOOL ParseMarkup(std::string_view markup, int mode, CString* reason = nullptr);
  // Adds the DOM node's attributes and children below this node (see ParseMarkup).
  void LoadFromDOM(const XmlNode& node, int mode);
  // Writes the node and its subtree into out (emptied first) at the nesting level, by the writer
  // flags.
  void Serialize(StrBuf& out, int level, int flags) const;

  // --- structure queries (markup_node.cpp) ---------------------------------------------------

  int GetCategory() const;
  // 1 when a block, heading, list or document-level element lies below the node, reached through
  // inline, unknown and text nodes.
  BOOL HasContent() const;

  // --- tree helpers (markup_node.cpp, markup_helpers.cpp) ------------------------------------

  // A new node of the name with this node's owner and lists, in no list yet.
  std::unique_ptr<MarkupNode> NewNode(const char* tag) const;
  MarkupNode* AppendChild(std::unique_ptr<MarkupNode> child);
  // before null appends.
  MarkupNode* InsertChildBefore(std::unique_ptr<MarkupNode> child, MarkupNode* before);
  std::unique_ptr<MarkupNode> DetachChild(MarkupNode* child);
  // Removes and deletes the child.
  void DeleteChild(MarkupNode* child);
  // Moves this node's children into target before position (null: at the end). A text node
  // gives its text instead: appended to a text target, else as a new text node at the place.
  void MoveChildrenTo(MarkupNode* target, MarkupNode* position);
  // The child's children take its place and it is deleted; the first of them (or what followed
  // the child) is returned. A text or comment child stays where it is and is returned.
  MarkupNode* UnwrapChild(MarkupNode* child);

  // Unwraps every child whose category shares a bit with mask (never a comment), putting a new
  // empty separator node before each one that is not the first child met; the others run the
  // pass without a separator.
  void GroupChildren(int mask, const char* separator);
  // Moves the first child of that name to the front.
  void MoveChildToFront(const char* tag);
  // Appends every descendant in document order.
  void CollectDescendants(std::vector<MarkupNode*>& list) const;
  // Appends the td, th and caption nodes below, not looking inside them.
  void CollectCells(std::vector<MarkupNode*>& list) const;

  // --- clean-up passes (markup_*_passes.cpp, markup_nesting.cpp) ------------------------------

  // Merges neighbours of the same name and attributes; 1 when anything merged.
  int MergeAdjacentSiblings();
  // Deletes empty text and, with mode bit 1, empty formatting elements; 1 when this node is empty.
  int RemoveEmptyInline(int mode);
  // Unwraps a without attributes (and span in mode 1); 1 when this node is such a one.
  int UnwrapBareAnchors(int mode);
  // While the node holds one wrapper around the rest, the wrapper goes. 1.
  int UnwrapSingleBlockWrappers();
  void NormalizeTagsAndAttributes(int keepClass);
  // Unwraps every element outside the normalised tags; 1 when this node is outside them.
  int UnwrapUnknownTags();
  // Repairs the nesting by the containers' rules; content a container cannot hold moves out.
  void FixNesting();
  // Pulls line breaks next to phrase elements inside them. 1.
  int CleanPhraseElements();
  // Moves line breaks out of inline elements and gives blocks and quotes their paragraphs. 1.
  int FixCaptionBlockquote(int mode);
  // Deletes blank paragraphs; 1 when this node is one.
  int RemoveEmptyParagraphs();
  // Removes scripts and event handlers, unwraps noscript and drops script addresses from href
  // and src; 1 when this node is a script.
  int StripEventHandlers();
  // Custom elements not listed (',a,b,' form; null or "" lists none) become div when they are
  // blocks and are unwrapped otherwise.
  void UnwrapCustomElements(const char* names);
  void StripAlignAndId();

  // The category this node has when its content is as given (for walks that know it).
  int CategoryWithContent(bool hasContent) const;
  bool IsChangeMark() const;  // del or ins

 private:
  friend class MarkupWriter;

  void LinkBefore(MarkupNode* child, MarkupNode* before);
  void Unlink(MarkupNode* child);

  std::unique_ptr<PageParts> page_;
  // HasContent as the running Serialize found it; read by nothing else.
  mutable bool writerContent_ = false;
};
