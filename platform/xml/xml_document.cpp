/*
 * Turns text, bytes or a local file into a libxml2 tree kept in a shared state, and hands out
 * nodes of that tree. A file goes from load to loadBytes, which decodes UTF-16 itself and sends
 * the rest to ParseSafely as it stands. Install or Refuse ends a load that got that far, and both
 * put a new tree in the state. The settings object is passed on to each new tree, so settings last
 * from one load to the next. A null handle answers false, empty or null values until Create gives
 * it a state.
 */
#include "platform/xml/xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "platform/system/file_handle.h"
#include "platform/text_encoding.h"
#include "platform/xml/xml_library.h"

using qnxml::DocumentSettings;
using qnxml::DocumentState;
using qnxml::XmlTree;

namespace {

// The pointer is good only while the string lives unchanged, and libxml2 reads it up to the first
// NUL.
const xmlChar* X(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// Gives the state a tree even when a load fails: documentElement, node and the create methods
// dereference state_->tree without testing it.
std::shared_ptr<XmlTree> EmptyTree(const std::shared_ptr<DocumentSettings>& settings) {
  return std::make_shared<XmlTree>(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")), settings);
}

// Parses "xmlns:p='uri' xmlns:q=\"uri\"" (the default namespace cannot bind an XPath prefix).
bool ParseSelectionNamespaces(std::string_view text,
                              std::vector<std::pair<std::string, std::string>>& out) {
  // A false return can leave the declarations read so far in out, which is why setProperty parses
  // into a local vector and moves it over only on success.
  out.clear();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  };
  // An empty or blank text never enters the loop and answers true with no bindings, which is how a
  // caller clears them.
  for (skipBlanks(); i < text.size(); skipBlanks()) {
    if (text.substr(i, 6) != "xmlns:") return false;
    i += 6;
    size_t equals = text.find('=', i);
    if (equals == std::string_view::npos) return false;
    std::string prefix(text.substr(i, equals - i));
    // The 0 allows no blanks around the name, so "xmlns:p ='u'" is malformed.
    if (prefix.empty() || xmlValidateNCName(X(prefix), 0) != 0) return false;
    i = equals + 1;
    if (i >= text.size() || (text[i] != '\'' && text[i] != '"')) return false;
    // The search is for the same quote that opened the value, so the other kind may stand inside
    // it. In "xmlns:p='u'" the quotes are at 8 and 10, the URI is the one character at 9, and
    // reading goes on at 11.
    size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos) return false;
    out.emplace_back(prefix, std::string(text.substr(i + 1, close - i - 1)));
    i = close + 1;
  }
  return true;
}

// Takes ownership of doc. A null doc means ParseSafely has already filled in state.error, so only
// the tree is replaced here.
bool Install(DocumentState& state, xmlDocPtr doc) {
  if (!doc) {
    state.tree = EmptyTree(state.settings);
    return false;
  }
  // The setting is read at this moment, so a later change leaves the loaded tree as it is.
  if (!state.settings->preserveWhiteSpace) qnxml::DropWhitespaceText(doc);
  state.tree = std::make_shared<XmlTree>(doc, state.settings);
  return true;
}

// For loads given up before the parser runs. The whole error is reset first so that no line or
// source text of an earlier load remains; the answer is false so that callers can return it
// directly.
bool Refuse(DocumentState& state, std::string reason) {
  state.error = XmlParseError();
  state.error.errorCode = XML_ERR_USER_STOP;
  state.error.reason = std::move(reason);
  state.error.filepos = -1;
  state.tree = EmptyTree(state.settings);
  return false;
}

}  // namespace

XmlDocument XmlDocument::Create() {
  qnxml::EnsureInitialized();
  XmlDocument document;
  // The settings must exist before the tree, which takes a share of them.
  document.state_ = std::make_shared<DocumentState>();
  document.state_->settings = std::make_shared<DocumentSettings>();
  document.state_->tree = EmptyTree(document.state_->settings);
  return document;
}

void XmlDocument::setPreserveWhiteSpace(bool on) { if (state_) state_->settings->preserveWhiteSpace = on; }
bool XmlDocument::preserveWhiteSpace() const { return state_ && state_->settings->preserveWhiteSpace; }
void XmlDocument::setValidateOnParse(bool on) { if (state_) state_->settings->validateOnParse = on; }
bool XmlDocument::validateOnParse() const { return state_ && state_->settings->validateOnParse; }
void XmlDocument::setAsync(bool on) { if (state_) state_->settings->async = on; }
bool XmlDocument::async() const { return state_ && state_->settings->async; }

bool XmlDocument::setProperty(std::string_view name, std::string_view value) {
  if (!state_) return false;
  DocumentSettings& settings = *state_->settings;
  if (name == "SelectionLanguage") {
    if (value != "XPath" && value != "XSLPattern") return false;
    settings.selectionLanguage = std::string(value);
    return true;
  }
  if (name == "SelectionNamespaces") {
    std::vector<std::pair<std::string, std::string>> parsed;
    if (!ParseSelectionNamespaces(value, parsed)) return false;
    settings.selectionNamespaces = std::move(parsed);
    settings.selectionNamespacesText = std::string(value);
    return true;
  }
  return false;
}

std::string XmlDocument::getProperty(std::string_view name) const {
  if (!state_) return {};
  if (name == "SelectionLanguage") return state_->settings->selectionLanguage;
  if (name == "SelectionNamespaces") return state_->settings->selectionNamespacesText;
  return {};
}

bool XmlDocument::loadXML(std::string_view utf8) {
  if (!state_) return false;
  // libxml2 would report the character as out of range; the caller's text may have been cut there
  // on its way, so the reason says what was found.
  size_t nul = utf8.find('\0');
  if (nul != std::string_view::npos)
    return Refuse(*state_, "The text holds a NUL character (at byte " + std::to_string(nul) +
                               "), which XML does not allow.");
  // Naming the encoding makes the parser ignore the one in the XML declaration, which need not fit
  // text that is already UTF-8.
  return Install(*state_, qnxml::ParseSafely(utf8, "UTF-8", state_->error));
}

bool XmlDocument::loadXML(std::u16string_view text) { return loadXML(Utf16ToUtf8(text)); }

bool XmlDocument::loadBytes(std::string_view bytes) {
  if (!state_) return false;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    // Checked before the conversion allocates anything. ParseSafely measures the UTF-8 form again,
    // since a character such as U+4E2D grows from two bytes to three.
    if (bytes.size() > qnxml::kMaxDocumentBytes) return Refuse(*state_, "The document is larger than 64 MiB.");
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    // Starts after the two mark bytes and takes the low byte first: 41 00 gives U+0041.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                    static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (bytes.size() % 2 != 0) wide += u'\uFFFD';  // a lone last byte
    return loadXML(std::u16string_view(wide));
  }
  return Install(*state_, qnxml::ParseSafely(bytes, nullptr, state_->error));
}

bool XmlDocument::load(std::string_view path) {
  if (!state_) return false;
  std::string file(path);
  if (file.rfind("file://", 0) == 0) {
    file.erase(0, 7);
    if (file.rfind("localhost/", 0) == 0) file.erase(0, 9);
  } else if (file.find("://") != std::string::npos) {
    return Refuse(*state_, "Only local files can be loaded: " + std::string(path));
  }
  // Regular files only, opened without waiting: a named pipe or a device would never end.
  FileHandle in = FileHandle::OpenForReading(file);
  if (!in.IsValid()) return Refuse(*state_, "The file cannot be read: " + std::string(path));
  // Read in pieces: files of /proc tell no size.
  std::string bytes;
  char piece[65536];
  for (;;) {
    std::int64_t n = in.Read(piece, sizeof piece);
    if (n < 0) return Refuse(*state_, "The file cannot be read: " + std::string(path));
    bytes.append(piece, static_cast<size_t>(n));
    // Tested after each piece, so an endless source is given up at most one piece past the limit.
    if (bytes.size() > qnxml::kMaxDocumentBytes) return Refuse(*state_, "The document is larger than 64 MiB.");
    // A short piece counts as the end. A file of exactly 65536 bytes takes a second read, which
    // gives 0.
    if (n < static_cast<std::int64_t>(sizeof piece)) break;
  }
  return loadBytes(bytes);
}

const XmlParseError& XmlDocument::parseError() const {
  // A null handle needs an object that outlives the call, because a reference is returned.
  static const XmlParseError none;
  return state_ ? state_->error : none;
}

XmlNode XmlDocument::documentElement() const {
  if (!state_) return {};
  return XmlNode(state_->tree, xmlDocGetRootElement(state_->tree->doc));
}

XmlNode XmlDocument::node() const {
  if (!state_) return {};
  return XmlNode(state_->tree, reinterpret_cast<xmlNodePtr>(state_->tree->doc));
}

namespace {

// Freeing the document does not reach a node that has no parent, so the tree records it for its
// destructor.
XmlNode Adopt(const std::shared_ptr<XmlTree>& tree, xmlNodePtr node) {
  if (!node) return {};
  tree->created.push_back(node);
  return XmlNode(tree, node);
}

}  // namespace

XmlNode XmlDocument::createElement(std::string_view name) {
  if (!state_) return {};
  std::string qualified(name);
  if (xmlValidateQName(X(qualified), 0) != 0) return {};
  return Adopt(state_->tree, xmlNewDocNode(state_->tree->doc, nullptr, X(qualified), nullptr));
}

XmlNode XmlDocument::createTextNode(std::string_view text) {
  if (!state_) return {};
  return Adopt(state_->tree, xmlNewDocTextLen(state_->tree->doc, reinterpret_cast<const xmlChar*>(text.data()),
                                              static_cast<int>(text.size())));
}

XmlNode XmlDocument::createComment(std::string_view text) {
  if (!state_) return {};
  // The temporary string lives until the call ends, and libxml2 copies the text.
  return Adopt(state_->tree, xmlNewDocComment(state_->tree->doc, X(std::string(text))));
}

XmlNode XmlDocument::createCDATASection(std::string_view text) {
  if (!state_) return {};
  return Adopt(state_->tree, xmlNewCDataBlock(state_->tree->doc, reinterpret_cast<const xmlChar*>(text.data()),
                                              static_cast<int>(text.size())));
}

long XmlDocument::Release() {
  // Counted before the reset, less this handle: with three handles the answer is 2.
  long remaining = state_ ? state_.use_count() - 1 : 0;
  state_.reset();
  return remaining;
}
