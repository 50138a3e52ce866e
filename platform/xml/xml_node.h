#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;
struct _xmlNs;

namespace qnxml {
struct XmlTree;
}

// The node types, with the values of the DOM.
enum DOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};

class XmlNodeList;

// A handle to one node of a parsed document. Handles share ownership of the document's tree, so
// a node never outlives it: a handle stays valid after its document is released or reloaded.
// A default-constructed handle is the null node; every query on it answers the empty value.
// All text is UTF-8.
//
// nodeName: the qualified name of elements and attributes ("x:e", "xml:lang", "xmlns:w"), the
//   target of a processing instruction, "#text", "#cdata-section", "#comment", "#document", the
//   name of a document type, an entity reference's name.
// baseName: the local name of elements and attributes ("e" of "x:e", "w" of "xmlns:w", "xmlns"
//   of "xmlns"), a processing instruction's target, an entity reference's name; empty for text,
//   CDATA, comments and documents.
//
// text (the node's text content, the same as its XPath string value):
//   - element, document, entity reference: the contents of every descendant text and CDATA node
//     in document order, internal entity references replaced by their replacement text; comments
//     and processing instructions add nothing. Whitespace is kept exactly as parsed (XML line
//     ends are LF); nothing is trimmed. A document loaded with preserveWhiteSpace off has lost
//     its whitespace-only text nodes, so they add nothing.
//   - attribute: its value (as normalised by the parser, references replaced); namespace
//     declaration: its URI.
//   - text, CDATA, comment: their content; processing instruction: its data.
//   - document type and others: empty.
//
// xml (the serialised form):
//   - element: its markup as UTF-8, characters outside ASCII written as themselves; the start tag
//     holds the namespace declarations made on the element, then its attributes, in the order of
//     `attributes`, each as name="value"; an element without children is written "<a/>"; no
//     whitespace is added or removed. Text escapes & < > (and CR as "&#13;"); attribute values
//     escape & < > " and tab, LF, CR as "&#9;" "&#10;" "&#13;"; references to internal entities
//     are kept as "&name;". Declarations made on ancestors are not repeated.
//   - text: its escaped content; CDATA "<![CDATA[...]]>"; comment "<!--...-->"; processing
//     instruction "<?target data?>"; attribute and namespace declaration name="value".
//   - document: its top-level nodes (document type, comments, processing instructions, the
//     document element) in order, joined by "\n", without an XML declaration and without a
//     trailing line end.
class XmlNode {
 public:
  XmlNode() = default;
  XmlNode(std::shared_ptr<qnxml::XmlTree> tree, _xmlNode* node, _xmlNs* nsDecl = nullptr);

  explicit operator bool() const { return node_ != nullptr; }
  // Two handles are equal when they name the same node.
  friend bool operator==(const XmlNode& a, const XmlNode& b) {
    return a.node_ == b.node_ && a.nsDecl_ == b.nsDecl_;
  }

  DOMNodeType nodeType() const;
  std::string nodeName() const;
  std::string baseName() const;
  std::string prefix() const;
  std::string namespaceURI() const;
  std::string text() const;
  // Text, CDATA and comment nodes: the content text() copies, read in place (valid while the
  // document lives). Other nodes: empty.
  std::string_view storedText() const;
  std::string xml() const;

  XmlNode parentNode() const;  // an attribute's parent is null, as in the DOM
  XmlNode firstChild() const;
  XmlNode lastChild() const;
  XmlNode nextSibling() const;
  XmlNode previousSibling() const;
  bool hasChildNodes() const;
  // The children in document order (empty for attributes and leaves).
  XmlNodeList childNodes() const;
  // Elements only: the namespace declarations made on the element, then its attributes, each in
  // document order. Other nodes answer an empty list.
  XmlNodeList attributes() const;
  // The same names and values as attributes() in the same order, handed to visit one by one
  // without a list of handles (a value that is a single text node is read in place).
  void visitAttributes(const std::function<void(std::string_view name, std::string_view value)>& visit) const;
  // Elements only: the value of the attribute whose qualified name equals name exactly.
  bool getAttribute(std::string_view name, std::string& value) const;
  // Elements only: sets (or adds, last) the attribute of that qualified name. False for other
  // nodes and for names that are no XML names.
  bool setAttribute(std::string_view name, std::string_view value);

  // XPath 1.0 with this node as the context node, the prefixes of the document's
  // "SelectionNamespaces" property and "xml" bound. selectSingleNode answers the first selected
  // node in document order, or null (nothing selected, a bad expression, a result that is not a
  // node set). selectNodes answers the list, possibly empty, or nothing for a bad expression or a
  // result that is not a node set.
  XmlNode selectSingleNode(std::string_view xpath) const;
  std::optional<XmlNodeList> selectNodes(std::string_view xpath) const;

  // Appends child as the last child of this element, document or fragment, moving it from where
  // it was. Answers the appended child, or null when this is no container, when the child belongs
  // to another document, is a document or attribute, or is this node or one of its ancestors.
  XmlNode appendChild(const XmlNode& child);

  // Unlinks this node from its document and frees it with its subtree, and makes this handle
  // null: for a reader that is done with a part of a large document it alone walks. Every
  // other handle to the node or below it must be dropped first. Documents, attributes and
  // namespace declarations are not freed.
  void discard();

  // Runs the stylesheet (a document or its root element) over this node: a document as it is,
  // another node as the root of a copy. True with the result text in output; false with a reason
  // in error. The rules of XslTemplate apply.
  bool transformNode(const XmlNode& stylesheet, std::string& output, std::string* error = nullptr) const;

  // Drops this handle; answers how many handles still share the node's document tree.
  long Release();

  // For the layer itself.
  _xmlNode* raw() const { return node_; }
  _xmlNs* rawNamespace() const { return nsDecl_; }
  const std::shared_ptr<qnxml::XmlTree>& tree() const { return tree_; }

 private:
  std::shared_ptr<qnxml::XmlTree> tree_;
  _xmlNode* node_ = nullptr;
  _xmlNs* nsDecl_ = nullptr;  // set for a namespace declaration shown as an attribute of node_
};

// A list of nodes (childNodes, attributes, selectNodes). It holds its own handles, so it stays
// valid whatever happens to the document. nextNode walks it from the start again after reset.
class XmlNodeList {
 public:
  XmlNodeList() = default;
  explicit XmlNodeList(std::vector<XmlNode> nodes) : nodes_(std::move(nodes)) {}

  long length() const { return static_cast<long>(nodes_.size()); }
  // Null for an index outside the list.
  XmlNode item(long index) const;
  XmlNode nextNode();
  void reset() { next_ = 0; }
  // The first node whose nodeName equals name exactly (the attribute map's lookup).
  XmlNode getNamedItem(std::string_view name) const;

  std::vector<XmlNode>::const_iterator begin() const { return nodes_.begin(); }
  std::vector<XmlNode>::const_iterator end() const { return nodes_.end(); }

 private:
  std::vector<XmlNode> nodes_;
  std::size_t next_ = 0;
};
