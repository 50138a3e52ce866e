/*
 * Writes the SOAP text that requests, and the local library's listing, are made of.
 * BuildSoapEnvelope joins the two halves: BuildOperationElement makes the operation with its
 * escaped children, and WrapInSoapEnvelope puts the declaration, envelope and body around it. The
 * SOAP version is passed as a flag, so the envelope and the content type of one request must be
 * given the same value.
 */
#include "net/soap/soap_envelope.h"

#include "foundation/services/control_services.h"
#include "platform/text_encoding.h"

namespace {

constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";

// The three forms differ only in blanks and quotes: <X xmlns="...">, <X  xmlns="..."> and <X
// xmlns='...'>. The closing quote at the end has to match the one opened in the switch.
void AppendStartTag(std::string& out, const SoapOperation& operation) {
  out += '<';
  out += operation.element;
  switch (operation.form) {
    case OperationTagForm::kPlain:
      out += " xmlns=\"";
      break;
    case OperationTagForm::kTwoBlanks:
      out += "  xmlns=\"";
      break;
    case OperationTagForm::kSingleQuoted:
      out += " xmlns='";
      break;
  }
  out += kServiceNamespace;
  out += operation.form == OperationTagForm::kSingleQuoted ? "'>" : "\">";
}

}  // namespace

// The characters XML 1.0 allows: of the controls only tab, line feed and carriage return, and
// neither surrogates nor U+FFFE and U+FFFF.
bool IsXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool IsXmlText(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    // A length of 0 marks bytes that are no valid UTF-8 sequence. Valid ones are stepped over
    // whole, and an empty text passes.
    const int length = Utf8SequenceLength(text.substr(at));
    if (length == 0) return false;
    size_t unused = 0;
    if (!IsXmlCharacter(CodePointAt(text, at, &unused))) return false;
    at += static_cast<size_t>(length);
  }
  return true;
}

// Appends to out without clearing it. "a<b" becomes "a&lt;b". The apostrophe stays as it is, so
// the result suits element content and double-quoted attributes, not single-quoted ones.
void AppendEscapedXmlText(std::string& out, std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    switch (c) {
      case '&':
        out += "&amp;";
        ++at;
        continue;
      case '<':
        out += "&lt;";
        ++at;
        continue;
      case '>':
        out += "&gt;";
        ++at;
        continue;
      case '"':
        out += "&quot;";
        ++at;
        continue;
      default:
        break;
    }
    const int length = Utf8SequenceLength(text.substr(at));
    size_t unused = 0;
    if (length == 0 || !IsXmlCharacter(CodePointAt(text, at, &unused))) {
      out += kReplacementCharacter;
      // An invalid byte is skipped alone, since a step of 0 would loop forever; the bytes 41 FF 42
      // come out as "A", the replacement character and "B". A well-formed character that XML
      // forbids is replaced as a whole.
      at += length == 0 ? 1 : static_cast<size_t>(length);
      continue;
    }
    out.append(text.substr(at, static_cast<size_t>(length)));
    at += static_cast<size_t>(length);
  }
}

// Children keep the order given. Only their texts are escaped; the element and child names go in
// as they are and must be valid XML names.
std::string BuildOperationElement(const SoapOperation& operation,
                                  std::initializer_list<SoapChild> children) {
  std::string out;
  AppendStartTag(out, operation);
  for (const SoapChild& child : children) {
    out += '<';
    out += child.name;
    out += '>';
    AppendEscapedXmlText(out, child.text);
    out += "</";
    out += child.name;
    out += '>';
  }
  out += "</";
  out += operation.element;
  out += '>';
  return out;
}

// The operation element is inserted unchanged, so it must be well-formed and escaped already, with
// no XML declaration of its own.
std::string WrapInSoapEnvelope(std::string_view operationElement, bool soap12) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:xsi=\"";
  out += kXmlSchemaInstanceNamespace;
  out += "\" xmlns:xsd=\"";
  out += kXmlSchemaNamespace;
  out += "\" xmlns:soap=\"";
  out += soap12 ? kSoap12EnvelopeNamespace : kSoap11EnvelopeNamespace;
  out += "\"><soap:Body>";
  out += operationElement;
  out += "</soap:Body></soap:Envelope>";
  return out;
}

std::string BuildSoapEnvelope(const SoapOperation& operation,
                              std::initializer_list<SoapChild> children, bool soap12) {
  return WrapInSoapEnvelope(BuildOperationElement(operation, children), soap12);
}

std::string SoapActionValue(const SoapOperation& operation) {
  // A null action gives an empty value; otherwise it is the service namespace, "/" and the action.
  if (!operation.action) return {};
  return std::string(kServiceNamespace) + "/" + operation.action;
}

const char* SoapContentType(bool soap12) {
  return soap12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8";
}

// Without a control the answer is false, which means SOAP 1.1.
bool UsesSoap12(const ControlServices* control) {
  return control && (control->GetOptions() & kOptionSoap12);
}
