/*
 * Compiles an XSLT stylesheet with libxslt and runs it over documents, leaving the result as UTF-8
 * text. setStylesheet has to succeed first; createProcessor then gives the processor a share of
 * the compiled stylesheet, the processor gathers input and parameters, and transform() turns them
 * into output_ or error_. Stylesheet and input are both copied beforehand, so the caller's trees
 * stay as they were. A refusal noted in ErrorCapture fails the compile or the run, and a time
 * limit is watched through libxslt's debugger hook.
 */
#include "platform/xml/xsl_template.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include "platform/xml/xml_library.h"

namespace qnxml {

// Shared by a template and the processors it made, so the stylesheet is freed with the last of
// them. xsltFreeStylesheet also frees the document it was compiled from.
struct CompiledStylesheet {
  explicit CompiledStylesheet(xsltStylesheetPtr s) : style(s) {}
  ~CompiledStylesheet() { xsltFreeStylesheet(style); }
  CompiledStylesheet(const CompiledStylesheet&) = delete;
  CompiledStylesheet& operator=(const CompiledStylesheet&) = delete;
  xsltStylesheetPtr style;
};

}  // namespace qnxml

namespace {

// The output is handed out as text inside the program, which is UTF-8.
void ForceUtf8Output(xsltStylesheetPtr style) {
  if (style->encoding && xmlStrcasecmp(style->encoding, reinterpret_cast<const xmlChar*>("UTF-8")) == 0)
    return;
  // libxslt frees this field with the stylesheet, so the new value has to come from libxml2's
  // allocator. A null encoding takes this path too.
  xmlFree(style->encoding);
  style->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
}

// The time limit of a run, checked at the instructions libxslt reports to a debugger: a run
// with a limit counts as debugged (its context alone), and the handler stops it once the
// deadline has passed.
struct RunLimit {
  std::chrono::steady_clock::time_point deadline;
  unsigned instructions = 0;
  bool passed = false;
};

void OnInstruction(xmlNodePtr, xmlNodePtr, xsltTemplatePtr, xsltTransformContextPtr context) {
  auto* limit = context ? static_cast<RunLimit*>(context->_private) : nullptr;
  // The low six bits are zero at each 64th instruction, so the clock is read at 64, 128 and so on,
  // not at 1 to 63.
  if (!limit || limit->passed || (++limit->instructions & 0x3F) != 0) return;
  if (std::chrono::steady_clock::now() < limit->deadline) return;
  // Lets transform() tell a passed deadline from other failures.
  limit->passed = true;
  context->state = XSLT_STATE_STOPPED;
  context->debugStatus = XSLT_DEBUG_QUIT;
}
// libxslt takes the three callbacks as a set. The 0 says that no call was recorded, so there is no
// return to report.
int OnTemplateCall(xsltTemplatePtr, xmlNodePtr) { return 0; }
void OnTemplateReturn() {}

// The callbacks are global to libxslt, so the local static registers them once even when threads
// meet here. The limit itself travels in the _private field of its own context.
void InstallLimitHandler() {
  static const bool installed = [] {
    void* callbacks[] = {reinterpret_cast<void*>(&OnInstruction), reinterpret_cast<void*>(&OnTemplateCall),
                         reinterpret_cast<void*>(&OnTemplateReturn)};
    return xsltSetDebuggerCallbacks(3, callbacks) == 0;
  }();
  (void)installed;
}

struct DocumentOwner {
  explicit DocumentOwner(xmlDocPtr d) : doc(d) {}
  ~DocumentOwner() { if (doc) xmlFreeDoc(doc); }
  DocumentOwner(const DocumentOwner&) = delete;
  DocumentOwner& operator=(const DocumentOwner&) = delete;
  xmlDocPtr doc;
};

}  // namespace

XslTemplate XslTemplate::Create() {
  qnxml::EnsureInitialized();
  XslTemplate xslt;
  xslt.created_ = true;
  return xslt;
}

bool XslTemplate::setStylesheet(const XmlNode& stylesheet, std::string* error) {
  // Dropped up front, so a failed call leaves no stylesheet here; processors made earlier keep
  // their share.
  compiled_.reset();
  if (!created_) return false;
  // Compiling strips and rewrites the tree, so it works on a copy.
  xmlDocPtr copy = qnxml::CopyAsDocument(stylesheet);
  if (!copy) {
    if (error) *error = "The stylesheet is no document or element.";
    return false;
  }
  qnxml::ErrorCapture capture;
  xsltStylesheetPtr style = xsltParseStylesheetDoc(copy);
  // A refused access fails the compile even when libxslt still returned a stylesheet.
  if (!style || style->errors != 0 || capture.refused) {
    if (style)
      xsltFreeStylesheet(style);  // owns the copy
    else
      xmlFreeDoc(copy);
    if (error) *error = capture.Summary("The document is no XSLT stylesheet.");
    return false;
  }
  ForceUtf8Output(style);
  compiled_ = std::make_shared<qnxml::CompiledStylesheet>(style);
  return true;
}

XslProcessor XslTemplate::createProcessor() const {
  XslProcessor processor;
  processor.compiled_ = compiled_;
  return processor;
}

long XslTemplate::Release() {
  long remaining = compiled_ ? compiled_.use_count() - 1 : 0;
  compiled_.reset();
  created_ = false;
  return remaining;
}

// A repeated name replaces its value: n=1 and then n=2 leaves the one pair n=2. Names must be
// without a prefix, and a namespace is refused.
bool XslProcessor::addParameter(std::string_view name, std::string_view value, std::string_view namespaceURI) {
  if (!compiled_ || !namespaceURI.empty()) return false;
  std::string parameter(name);
  if (xmlValidateNCName(reinterpret_cast<const xmlChar*>(parameter.c_str()), 0) != 0) return false;
  for (auto& [existing, text] : parameters_)
    if (existing == parameter) {
      text = std::string(value);
      return true;
    }
  parameters_.emplace_back(parameter, std::string(value));
  return true;
}

void XslProcessor::setInput(const XmlNode& input) { input_ = input; }

bool XslProcessor::transform() {
  qnxml::EnsureInitialized();
  output_.clear();
  error_.clear();
  if (!compiled_) {
    error_ = "No stylesheet was given.";
    return false;
  }
  // The transform may strip whitespace from its source, so it runs over a copy.
  DocumentOwner source(qnxml::CopyAsDocument(input_));
  if (!source.doc) {
    error_ = "No input document was given.";
    return false;
  }
  qnxml::ErrorCapture capture;
  xsltStylesheetPtr style = compiled_->style;
  xsltTransformContextPtr context = xsltNewTransformContext(style, source.doc);
  if (!context) {
    error_ = "Out of memory.";
    return false;
  }
  xsltSetCtxtSecurityPrefs(xsltGetDefaultSecurityPrefs(), context);
  // Document order numbered once, as an undebugged run has it, for the node-set sorts.
  xmlXPathOrderDocElems(source.doc);
  // Declared outside the branch because the context may point to it until it is freed.
  RunLimit limit;
  if (timeLimit_.count() > 0) {
    InstallLimitHandler();
    limit.deadline = std::chrono::steady_clock::now() + timeLimit_;
    context->_private = &limit;
    context->debugStatus = XSLT_DEBUG_CONT;
  }
  // Names and values alternate and a null closes the list, so two parameters make five pointers.
  // They borrow from parameters_, which must stay unchanged while they are in use.
  std::vector<const char*> parameters;
  for (const auto& [name, value] : parameters_) {
    parameters.push_back(name.c_str());
    parameters.push_back(value.c_str());
  }
  parameters.push_back(nullptr);
  // Quoted: a value is a string, never an expression.
  bool sound = xsltQuoteUserParams(context, parameters.data()) == 0;
  xmlDocPtr result = sound ? xsltApplyStylesheetUser(style, source.doc, nullptr, nullptr, nullptr, context)
                           : nullptr;
  // libxslt can return a partial result after an error or a stop, so the state counts as well, and
  // it is read before the context is freed.
  sound = result && !capture.refused && context->state != XSLT_STATE_ERROR &&
          context->state != XSLT_STATE_STOPPED;
  xsltFreeTransformContext(context);
  if (sound) {
    xmlChar* text = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&text, &length, result, style) == 0) {
      // An empty result saves successfully with a null text; output_ then stays empty and the run
      // still succeeds.
      if (text) output_.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
    } else {
      sound = false;
    }
    xmlFree(text);
  }
  if (result) xmlFreeDoc(result);
  if (!sound) {
    output_.clear();
    error_ = limit.passed ? "The transformation took longer than it may and was stopped."
                          : capture.Summary("The transformation failed.");
  }
  return sound;
}

// The answer counts the templates and processors that still share the stylesheet. output_ and
// error_ are not cleared, so they keep what the last run left.
long XslProcessor::Release() {
  long remaining = compiled_ ? compiled_.use_count() - 1 : 0;
  compiled_.reset();
  input_ = XmlNode();
  parameters_.clear();
  return remaining;
}
