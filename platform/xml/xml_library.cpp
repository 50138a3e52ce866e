/*
 * Sets up libxml2 and libxslt to refuse outside files and the network, parses within fixed bounds,
 * and collects what the libraries report. EnsureInitialized installs the callbacks, which find
 * their target through thread-local pointers set by ErrorCapture objects and by ParseSafely and
 * put back when those end. ParseSafely checks size and attribute counts before the parser runs,
 * entity growth while it runs and nesting afterwards, then answers a tree or a filled-in error.
 * The remaining functions work on finished trees: they drop blank text, free a tree with its loose
 * nodes, or copy a node into a document of its own.
 */
#include "platform/xml/xml_library.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>

#include <climits>
#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/text_encoding.h"
#include "platform/xml/document_bounds.h"
#include "platform/xml/entity_expansion.h"

namespace qnxml {
namespace {

// The innermost capture on this thread. While it is null the handlers drop what they are told.
thread_local ErrorCapture* tCurrent = nullptr;

const char* const kTooManyAttributes =
    "A start tag of the document carries more than 512 attributes and namespace declarations.";

// libxml2 keeps entity references in the tree but still expands them into attribute values,
// and `text` expands them again: every reference draws its full expansion from this budget.
struct EntityBudget {
  // Set once for each parse by ParseSafely; used only grows and is compared with it after every
  // entity lookup.
  size_t limit = 0;
  size_t used = 0;
  // Each entity is measured once, so a chain of entities that each name the next one several times
  // costs no repeated work.
  std::unordered_map<xmlEntityPtr, size_t> sizes;
  // The entities being measured right now; meeting one of them again means a loop.
  std::unordered_set<xmlEntityPtr> open;
  std::unordered_set<xmlEntityPtr> tagsChecked;  // entities whose start tags were counted
};
thread_local EntityBudget* tBudget = nullptr;
// Stands for a size without bound, and AddCapped never leaves it once it is reached.
constexpr size_t kOverBudget = static_cast<size_t>(-1);

// Compares by subtraction because a + b could wrap round to a small number and pass the limit.
size_t AddCapped(size_t a, size_t b) { return a > kOverBudget - b ? kOverBudget : a + b; }

// The length of the entity's replacement text with the references inside it expanded.
size_t ExpandedSize(xmlDocPtr doc, xmlEntityPtr entity, EntityBudget& budget, int depth) {
  auto known = budget.sizes.find(entity);
  if (known != budget.sizes.end()) return known->second;
  // For an entity a whose text is "&a;", the inner call ends here and the outer one stores the
  // capped size for a.
  if (depth > 40 || budget.open.count(entity)) return kOverBudget;  // a loop, or absurd nesting
  budget.open.insert(entity);
  size_t size = 0;
  const std::string content = ToString(entity->content);
  for (size_t i = 0; i < content.size() && size != kOverBudget; ++i) {
    size_t end = content[i] == '&' ? content.find(';', i) : std::string::npos;
    // A character reference is counted as written, so "&#65;" adds 5. The index i + 1 is valid
    // because a semicolon was found after i.
    if (end == std::string::npos || content[i + 1] == '#') {
      size = AddCapped(size, 1);
      continue;
    }
    std::string name = content.substr(i + 1, end - i - 1);
    const xmlChar* key = reinterpret_cast<const xmlChar*>(name.c_str());
    xmlEntityPtr inner = xmlGetPredefinedEntity(key) ? nullptr : xmlGetDocEntity(doc, key);
    // A declared internal entity adds its expanded size, any other name the length of the
    // reference itself. With b ten characters long, "x&b;y" gives 1 + 10 + 1 = 12, while "&lt;"
    // adds 4.
    size = AddCapped(size, inner && inner->etype == XML_INTERNAL_GENERAL_ENTITY
                               ? ExpandedSize(doc, inner, budget, depth + 1)
                               : end - i + 1);
    // Stands on the semicolon; the loop's own step moves past it.
    i = end;
  }
  budget.open.erase(entity);
  budget.sizes[entity] = size;
  return size;
}

// Stops the parser from inside a callback. The refused flag is what ParseSafely relies on to
// reject the tree, while the error is recorded only if none came before, so that the first cause
// is the one reported.
void RefuseParse(xmlParserCtxtPtr parser, const std::string& reason) {
  if (ErrorCapture* capture = tCurrent) {
    capture->refused = true;
    if (!capture->hasParseError) {
      capture->hasParseError = true;
      capture->parseError.errorCode = XML_ERR_USER_STOP;
      capture->parseError.reason = reason;
      capture->parseError.line = parser->input ? parser->input->line : 0;
      capture->parseError.linepos = parser->input ? parser->input->col : 0;
    }
  }
  xmlStopParser(parser);
}

// libxml2 ends its messages with a line end; "a\nb\n" becomes "a b".
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void OnGenericError(void*, const char* format, ...) {
  ErrorCapture* capture = tCurrent;
  if (!capture) return;
  va_list args;
  va_start(args, format);
  // A longer piece is cut to 1023 characters, and vsnprintf still ends it with a NUL.
  char buffer[1024];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // libxslt reports a message in pieces; a piece without its line end continues the last one.
  if (!capture->messages.empty() && !capture->messages.back().empty() &&
      capture->messages.back().back() != '\n')
    capture->messages.back() += buffer;
  else
    capture->messages.emplace_back(buffer);
}

void OnStructuredError(void*, xmlErrorPtr error) {
  ErrorCapture* capture = tCurrent;
  // Warnings are left out, since any recorded error would be taken for the cause of a failure.
  if (!capture || !error || error->level < XML_ERR_ERROR) return;
  std::string reason = OneLine(error->message ? error->message : "");
  if (error->code == XML_ERR_ENTITYREF_SEMICOL_MISSING) reason = "A semi colon character was expected.";
  capture->messages.push_back(reason);
  if (capture->hasParseError) return;
  capture->hasParseError = true;
  // An errorCode of 0 tells callers that the load succeeded, so an error without a code gets -1.
  capture->parseError.errorCode = error->code ? error->code : -1;
  capture->parseError.reason = reason;
  capture->parseError.line = error->line;
  // For parser errors libxml2 keeps the column in int2.
  capture->parseError.linepos = error->int2;
}

// External entities are never read: the document comes from a page or a service.
xmlEntityPtr GetEntityRefusingExternal(void* context, const xmlChar* name) {
  // ParseSafely puts this in place of the parser's own lookup. Returning null alone would only
  // look like an undeclared entity, so each refusal goes through RefuseParse as well.
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  xmlEntityPtr entity = xmlSAX2GetEntity(context, name);
  if (!entity) return nullptr;
  if (entity->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY ||
      entity->etype == XML_EXTERNAL_GENERAL_UNPARSED_ENTITY) {
    RefuseParse(parser, "The external entity '" + ToString(name) + "' is not allowed.");
    return nullptr;
  }
  if (EntityBudget* budget = tBudget) {
    // The full size is charged at every lookup, not just the first. With a limit of 1,058,576, an
    // entity of 2,000 characters passes 529 times and is refused at the 530th.
    budget->used = AddCapped(budget->used, ExpandedSize(parser->myDoc, entity, *budget, 0));
    if (budget->used > budget->limit) {
      RefuseParse(parser, "The entities of the document expand beyond the allowed size.");
      return nullptr;
    }
    // The replacement text is parsed as markup where the reference stands.
    if (budget->tagsChecked.insert(entity).second &&
        !AttributeCountsWithinLimit(ToString(entity->content))) {
      RefuseParse(parser, kTooManyAttributes);
      return nullptr;
    }
  }
  return entity;
}

// Answering null makes the load fail, and the noted refusal makes ParseSafely reject the document
// even if the parser carries on without the resource.
xmlParserInputPtr RefuseEveryLoad(const char* url, const char*, xmlParserCtxtPtr) {
  ErrorCapture::NoteRefusal(std::string("Loading \"") + (url ? url : "") + "\" is not allowed.");
  return nullptr;
}

// To libxslt 0 means forbidden, and every path answers it. The paths differ in what follows: the
// first two stay silent and let the transformation go on, the last records the refusal and stops
// it.
int RefuseAccess(xsltSecurityPrefsPtr, xsltTransformContextPtr context, const char* value) {
  // document('') names the stylesheet itself, which libxslt then serves from memory.
  if (value == nullptr || *value == 0) return 0;
  if (context && context->style && context->style->doc && context->style->doc->URL &&
      xmlStrEqual(context->style->doc->URL, reinterpret_cast<const xmlChar*>(value)))
    return 0;
  ErrorCapture::NoteRefusal(std::string("Access to \"") + value + "\" is not allowed.");
  if (context) context->state = XSLT_STATE_STOPPED;
  return 0;
}

void InitializeProcess() {
  xmlInitParser();
  // Read by every parser as its nesting limit; the refusal is worded in ParseSafely.
  xmlParserMaxDepth = kMaxElementDepth;
  xmlSetExternalEntityLoader(RefuseEveryLoad);
  xsltSetGenericErrorFunc(nullptr, OnGenericError);
  // Never freed here, because libxslt keeps the pointer as the default for later transformations.
  xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
  for (xsltSecurityOption option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE,
                                    XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
                                    XSLT_SECPREF_WRITE_NETWORK})
    xsltSetSecurityPrefs(prefs, option, RefuseAccess);
  xsltSetDefaultSecurityPrefs(prefs);
}

// libxml2 keeps its error handlers and parser defaults per thread.
void InitializeThread() {
  xmlSetGenericErrorFunc(nullptr, OnGenericError);
  xmlSetStructuredErrorFunc(nullptr, OnStructuredError);
  xmlSubstituteEntitiesDefault(0);
  xmlLoadExtDtdDefaultValue = 0;
}

// The source line holding the error, made valid UTF-8 whatever the input's encoding.
void FillSourceLine(std::string_view text, XmlParseError& error) {
  // No line is known, so there is no source text to show and no offset to compute.
  if (error.line <= 0) {
    error.filepos = -1;
    return;
  }
  size_t start = 0;
  for (long line = 1; line < error.line && start < text.size(); ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      // A line past the end of the text gives an empty source line and an offset at the end.
      start = text.size();
      break;
    }
    start = end + 1;
  }
  size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  std::string_view source = text.substr(start, end - start);
  if (!source.empty() && source.back() == '\r') source.remove_suffix(1);
  error.srcText = IsValidUtf8(source) ? std::string(source) : Utf16ToUtf8(Utf8ToUtf16(source));
  // linepos counts characters; filepos counts bytes.
  size_t offset = 0;
  for (long column = 1; column < error.linepos && offset < source.size(); ++column) {
    int length = Utf8SequenceLength(source.substr(offset));
    // A byte that starts no character counts as one column, so the loop moves on in any input.
    offset += length > 0 ? static_cast<size_t>(length) : 1;
  }
  error.filepos = static_cast<long>(start + offset);
}

// libxml2 stops at its nesting limit with an internal error of its own words.
bool IsDepthRefusal(const ErrorCapture& capture) {
  // The code is shared with other internal errors, so the wording has to decide. Should the
  // wording differ, the document is still refused, only with the library's own reason.
  return capture.hasParseError && capture.parseError.errorCode == XML_ERR_INTERNAL_ERROR &&
         capture.parseError.reason.rfind("Excessive depth in document", 0) == 0;
}

// Null and empty text count as blank too.
bool IsBlank(const xmlChar* text) {
  if (!text) return true;
  for (; *text; ++text)
    if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
  return true;
}

}  // namespace

void EnsureInitialized() {
  static std::once_flag once;
  // Other threads wait here until the process setup is done, so the setup of a thread always comes
  // after it.
  std::call_once(once, InitializeProcess);
  thread_local bool threadReady = false;
  if (!threadReady) {
    InitializeThread();
    threadReady = true;
  }
}

std::string ToString(const xmlChar* text) {
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// Captures nest like a stack through previous. They must end in reverse order on the thread that
// made them, so keep them as local variables.
ErrorCapture::ErrorCapture() : previous(tCurrent) { tCurrent = this; }
ErrorCapture::~ErrorCapture() { tCurrent = previous; }
ErrorCapture* ErrorCapture::Current() { return tCurrent; }

void ErrorCapture::NoteRefusal(std::string message) {
  if (ErrorCapture* capture = tCurrent) {
    capture->refused = true;
    // First, and closed, so that what libxslt reports next stays a message of its own.
    capture->messages.insert(capture->messages.begin(), std::move(message) + "\n");
  }
}

// Joins the first three messages that are not blank; "a\n", "" and "b\n" give "a b".
std::string ErrorCapture::Summary(const std::string& fallback) const {
  std::string summary;
  int taken = 0;
  for (const std::string& message : messages) {
    std::string line = OneLine(message);
    if (line.empty()) continue;
    if (!summary.empty()) summary += ' ';
    summary += line;
    if (++taken == 3) break;
  }
  return summary.empty() ? fallback : summary;
}

XmlTree::~XmlTree() {
  for (xmlNodePtr node : created)
    if (node->parent == nullptr) xmlFreeNode(node);
  // Comes last because xmlFreeNode consults the dictionary of the node's document to tell which
  // strings to free.
  if (doc) xmlFreeDoc(doc);
}

// The caller owns the returned document and frees it with xmlFreeDoc. On null, error is filled in;
// a null encoding leaves detection to the parser.
xmlDocPtr ParseSafely(std::string_view bytes, const char* encoding, XmlParseError& error) {
  EnsureInitialized();
  error = XmlParseError();
  // This bound also keeps the size within int for the call to xmlCtxtReadMemory below.
  if (bytes.size() > kMaxDocumentBytes) {
    error.errorCode = XML_ERR_USER_STOP;
    error.reason = "The document is larger than 64 MiB.";
    error.filepos = -1;
    return nullptr;
  }
  if (!AttributeCountsWithinLimit(bytes)) {
    error.errorCode = XML_ERR_USER_STOP;
    error.reason = kTooManyAttributes;
    error.filepos = -1;
    return nullptr;
  }
  ErrorCapture capture;
  EntityBudget budget;
  // A document of 10,000 bytes may expand by 1,048,576 + 10,000 = 1,058,576 characters.
  budget.limit = kMaxEntityExpansionFloor + bytes.size();
  EntityBudget* outerBudget = tBudget;
  tBudget = &budget;
  // Puts the outer budget back on every return, including the one for lack of memory; otherwise
  // tBudget would point at a dead local.
  struct Restore {
    EntityBudget* outer;
    ~Restore() { tBudget = outer; }
  } restore{outerBudget};
  xmlParserCtxtPtr parser = xmlNewParserCtxt();
  if (!parser) {
    error.errorCode = XML_ERR_NO_MEMORY;
    error.reason = "Out of memory.";
    error.filepos = -1;
    return nullptr;
  }
  // Only possible now, because creating the context fills in its default handlers.
  parser->sax->getEntity = GetEntityRefusingExternal;
  // Never XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_HUGE: those read outside files or lift
  // the limits on depth and entity expansion.
  int options = XML_PARSE_NONET;
  if (encoding) options |= XML_PARSE_IGNORE_ENC;
  xmlDocPtr doc = xmlCtxtReadMemory(parser, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                    encoding, options);
  // One test is not enough: an undeclared prefix clears only nsWellFormed, and a refusal noted by
  // a callback may clear neither flag.
  bool sound = doc && parser->wellFormed && parser->nsWellFormed && !capture.refused;
  const bool tooDeep = !sound && IsDepthRefusal(capture);
  xmlFreeParserCtxt(parser);
  // The parser counts the levels inside an entity apart from those around its reference, and
  // lets one level past its limit through.
  if (tooDeep || (sound && NestingDepth(doc) > kMaxElementDepth)) {
    sound = false;
    // Saved before the error is reset. Only a stop by the parser itself has a position; when the
    // finished tree proves too deep, the line stays 0 and FillSourceLine sets filepos to -1.
    const long line = capture.parseError.line, column = capture.parseError.linepos;
    capture.hasParseError = true;
    capture.parseError = XmlParseError();
    capture.parseError.errorCode = XML_ERR_USER_STOP;
    capture.parseError.reason = kTooDeep;
    if (tooDeep) {
      capture.parseError.line = line;
      capture.parseError.linepos = column;
    }
  }
  if (sound) return doc;
  // A namespace error or the depth check can leave a complete tree that nobody else would free.
  if (doc) xmlFreeDoc(doc);
  if (capture.hasParseError) {
    error = capture.parseError;
  } else {
    // Reached when a refusal was noted as a message without a parse error, or when nothing was
    // reported at all.
    error.errorCode = XML_ERR_INTERNAL_ERROR;
    error.reason = capture.Summary("The document could not be parsed.");
  }
  FillSourceLine(bytes, error);
  return nullptr;
}

void DropWhitespaceText(xmlDocPtr doc) {
  xmlNodePtr node = doc ? doc->children : nullptr;
  while (node) {
    // The next node is found before this one may be freed. Walking by links instead of recursion
    // keeps deep trees off the stack.
    xmlNodePtr next = nullptr;
    // Only elements are entered: the children of an entity reference belong to the entity's
    // declaration, which other references share.
    if (node->type == XML_ELEMENT_NODE && node->children) {
      next = node->children;
    } else {
      for (xmlNodePtr up = node; up && up != reinterpret_cast<xmlNodePtr>(doc); up = up->parent) {
        if (up->next) {
          next = up->next;
          break;
        }
      }
    }
    // CDATA sections have a type of their own and stay. A result of 1 means that
    // xml:space="preserve" is in force for the parent.
    if (node->type == XML_TEXT_NODE && IsBlank(node->content) &&
        xmlNodeGetSpacePreserve(node->parent) != 1) {
      xmlUnlinkNode(node);
      xmlFreeNode(node);
    }
    node = next;
  }
}

// The caller owns the result. Only a document or an element can be copied; an attribute, a
// namespace, a text node or a null node gives null.
xmlDocPtr CopyAsDocument(const XmlNode& node) {
  xmlNodePtr raw = node.raw();
  if (!raw || node.rawNamespace()) return nullptr;
  if (raw->type == XML_DOCUMENT_NODE) {
    xmlDocPtr doc = xmlCopyDoc(reinterpret_cast<xmlDocPtr>(raw), 1);
    ExpandEntityReferences(doc, reinterpret_cast<xmlDocPtr>(raw));
    return doc;
  }
  if (raw->type != XML_ELEMENT_NODE) return nullptr;
  xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  if (!doc) return nullptr;
  xmlNodePtr copy = xmlDocCopyNode(raw, doc, 1);
  if (!copy) {
    xmlFreeDoc(doc);
    return nullptr;
  }
  xmlDocSetRootElement(doc, copy);
  // Needs the root in place, because the walk starts at the document's children. The entities are
  // looked up in the source document, since the new one declares none.
  ExpandEntityReferences(doc, raw->doc);
  return doc;
}

}  // namespace qnxml
