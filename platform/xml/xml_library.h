#pragma once
// The layer's own view of libxml2: only the sources of platform/xml include this header.
#include <libxml/tree.h>

#include <cstdarg>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xml/xml_document.h"

namespace qnxml {

// Inputs past these no real document reaches.
constexpr std::size_t kMaxDocumentBytes = 64u << 20;
// Entity references may add this much text, plus as much as the document's own size.
constexpr std::size_t kMaxEntityExpansionFloor = 1u << 20;

// Initialises libxml2 and libxslt once for the process (an external entity loader that refuses
// everything, the XSLT security preferences) and once for each calling thread (error handlers
// that feed ErrorCapture instead of stderr).
void EnsureInitialized();

struct DocumentSettings {
  bool preserveWhiteSpace = false;
  bool validateOnParse = true;
  bool async = true;
  std::string selectionLanguage = "XPath";
  std::string selectionNamespacesText;
  std::vector<std::pair<std::string, std::string>> selectionNamespaces;  // prefix, URI
};

// One parsed tree. Nodes made by the document and never appended are freed with it.
struct XmlTree {
  XmlTree(xmlDocPtr d, std::shared_ptr<DocumentSettings> s) : doc(d), settings(std::move(s)) {}
  ~XmlTree();
  XmlTree(const XmlTree&) = delete;
  XmlTree& operator=(const XmlTree&) = delete;

  xmlDocPtr doc;
  std::shared_ptr<DocumentSettings> settings;
  std::vector<xmlNodePtr> created;
};

struct DocumentState {
  std::shared_ptr<DocumentSettings> settings;
  std::shared_ptr<XmlTree> tree;
  XmlParseError error;
};

// Parses with the safe options. encoding forces one (the declaration is ignored); null detects
// it from the bytes. Answers null with error filled on failure.
xmlDocPtr ParseSafely(std::string_view bytes, const char* encoding, XmlParseError& error);

// Removes the whitespace-only text nodes outside xml:space="preserve".
void DropWhitespaceText(xmlDocPtr doc);

// A document to run a transform on: a copy of the document a node belongs to, or a new
// document holding a copy of the node as its root, with the references to internal entities
// replaced by what they stand for. Null when the node cannot be copied.
xmlDocPtr CopyAsDocument(const XmlNode& node);

// Collects what libxml2 and libxslt report on this thread while it lives (captures nest).
struct ErrorCapture {
  ErrorCapture();
  ~ErrorCapture();
  ErrorCapture(const ErrorCapture&) = delete;
  ErrorCapture& operator=(const ErrorCapture&) = delete;

  static ErrorCapture* Current();
  // A refused access to a file, a URL or an external entity.
  static void NoteRefusal(std::string message);
  // The first few messages on one line; fallback when nothing was reported.
  std::string Summary(const std::string& fallback) const;

  ErrorCapture* previous;
  std::vector<std::string> messages;
  bool refused = false;
  bool hasParseError = false;
  XmlParseError parseError;  // the first error of a parse, when hasParseError
};

std::string ToString(const xmlChar* text);

}  // namespace qnxml
