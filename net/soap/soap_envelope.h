#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

class ControlServices;

// The one form every web-service request takes: an envelope of SOAP 1.1 or 1.2 around one
// operation element in the service namespace, whose children are plain elements holding text.

// The namespace of every operation, in requests and answers alike; the test services and the
// local library's listing use it too.
inline constexpr char kServiceNamespace[] = "http://www.quillnote.org/2004/web-services";
inline constexpr char kSoap11EnvelopeNamespace[] = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr char kSoap12EnvelopeNamespace[] = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr char kXmlSchemaInstanceNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr char kXmlSchemaNamespace[] = "http://www.w3.org/2001/XMLSchema";

// How an operation's start tag declares the service namespace. Services in the field were
// written against these exact bytes, so each form stays as it is.
enum class OperationTagForm {
  kPlain,         // <op xmlns="NS">
  kTwoBlanks,     // <op  xmlns="NS">
  kSingleQuoted,  // <op xmlns='NS'>
};

// One operation: its element name, the name its SOAPAction header carries under SOAP 1.1
// (null: it sends none) and its start tag's form.
struct SoapOperation {
  const char* element;
  const char* action;
  OperationTagForm form;
};

namespace soap_operations {
inline constexpr SoapOperation kLibraryDescribe{"doLibraryDescribe", "doLibraryDescribe",
                                                OperationTagForm::kPlain};
// Its action name ends in a blank, as the services expect it.
inline constexpr SoapOperation kDirectoryDescribe{"doDirectoryDescribe", "doDirectoryDescribe ",
                                                  OperationTagForm::kTwoBlanks};
inline constexpr SoapOperation kLibraryBrowse{"doLibraryBrowse", "doLibraryBrowse",
                                              OperationTagForm::kPlain};
inline constexpr SoapOperation kLibrarySearch{"doLibrarySearch", "doLibrarySearch",
                                              OperationTagForm::kPlain};
inline constexpr SoapOperation kDirectoryBrowse{"doDirectoryBrowse", "doDirectoryBrowse",
                                                OperationTagForm::kPlain};
inline constexpr SoapOperation kDirectorySearch{"doDirectorySearch", "doDirectorySearch",
                                                OperationTagForm::kPlain};
inline constexpr SoapOperation kLibraryExists{"doLibraryExists", "doLibraryExists",
                                              OperationTagForm::kPlain};
inline constexpr SoapOperation kLibraryUpload{"doLibraryUpload", "doLibraryUpload",
                                              OperationTagForm::kPlain};
inline constexpr SoapOperation kSpellCheck{"doSpellCheckerCheckSpelling", "doSpellCheck",
                                           OperationTagForm::kPlain};
inline constexpr SoapOperation kSpellAddToDictionary{"doSpellCheckerAddToCustomDictionary",
                                                     "doSpellAddToCustomDictionary",
                                                     OperationTagForm::kPlain};
inline constexpr SoapOperation kSpellDescribe{"doSpellCheckerDescribe", "doSpellDictionaryList",
                                              OperationTagForm::kPlain};
inline constexpr SoapOperation kSubdocumentDescribe{"doSubdocumentDescribe", nullptr,
                                                    OperationTagForm::kSingleQuoted};
inline constexpr SoapOperation kSubdocumentDownload{"doSubdocumentDownload", nullptr,
                                                    OperationTagForm::kSingleQuoted};
}  // namespace soap_operations

// One child of an operation element: its name and its text, UTF-8 as the caller holds it.
struct SoapChild {
  const char* name;
  std::string_view text;
};

// The operation element with its children. Every text is escaped here, so callers never escape
// on their own; characters XML cannot carry at all (control characters other than tab, line
// feed and carriage return, bytes that are not UTF-8) become U+FFFD, so the request is always
// well-formed.
std::string BuildOperationElement(const SoapOperation& operation,
                                  std::initializer_list<SoapChild> children);
// The envelope around an operation element, byte for byte: the XML declaration, soap:Envelope
// declaring xsi, xsd and the envelope namespace of the version, soap:Body, the element, with
// nothing between the parts.
std::string WrapInSoapEnvelope(std::string_view operationElement, bool soap12);
// Both in one.
std::string BuildSoapEnvelope(const SoapOperation& operation,
                              std::initializer_list<SoapChild> children, bool soap12);

// Appends the text with & < > and " written as references and the characters XML cannot carry
// replaced (see BuildOperationElement).
void AppendEscapedXmlText(std::string& out, std::string_view text);

// A character XML 1.0 can carry (tab, line feed, carriage return and the ranges of Char).
bool IsXmlCharacter(char32_t c);
// Valid UTF-8 made only of such characters.
bool IsXmlText(std::string_view text);

// The SOAPAction header's value: the service namespace, "/" and the action name, unquoted as
// the services expect it; empty for an operation that sends none.
std::string SoapActionValue(const SoapOperation& operation);
// The Content-Type of a SOAP call. The charset is the registered label "utf-8": strict SOAP
// stacks refuse the unregistered "utf8".
const char* SoapContentType(bool soap12);
// Whether the control asks for SOAP 1.2 (Options bit 0x400); SOAP 1.1 without a control.
bool UsesSoap12(const ControlServices* control);
