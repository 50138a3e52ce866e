#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/xml/xml_node.h"

namespace qnxml {
struct DocumentState;
}

// The error of the last load; errorCode 0 after a load that succeeded.
struct XmlParseError {
  long errorCode = 0;
  std::string reason;   // a sentence saying what is wrong
  long line = 0;        // 1-based
  long linepos = 0;     // 1-based column of the error on that line
  long filepos = 0;     // 0-based byte offset of the error in the UTF-8 text, -1 when unknown
  std::string srcText;  // the whole source line of the error, without its line end
};

// A DOM document. Copies of the handle name the same document (a reference-counted object);
// a default-constructed handle is null and Create makes a new, empty document.
//
// Every load is synchronous and from memory or a local file. Parsing never reaches the network,
// loads no DTD and substitutes no external entity: a reference to an external entity is refused
// with a parse error, internal entities stay references in the tree (their replacement text shows
// in `text`). Refused with a parse error: documents past 64 MiB; elements nested deeper than 4096
// levels (the reason says so), the content of entity references counted where they stand;
// entity references that
// add more than 1 MiB plus the document's own size in text; a start tag (in the document or in
// an entity's replacement text) with more than 512 attributes and namespace declarations
// together, found by a linear scan before the parser's own check, which costs the square of
// their number. Namespace errors (an undeclared prefix) are parse errors. A failed load leaves
// the document empty.
class XmlDocument {
 public:
  XmlDocument() = default;
  static XmlDocument Create();

  explicit operator bool() const { return state_ != nullptr; }
  friend bool operator==(const XmlDocument& a, const XmlDocument& b) { return a.state_ == b.state_; }

  // Settings, read at the next load. preserveWhiteSpace off (the default) drops the
  // whitespace-only text nodes; validateOnParse and async are kept for the callers but change
  // nothing: no DTD is ever read, and loading is always synchronous.
  void setPreserveWhiteSpace(bool on);
  bool preserveWhiteSpace() const;
  void setValidateOnParse(bool on);
  bool validateOnParse() const;
  void setAsync(bool on);
  bool async() const;

  // "SelectionLanguage": "XPath" or "XSLPattern" (XPath 1.0 is used for both).
  // "SelectionNamespaces": declarations separated by blanks, xmlns:p='uri' or xmlns:p="uri";
  // they bind the prefixes of later selections. False for another name or a malformed value.
  bool setProperty(std::string_view name, std::string_view value);
  std::string getProperty(std::string_view name) const;

  // Text as characters: UTF-8, whatever encoding an XML declaration in it names. Text holding a
  // NUL character is refused whole.
  bool loadXML(std::string_view utf8);
  bool loadXML(std::u16string_view text);
  // Encoded bytes, as read from a file: UTF-16LE after FF FE, UTF-8 after EF BB BF, otherwise
  // the encoding the XML declaration names, UTF-8 when it names none.
  bool loadBytes(std::string_view bytes);
  // A local file read whole, then as loadBytes. A "file://" URL names a local file; other URLs
  // are refused with a parse error (no network), and so is anything but a regular file (a
  // named pipe is refused at once, never waited on).
  bool load(std::string_view path);
  const XmlParseError& parseError() const;

  XmlNode documentElement() const;
  // The document node itself (type NODE_DOCUMENT); documents convert to it where a node is taken.
  XmlNode node() const;
  operator XmlNode() const { return node(); }  // NOLINT: a document is a node, as in the DOM

  std::string xml() const { return node().xml(); }
  XmlNode selectSingleNode(std::string_view xpath) const { return node().selectSingleNode(xpath); }
  std::optional<XmlNodeList> selectNodes(std::string_view xpath) const { return node().selectNodes(xpath); }

  // New nodes belong to the document and have no parent until appended. Null for a name that
  // is no XML name.
  XmlNode createElement(std::string_view name);
  XmlNode createTextNode(std::string_view text);
  XmlNode createComment(std::string_view text);
  XmlNode createCDATASection(std::string_view text);
  XmlNode appendChild(const XmlNode& child) { return node().appendChild(child); }

  // Drops this handle; answers how many handles still share the document.
  long Release();

  // For the layer itself.
  const std::shared_ptr<qnxml::DocumentState>& state() const { return state_; }

 private:
  std::shared_ptr<qnxml::DocumentState> state_;
};
