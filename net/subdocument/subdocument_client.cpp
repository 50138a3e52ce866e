/*
 * Finds out whether a custom element is a subdocument and, if so, fetches its markup from a web
 * service. LoadSubdocument first makes sure that the definitions for the current service address
 * are in the SubdocumentState, then looks the tag up there, then sends a download built from the
 * element's attributes. The state outlives the call: it keeps the describe from being sent again
 * for another element and remembers a service that gave no usable answer.
 */
#include "net/subdocument/subdocument_client.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "editing/document/subdocument_state.h"
#include "foundation/services/control_services.h"
#include "foundation/xml_helpers.h"
#include "layout/tree/attribute_map.h"
#include "net/soap/soap_envelope.h"
#include "net/soap/web_service_call.h"

namespace {

// The answer's prefix goes before the name, and the path has no leading "//", so the text comes
// from a child of this node and not from another definition.
CString ChildText(const XmlNode& node, const CString& prefix, const char* name) {
  CString text;
  GetXmlNodeText((prefix + name).GetString(), text, node);
  return text.Trim();
}

// Reads the definitions of a describe answer; false when the list cannot be read.
bool ReadDefinitions(const SoapAnswer& answer, std::vector<SubdocumentDefinition>& out) {
  XmlNodeList list;
  if (!SelectNodes(answer.document, ("//" + answer.prefix + "subdocumentDefinition").GetString(),
                   list))
    return false;
  for (const XmlNode& node : list) {
    XmlNode name;
    // An entry without an elementName could match no tag, so it is skipped while the rest of the
    // list still counts.
    if (!SelectSingleNode(node, (answer.prefix + "elementName").GetString(), name)) continue;
    SubdocumentDefinition d;
    d.elementName = ChildText(node, answer.prefix, "elementName");
    d.idAttribute = ChildText(node, answer.prefix, "idAttribute");
    for (int i = 0; i < SubdocumentDefinition::kOptionCount; ++i) {
      char option[32];
      // The index counts from 0, the names from 1 with two digits: i = 0 reads option01Attribute,
      // i = 9 reads option10Attribute.
      std::snprintf(option, sizeof option, "option%02dAttribute", i + 1);
      d.optionAttributes[i] = ChildText(node, answer.prefix, option);
    }
    out.push_back(std::move(d));
  }
  return true;
}

// Marks a service that gave no answer at all, so that it is not waited on again.
void NoteFailure(SubdocumentState& state, const SoapAnswer& answer) {
  // Other outcomes leave the flag as it was, so a download for the next element is still tried.
  if (answer.outcome == SoapOutcome::kNoAnswer || answer.outcome == SoapOutcome::kNotXml)
    state.unreachable = true;
}

CString AttributeValue(const AttributeMap& attributes, const CString& name) {
  // An option without an attribute name and an attribute the element lacks both give an empty
  // text.
  if (name.IsEmpty()) return CString();
  const CString* value = attributes.Find(name);
  return value ? *value : CString();
}

std::string DownloadOperation(const SubdocumentDefinition& d, const CString& language,
                              const CString& tagName, const CString& id,
                              const AttributeMap& attributes) {
  // If the definition's third option names the attribute "size", the element's size value is sent
  // as option03. Ten entries are read below, so kOptionCount must not fall under 10.
  std::array<CString, SubdocumentDefinition::kOptionCount> options;
  for (int i = 0; i < SubdocumentDefinition::kOptionCount; ++i)
    options[i] = AttributeValue(attributes, d.optionAttributes[i]);
  return BuildOperationElement(
      soap_operations::kSubdocumentDownload,
      {{"lang", language.str()}, {"type", tagName.str()}, {"id", id.str()},
       {"option01", options[0].str()}, {"option02", options[1].str()},
       {"option03", options[2].str()}, {"option04", options[3].str()},
       {"option05", options[4].str()}, {"option06", options[5].str()},
       {"option07", options[6].str()}, {"option08", options[7].str()},
       {"option09", options[8].str()}, {"option10", options[9].str()}});
}

}  // namespace

int LoadSubdocument(ControlServices* control, SubdocumentState& state, const CString& language,
                    const CString& tagName, const AttributeMap& attributes, CString& markup,
                    bool showErrors) {
  // Emptied before the first return, so that old markup cannot be taken for an answer.
  markup.Empty();
  if (!control) return 0;
  const CString& url = control->GetSubdocumentURL();
  if (url.IsEmpty()) return 0;
  // Must come before the state checks below, which would otherwise answer for the previous
  // address.
  if (state.serviceURL != url) state.Reset(url);
  if (state.unreachable) return 1;

  if (state.state != SubdocumentState::kDescribed) {
    // A describe that gave no list is not repeated for every element: once per address.
    if (state.state == SubdocumentState::kNoDefinitions) return 1;
    // Set before the call, so that the early returns below leave it in place; only a list that was
    // read turns it into kDescribed.
    state.state = SubdocumentState::kNoDefinitions;
    SoapAnswer answer;
    const std::string describe = BuildOperationElement(soap_operations::kSubdocumentDescribe,
                                                       {{"lang", language.str()}});
    if (!CallWebService(control, url, describe, answer, showErrors)) {
      NoteFailure(state, answer);
      return 1;
    }
    state.definitions.clear();
    if (!ReadDefinitions(answer, state.definitions)) return 1;
    state.state = SubdocumentState::kDescribed;
  }

  // A tag may have several definitions: the first whose id attribute has a value on the element
  // decides, and an empty id moves on to the next.
  for (const SubdocumentDefinition& d : state.definitions) {
    if (d.elementName != tagName || d.idAttribute.IsEmpty()) continue;
    const CString id = AttributeValue(attributes, d.idAttribute);
    if (id.IsEmpty()) continue;
    SoapAnswer answer;
    if (!CallWebService(control, url, DownloadOperation(d, language, tagName, id, attributes),
                        answer, showErrors)) {
      // A download without an answer marks the whole service, so the next element returns 1
      // without a call.
      NoteFailure(state, answer);
      return 1;
    }
    GetXmlNodeText(("//" + answer.prefix + "subdocument").GetString(), markup, answer.document);
    markup.Trim();
    return 2;
  }
  return 0;
}
