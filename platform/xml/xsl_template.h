#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xml/xml_node.h"

namespace qnxml {
struct CompiledStylesheet;
}

// Every transformation runs with reading and writing files, creating folders and network
// access forbidden: document() of anything but the stylesheet itself, xsl:import and
// xsl:include of other files, and every output document are refused, and a refusal fails the
// transform. EXSLT is not registered. Parameters are string values, never evaluated as
// expressions. References to internal entities, in the stylesheet and in the source, count as
// the text and markup they stand for. The output is the serialised result tree as the
// stylesheet's xsl:output asks, always encoded as UTF-8.

class XslProcessor;

// A compiled stylesheet; copies share it. A default-constructed handle is null.
class XslTemplate {
 public:
  static XslTemplate Create();
  explicit operator bool() const { return created_; }

  // Compiles a copy of the stylesheet (a document or its root element). False with a reason in
  // error when it is no XSLT stylesheet.
  bool setStylesheet(const XmlNode& stylesheet, std::string* error = nullptr);
  // Null when no stylesheet was compiled.
  XslProcessor createProcessor() const;

  long Release();

 private:
  friend class XslProcessor;
  bool created_ = false;
  std::shared_ptr<qnxml::CompiledStylesheet> compiled_;
};

// One run of a template: parameters, input, transform, output.
class XslProcessor {
 public:
  XslProcessor() = default;
  explicit operator bool() const { return compiled_ != nullptr; }

  // A top-level xsl:param of that name gets value as a string. namespaceURI must be empty.
  bool addParameter(std::string_view name, std::string_view value, std::string_view namespaceURI = {});
  // The source: a document, or another node taken as the root of a copy.
  void setInput(const XmlNode& input);
  // How long transform may run; zero or less: without a limit (the default). The time is
  // checked between instructions, so one XPath expression runs to its end.
  void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }
  // True with the result in output; false with a reason in error (no input, a runtime error
  // such as xsl:message terminate="yes", a refused file or network access, the time limit
  // passed).
  bool transform();
  const std::string& output() const { return output_; }
  const std::string& error() const { return error_; }

  long Release();

 private:
  friend class XslTemplate;
  std::shared_ptr<qnxml::CompiledStylesheet> compiled_;
  std::vector<std::pair<std::string, std::string>> parameters_;
  XmlNode input_;
  std::chrono::milliseconds timeLimit_{0};
  std::string output_;
  std::string error_;
};
